#include "registration/registration.h"

#include "environment/ide_settings.h"
#include "platform/platform.h"
#include "core/features.h"
#include "core/run_log.h"
#include "core/setup_context.h"

namespace registration {

using namespace core;

// The tool-chain writers are not built yet: the phase succeeds without
// installing anything, and says so. What frames them is already here: a
// full edition starts from an empty staging profile, and the environment
// configuration ends the phase.
bool RegisterToolChains(engine::Session&) {
  if (core::IsFullEdition()) plat::files().remove(core::Ctx().WindowsDir.str() + "\\LUMO.ini");
  core::LogLine("installation phase: no tool-chain registration yet, nothing installed");
  environment::ApplyIdeSettings();
  return true;
}

}  // namespace registration
