#include "registration/registration.h"

#include "environment/ide_settings.h"
#include "platform/platform.h"
#include "setup/features.h"
#include "setup/run_log.h"
#include "setup/setup_app.h"
#include "setup/setup_context.h"

namespace registration {

// The tool-chain writers are not built yet: the phase succeeds without
// installing anything, and says so. What frames them is already here: a
// full edition starts from an empty staging profile, and the environment
// configuration ends the phase.
void RegisterToolChains(setup::SetupApp& app) {
  if (setup::IsFullEdition()) plat::files().remove(setup::Ctx().WindowsDir.str() + "\\LUMO.ini");
  setup::LogLine("installation phase: no tool-chain registration yet, nothing installed");
  app.WizardState = 8;
  environment::ApplyIdeSettings();
}

}  // namespace registration
