#include "setup/startup.h"

#include "platform/platform.h"
#include "core/exit_codes.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/run.h"
#include "core/run_log.h"
#include "engine/uninstall_log.h"
#include "core/run_options.h"
#include "setup/answer_file.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"

namespace setup {

using namespace core;

namespace {

constexpr std::uint16_t kFrenchFrance = 1036;

const char kUsage[] =
    "\n\nUsage: install [-DEBUG] [-SILENT] [-LOG=<file>] [-ANSWER:<id>=<OK|CANCEL|YES|NO>]...\n"
    "  [-DIR=<path>] [-USER=<name>] [-COMPANY=<name>] [-LANGUAGE=ENGLISH|FRENCH]\n"
    "  [-ACCEPTLICENSE] [-RESTART] [-RESTARTEXITCODE=<n>]\n"
    "  [-SAVEANSWERS=<file>] [-ANSWERS=<file>] | -VERIFY";

int Finish(int code) {
  Log<Event::Exit>(code);
  engine::CloseUninstallLog();
  CloseRunLog();
  return code;
}

}  // namespace

int ProgramEntry(const std::vector<std::string>& args) {
  Run run;
  SetupContext& c = Ctx();
  std::string error;
  RunOptions& opt = Options();
  bool parsed = ParseRunOptions(args, opt, error) && LoadAnswerFile(opt, error);
  OpenRunLog(opt.logPath);
  if (!parsed) {
    // Nothing is known of the medium yet: the caption is the English one.
    AskWithText(Box::BadCommandLine, error + kUsage);
    return Finish(kExitRefused);
  }

  if (opt.debug) {
    AskWithText(Box::DebugMode, "Debug mode = 1");
    c.DebugMode = true;
  }

  // The module's own path: argument 0 may be relative or bare when the
  // program is started from a command prompt, which would leave the medium
  // unknown and send every INI read to the Windows directory.
  std::string self = plat::sys().modulePath();
  if (!self.empty()) {
    PathParts parts = SplitPath(self);
    c.SourceDir = parts.drive + parts.dir;
    c.HelpFile = c.SourceDir.str() +
                 (plat::sys().systemDefaultLangId() == kFrenchFrance ? "INSTFR.HLP" : "INSTALL.HLP");
  }

  plat::sys().setCurrentDrive('C');
  c.WindowsDir = plat::sys().windowsDirectory();
  c.SystemDir = plat::sys().systemDirectory();

  SetupApp app;
  int code = app.Run();
  SaveAnswerFile(opt, app.StatesRun, app.UseEnglish);
  return Finish(code);
}

}  // namespace setup
