// The application object: owns the wizard's fields and runs the setup from
// the main window's creation to the end of the message loop.
#pragma once

#include "setup/exit_codes.h"

namespace engine {
class ProgressWindow;
}

namespace setup {

class SetupApp {
 public:
  SetupApp();
  ~SetupApp();
  SetupApp(const SetupApp&) = delete;
  SetupApp& operator=(const SetupApp&) = delete;

  // Instance initialisation (main window, wizard), then the message loop.
  // Returns the process exit code.
  int Run();
  void RunWizard();
  // After the start checks: the patch path or the pages and phases, state
  // by state, to the end of the wizard.
  void DriveWizard();

  int WizardState = 0;
  int WizardStep = 1;
  bool UseEnglish = true;
  // Set by whoever decides how the run ends; installed unless told otherwise.
  int ExitCode = kExitInstalled;
  engine::ProgressWindow* Progress = nullptr;  // created by the first component
};

// The running application (valid during Run()).
SetupApp& App();

}  // namespace setup
