/*
 * Holds the one process-wide setup context; ResetContext restores its defaults.
 */
#include "setup/setup_context.h"

namespace setup {

namespace {
SetupContext g_context;
}

SetupContext& Ctx() { return g_context; }
void ResetContext() { g_context = SetupContext{}; }

}  // namespace setup
