#include "registration/registration.h"

#include "setup/run_log.h"
#include "setup/setup_app.h"

namespace registration {

// The tool-chain writers are not built yet: the phase succeeds without
// installing anything, and says so.
void RegisterToolChains(setup::SetupApp& app) {
  setup::LogLine("installation phase: no tool-chain registration yet, nothing installed");
  app.WizardState = 8;
}

}  // namespace registration
