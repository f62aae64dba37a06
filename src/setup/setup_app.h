// The application object: owns the wizard's fields and runs the setup from
// the main window's creation to the end of the message loop.
#pragma once

#include <set>
#include <string>

#include "core/exit_codes.h"
#include "engine/session.h"

namespace setup {

class SetupApp final : public engine::Session {
 public:
  SetupApp();
  ~SetupApp() override;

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
  int ExitCode = core::kExitInstalled;
  // The wizard states that ran, for an answer file.
  std::set<int> StatesRun;

  bool ComponentsInEnglish() const override { return UseEnglish; }
  bool PromptForSetupPath(const std::string& message, std::string& location) override;
};

}  // namespace setup
