// engine_probe.exe: a test-only Windows program (never on a product medium)
// that runs the component engine under Wine without the wizard's pages.
// It starts like install.exe (same switches, same log) and then performs
// the steps named by its "+" arguments, in order:
//   +prepare          PrepareDestination
//   +install=<name>   InstallComponent (a failure ends the run with 2)
//   +mediacheck       CheckInstallationMedia (a failure ends the run with 1)
//   +finish           CopyReleaseDocuments and WriteBuildManifest
//   +hold=<file>      keeps the progress window shown, and its messages answered,
//                     until <file> exists; logs "hold" once it is all on the
//                     screen (screenshots)
#include <windows.h>
#include <commctrl.h>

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
#include "core/exit_codes.h"
#include "core/features.h"
#include "core/path_rules.h"
#include "core/run.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"

namespace {

void Hold(const std::string& release) {
  MSG msg;
  // The last PeekMessage finds the queue empty, which makes Wine send what
  // was painted to the display.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  core::LogLine("hold");
  while (GetFileAttributesA(release.c_str()) == INVALID_FILE_ATTRIBUTES) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

int Run(const std::vector<std::string>& switches, const std::vector<std::string>& steps) {
  core::Run run;
  core::SetupContext& c = core::Ctx();
  std::string error;
  core::RunOptions& opt = core::Options();
  if (!core::ParseRunOptions(switches, opt, error)) return core::kExitRefused;
  core::OpenRunLog(opt.logPath);
  c.DebugMode = opt.debug;
  core::PathParts self = core::SplitPath(plat::sys().modulePath());
  c.SourceDir = self.drive + self.dir;
  plat::sys().setCurrentDrive('C');
  c.WindowsDir = plat::sys().windowsDirectory();
  c.SystemDir = plat::sys().systemDirectory();

  setup::SetupApp app;
  if (!opt.silent) plat::ui().createMainWindow([] { return std::string("engine probe"); });
  int code = core::kExitInstalled;
  if (!setup::LoadSetupConfiguration()) code = core::kExitRefused;
  setup::LogConfiguration();
  app.UseEnglish = opt.language >= 0 ? opt.language == 1 : core::HasFeature(c.Words, "ENGLISH") != 0;
  if (opt.hasDir) c.DestDir = opt.dir;

  for (const std::string& step : steps) {
    if (code != core::kExitInstalled) break;
    if (step == "+prepare") {
      engine::PrepareDestination();
    } else if (step.rfind("+install=", 0) == 0) {
      if (!engine::InstallComponent(app, step.substr(9))) code = core::kExitIncomplete;
    } else if (step == "+mediacheck") {
      if (!engine::CheckInstallationMedia(app)) code = core::kExitRefused;
    } else if (step.rfind("+hold=", 0) == 0) {
      Hold(step.substr(6));
    } else if (step == "+finish") {
      engine::CopyReleaseDocuments();
      engine::WriteBuildManifest();
    } else {
      code = core::kExitRefused;
    }
  }
  app.CloseProgressWindow();
  core::LogLine("exit " + std::to_string(code));
  core::CloseRunLog();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProbeMain(Run); }
