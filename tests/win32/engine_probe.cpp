// engine_probe.exe: a test-only Windows program (never on a product medium)
// that runs the component engine under Wine without the wizard's pages.
// It starts like install.exe (same switches, same log) and then performs
// the steps named by its "+" arguments, in order:
//   +prepare          PrepareDestination
//   +install=<name>   InstallComponent (a failure ends the run with 2)
//   +mediacheck       CheckInstallationMedia (a failure ends the run with 1)
//   +finish           CopyReleaseDocuments and WriteBuildManifest
//   +hold=<seconds>   waits with the progress window still shown (screenshots)
#include <windows.h>
#include <commctrl.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/component_installer.h"
#include "engine/finishing_files.h"
#include "engine/media_check.h"
#include "engine/progress_window.h"
#include "engine/uninstall_log.h"
#include "platform/win32/win32_platform.h"
#include "probe_entry.h"
#include "setup/configuration.h"
#include "setup/exit_codes.h"
#include "setup/features.h"
#include "setup/path_rules.h"
#include "setup/run_log.h"
#include "setup/run_options.h"
#include "setup/setup_app.h"
#include "setup/setup_context.h"

namespace {

int Run(const std::vector<std::string>& switches, const std::vector<std::string>& steps) {
  setup::ResetContext();
  setup::SetupContext& c = setup::Ctx();
  std::string error;
  setup::RunOptions& opt = setup::Options();
  if (!setup::ParseRunOptions(switches, opt, error)) return setup::kExitRefused;
  setup::OpenRunLog(opt.logPath);
  c.DebugMode = opt.debug;
  setup::PathParts self = setup::SplitPath(plat::sys().modulePath());
  c.SourceDir = self.drive + self.dir;
  plat::sys().setCurrentDrive('C');
  c.WindowsDir = plat::sys().windowsDirectory();
  c.SystemDir = plat::sys().systemDirectory();

  setup::SetupApp app;
  if (!opt.silent) plat::ui().createMainWindow([] { return std::string("engine probe"); });
  int code = setup::kExitInstalled;
  if (!setup::LoadSetupConfiguration()) code = setup::kExitRefused;
  setup::LogConfiguration();
  app.UseEnglish = opt.language >= 0 ? opt.language == 1 : setup::HasFeature("ENGLISH") != 0;
  if (opt.hasDir) c.DestDir = opt.dir;

  for (const std::string& step : steps) {
    if (code != setup::kExitInstalled) break;
    if (step == "+prepare") {
      engine::PrepareDestination();
    } else if (step.rfind("+install=", 0) == 0) {
      if (!engine::InstallComponent(app, step.substr(9))) code = setup::kExitIncomplete;
    } else if (step == "+mediacheck") {
      if (!engine::CheckInstallationMedia()) code = setup::kExitRefused;
    } else if (step.rfind("+hold=", 0) == 0) {
      Sleep(static_cast<DWORD>(atoi(step.c_str() + 6)) * 1000u);
    } else if (step == "+finish") {
      engine::CopyReleaseDocuments();
      engine::WriteBuildManifest();
    } else {
      code = setup::kExitRefused;
    }
  }
  engine::CloseProgressWindow(app);
  setup::LogLine("exit " + std::to_string(code));
  setup::CloseRunLog();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProbeMain(Run); }
