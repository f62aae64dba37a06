/*
 * Gives access to the active run's SetupContext.
 */
#include "core/setup_context.h"

#include "core/run.h"

namespace core {

SetupContext& Ctx() { return CurrentRun().context; }

}  // namespace core
