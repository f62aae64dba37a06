// The driver installer's program around its steps: the dialog, the command
// line, the run log and the program's directory.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver_machine.h"
#include "pardrvinst/program.h"

namespace pardrv {
namespace {

using namespace testmachine;

// Each case runs one dialog session: every Information press runs one notepad command on the
// readme and keeps the dialog open, while Exit, Install or Uninstall ends it. Uninstall with no
// service installed exits with 1.
TEST(PardrvDialog, InformationKeepsTheDialogAndButtonsEndIt) {
  struct Case {
    std::vector<std::string> presses;
    int exitCode;
    std::size_t commands;
    bool installed;
  };
  const Case cases[] = {
      {{"Exit"}, 0, 0, false},
      {{"Information", "Information", "Exit"}, 0, 2, false},
      {{"Information", "Install"}, 0, 1, true},
      {{"Uninstall"}, 1, 0, false},  // nothing to remove
  };
  // A fresh Machine per case, so services, commands and logs from one case never reach the next.
  for (const Case& c : cases) {
    Machine m;
    m.presses = c.presses;
    EXPECT_EQ(m.run({}), c.exitCode);
    EXPECT_EQ(m.dialogsShown, 1);
    // The command count equals the number of Information presses; for example, two presses give
    // two identical notepad lines in D:\STMDRV.
    EXPECT_EQ(m.commands, std::vector<std::string>(c.commands, "D:\\STMDRV>notepad readme.txt"));
    EXPECT_EQ(m.services.count("CRV Parallel Driver") == 1, c.installed);
    // Whatever ends the session, the run log's last line is "exit " followed by the exit code.
    EXPECT_EQ(m.log().back(), "exit " + std::to_string(c.exitCode));
  }
  // Without -SILENT every box is shown as well as logged.
  Machine m;
  m.presses = {"Install"};
  m.run({});
  EXPECT_EQ(m.shownBoxes, (Boxes{{kCaption, "Installation successful"}}));
}

// Switches are matched without regard to case and may start with '-' or '/'. -LOG takes its value
// after ':' or '=', and repeating a switch is accepted.
TEST(PardrvCommandLine, Switches) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    Action action;
    bool silent;
    std::string log;
    std::string error;
  };
  // On failure, parsing still goes on through the rest of the arguments. For example, with
  // "-SILENT=1" and "-INSTALL", silent stays false but the action becomes Install.
  const Case cases[] = {
      {{}, true, Action::Dialog, false, "", ""},
      {{"-INSTALL"}, true, Action::Install, false, "", ""},
      {{"/uninstall", "-Silent"}, true, Action::Uninstall, true, "", ""},
      {{"-log:C:\\x.log", "-install"}, true, Action::Install, false, "C:\\x.log", ""},
      {{"-LOG=a b.log"}, true, Action::Dialog, false, "a b.log", ""},
      {{"-INSTALL", "-INSTALL"}, true, Action::Install, false, "", ""},
      {{"-REMOVE"}, false, Action::Dialog, false, "", "Unknown switch \"-REMOVE\""},
      {{"install"}, false, Action::Dialog, false, "", "Unexpected argument \"install\""},
      {{"-"}, false, Action::Dialog, false, "", "Unexpected argument \"-\""},
      {{"-LOG"}, false, Action::Dialog, false, "", "-LOG needs a value, as in -LOG=<file>"},
      {{"-LOG="}, false, Action::Dialog, false, "", "-LOG needs a value, as in -LOG=<file>"},
      {{"-SILENT=1", "-INSTALL"}, false, Action::Install, false, "", "-SILENT takes no value"},
      {{"-INSTALL", "-UNINSTALL"}, false, Action::Install, false, "",
       "-INSTALL and -UNINSTALL exclude each other"},
      {{"-SILENT"}, false, Action::Dialog, true, "",
       "-SILENT needs -INSTALL or -UNINSTALL: there is no dialog to answer"},
      // A bad switch does not lose the log or the silence that follow it.
      {{"-X", "-SILENT", "-LOG=y.log"}, false, Action::Dialog, true, "y.log", "Unknown switch \"-X\""},
  };
  for (const Case& c : cases) {
    // Only the first argument labels a failing case, or "(none)" when there are no arguments.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    Options opt;
    std::string error;
    EXPECT_EQ(ParseCommandLine(c.args, opt, error), c.ok);
    EXPECT_EQ(opt.action, c.action);
    EXPECT_EQ(opt.silent, c.silent);
    EXPECT_EQ(opt.logPath, c.log);
    EXPECT_EQ(error, c.error);
  }
}

// An unknown switch gives exit 1 and one box with the error and the usage. No dialog is opened and
// no service call is made.
TEST(PardrvProgram, BadCommandLineIsReportedAndChangesNothing) {
  Machine m;
  EXPECT_EQ(m.run({"-FORCE"}), 1);
  ASSERT_EQ(m.shownBoxes.size(), 1u);
  EXPECT_EQ(m.shownBoxes[0].first, kCaption);
  EXPECT_EQ(m.shownBoxes[0].second,
            "Unknown switch \"-FORCE\"\n\nUsage: pardrvinst [-INSTALL | -UNINSTALL] [-SILENT] [-LOG=<file>]");
  // In the log, the box's line breaks are written as a backslash and an 'n', so the whole box
  // stays on one log line.
  EXPECT_EQ(m.log(), (std::vector<std::string>{
                         "box CRV Parallel Driver Install | Unknown switch \"-FORCE\"\\n\\nUsage: pardrvinst "
                         "[-INSTALL | -UNINSTALL] [-SILENT] [-LOG=<file>]",
                         "exit 1"}));
  EXPECT_EQ(m.dialogsShown, 0);
  EXPECT_TRUE(m.calls.empty());

  Machine silent;
  // -SILENT is still taken even though -INSTALL then conflicts with -UNINSTALL, so the error box
  // is only logged and not shown.
  EXPECT_EQ(silent.run({"-UNINSTALL", "-SILENT", "-INSTALL"}), 1);
  EXPECT_TRUE(silent.shownBoxes.empty());
  EXPECT_EQ(silent.loggedBoxes().size(), 1u);
}

// The program moves its current directory to the medium, yet a relative -LOG name still resolves
// against the directory it was started from.
TEST(PardrvProgram, RelativeLogNameMeansTheCallersDirectory) {
  FakeDriverSystem m;
  // The medium needs the driver file so that the silent install can succeed and exit with 0.
  m.files[m.mediumFile("parstm.sys")].content = "driver image";
  EXPECT_EQ(RunProgram(m, {"-INSTALL", "-SILENT", "-LOG=run.log"}), 0);
  EXPECT_EQ(m.currentDir, "D:\\STMDRV");
  ASSERT_EQ(m.logs.size(), 1u);
  EXPECT_EQ(m.logs.begin()->first, "C:\\Users\\admin\\run.log");
  EXPECT_EQ(m.logs.begin()->second.back(), "exit 0");
}

// The result is the path before the last backslash, keeping that backslash when it directly
// follows a drive letter. A bare name or an empty path gives "".
TEST(PardrvProgram, ProgramDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\STMDRV\\Setup.exe", "D:\\STMDRV"},
      {"C:\\Program Files\\Kit\\STMDRV\\SETUP.EXE", "C:\\Program Files\\Kit\\STMDRV"},
      {"D:\\Setup.exe", "D:\\"},  // "D:" would be the drive's current directory
      {"\\\\server\\share\\STMDRV\\Setup.exe", "\\\\server\\share\\STMDRV"},
      {"Setup.exe", ""},
      {"", ""},
  };
  // On failure, the module path is printed to name the case.
  for (const auto& [module, dir] : cases) EXPECT_EQ(ProgramDirectory(module), dir) << module;
}

}  // namespace
}  // namespace pardrv
