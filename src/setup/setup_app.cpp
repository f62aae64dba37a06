#include "setup/setup_app.h"

#include "platform/platform.h"
#include "setup/features.h"
#include "setup/messages.h"
#include "setup/run_options.h"
#include "setup/setup_context.h"

namespace setup {

namespace {
SetupApp* g_app = nullptr;

std::string BackdropTitle() { return Str(HasFeature("RELEASE") ? 1097 : 1064); }
}  // namespace

SetupApp& App() { return *g_app; }

SetupApp::SetupApp() {
  UseEnglish = true;
  Ctx().PreviousInstall = false;
  Ctx().IdeOnPath = false;
  g_app = this;
}

SetupApp::~SetupApp() {
  if (g_app == this) g_app = nullptr;
}

int SetupApp::Run() {
  // Drive-not-ready and similar system boxes must not appear while the
  // setup probes media.
  plat::sys().setFailCriticalErrors();
  if (!Options().silent) plat::ui().createMainWindow(BackdropTitle);
  RunWizard();
  plat::ui().runMessageLoop();
  return ExitCode;
}

}  // namespace setup
