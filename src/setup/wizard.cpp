#include <string>

#include "platform/platform.h"
#include "setup/configuration.h"
#include "setup/features.h"
#include "setup/messages.h"
#include "setup/run_log.h"
#include "setup/setup_app.h"
#include "setup/setup_context.h"

namespace setup {

namespace {

// A refusal before the first page: the box has no owner.
void Refuse(SetupApp& app, unsigned id) {
  ShowMessageText(id, Str(id), plat::kMbOk | plat::kMbIconExclamation, plat::kNoWindow);
  app.ExitCode = kExitRefused;
  plat::ui().postQuit(app.ExitCode);
}

}  // namespace

void SetupApp::RunWizard() {
  SetupContext& c = Ctx();
  WizardState = 0;
  WizardStep = 1;
  c.UserName.clear();
  c.Company.clear();

  bool loaded = LoadSetupConfiguration();
  LogConfiguration();
  plat::ui().repaint(plat::ui().mainWindow());  // the title depends on the medium
  if (!loaded) {
    ExitCode = kExitRefused;
    plat::ui().postQuit(ExitCode);
    return;
  }

  std::uint32_t version = plat::sys().version();
  c.IsNT = (version & 0x80000000u) == 0;
  LogLine(std::string("config IsNT=") + (c.IsNT ? "1" : "0"));
  if (!c.IsNT && (version & 0xFFu) < 4) return Refuse(*this, 1065);

  UseEnglish = HasFeature("ENGLISH") != 0;

  // The media check, the pages and the installation phases follow here.
  plat::ui().postQuit(ExitCode);
}

}  // namespace setup
