/*
 * Builds the application on the shared setup context and runs it: the main window (not in silent
 * runs), then the wizard, then the message loop. When the loop ends, it returns ExitCode as the
 * process exit code.
 */
#include "setup/setup_app.h"

#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "core/run_options.h"
#include "core/setup_context.h"
#include "setup/setup_path_prompt.h"

namespace setup {

using namespace core;

namespace {
std::string BackdropTitle() {
  return Str(HasFeature(Ctx().Words, "RELEASE") ? Text::ReleaseBackdropTitle : Text::BackdropTitle);
}
}  // namespace

SetupApp::SetupApp() {
  UseEnglish = true;
  Ctx().PreviousInstall = false;
  Ctx().IdeOnPath = false;
}

SetupApp::~SetupApp() = default;

bool SetupApp::PromptForSetupPath(const std::string& message, std::string& location) {
  return RunSetupPathPrompt(*this, message, location);
}

int SetupApp::Run() {
  // Drive-not-ready and similar system boxes must not appear while the
  // setup probes media.
  plat::sys().setFailCriticalErrors();
  // BackdropTitle is passed as a function, not a string, so the title can follow the configuration
  // that RunWizard loads later and then repaints for.
  if (!Options().silent) plat::ui().createMainWindow(BackdropTitle);
  RunWizard();
  plat::ui().runMessageLoop();
  return ExitCode;
}

}  // namespace setup
