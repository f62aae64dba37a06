// The wizard driver: which pages and phases run for a medium and a user's
// moves, the patch path, unattended runs and the exit codes.
#include <gtest/gtest.h>

#include "wizard_fixture.h"

namespace wizardtest {
namespace {

using namespace core;
using namespace setup;

// One row of the sequence table: the edition and 8051 words go to Words, the presses and answers
// are queued before Drive, and the last six fields are compared with what the run recorded.
struct SequenceCase {
  const char* name;
  std::uint32_t edition;
  std::uint32_t tools51;
  std::vector<Action> actions;
  // Consumed in order by the message boxes the run raises; a row with no presses or boxes leaves
  // this empty.
  std::vector<int> answers;  // message box answers, in turn
  std::vector<int> pages;    // dialog resources shown, in turn
  // Wizard states entered, as States() returns them; the release row's 0,1,3,5,6,7,8 skips states
  // 2 and 4, the same run whose pages lack the readme and setup-type pages.
  std::vector<int> states;
  // Message box ids, as BoxIds() returns them; 1063 appears in each row that presses Exit before
  // the Finish page.
  std::vector<unsigned> boxes;
  // Checked both as Drive's return value and as p.ui.quitCode, so the two must agree.
  int exitCode;
  // True for every row that runs to the end without Exit; false where Exit ends the run, on any
  // page.
  bool logoff;
};

TEST_F(WizardTest, PagesAndPhasesFollowTheMediumAndTheMoves) {
  // A Press lists buttons in turn; the Cancel row's {kButtonExit, kButtonNext} has Exit raise box
  // 1063, Cancel keep the page, and Next then leave it.
  const Action next = Press({kButtonNext}), back = Press({kButtonBack});
  // Once the scripted presses run out the run still reaches the end: rows with no actions show
  // every page through 12 and finish with 0.
  const SequenceCase cases[] = {
      {"release only: no readme, no setup type", kRelease, 0, {}, {},
       {1, 2, 6, 7, 8, 12}, {0, 1, 3, 5, 6, 7, 8}, {}, 0, true},
      {"LUMO in English only: no setup type", kLumo | kEnglish, 0, {}, {},
       {1, 2, 3, 6, 7, 8, 12}, {0, 1, 2, 3, 5, 6, 7, 8}, {}, 0, true},
      {"LUMO in both languages: every page", kLumo | kEnglish | kFrench, 0, {}, {},
       {1, 2, 3, 6, 5, 7, 8, 12}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, 0, true},
      {"Back from the destination skips 4, 3 and 2 of a tool kit", 0, 1,
       {next, next, back}, {},
       {1, 2, 7, 2, 7, 8, 12}, {0, 1, 5, 1, 5, 6, 7, 8}, {}, 0, true},
      {"TEST goes straight to the installation phase", kTest | kLumo, 0, {}, {},
       {12}, {7, 8}, {}, 0, true},
      {"Exit answered with Cancel keeps the page", kRelease, 0,
       {next, Press({kButtonExit, kButtonNext})}, {plat::kIdCancel},
       {1, 2, 6, 7, 8, 12}, {0, 1, 3, 5, 6, 7, 8}, {1063}, 0, true},
      {"Exit answered with OK ends without the incomplete message", kRelease, 0,
       {next, Press({kButtonExit})}, {plat::kIdOk},
       {1, 2}, {0, 1}, {1063}, kExitCancelled, false},
      {"Escape shows the same page again", kRelease, 0,
       {next, Press({kButtonCancel})}, {},
       {1, 2, 2, 6, 7, 8, 12}, {0, 1, 1, 3, 5, 6, 7, 8}, {}, 0, true},
      {"Exit on the Finish page asks nothing and stays logged on", kRelease, 0,
       {next, next, next, next, next, Press({kButtonExit})}, {},
       {1, 2, 6, 7, 8, 12}, {0, 1, 3, 5, 6, 7, 8}, {}, 0, false},
  };
  // Fresh() comes first in each case, so files, queued answers and context words of one row never
  // reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Words(c.edition, c.tools51);
    Act(c.actions);
    for (int a : c.answers) p.ui.answers.push_back(a);
    EXPECT_EQ(Drive(), c.exitCode);
    EXPECT_EQ(p.dialogs.shown(), c.pages);
    EXPECT_EQ(States(), c.states);
    EXPECT_EQ(BoxIds(), c.boxes);
    EXPECT_EQ(p.ui.logoffRequested, c.logoff);
    EXPECT_EQ(p.ui.quitCode, c.exitCode);
  }
}

// Back from the destination page still counts as having passed it: the test expects the uninstall
// log there.
TEST_F(WizardTest, DestinationIsPreparedAfterThePageWhicheverButtonClosedIt) {
  Words(kLumo | kEnglish);
  // In state 3 the page gets a press on control 105 before Next; Back on the destination (state 5)
  // returns to state 3, as the expected states 3,5,3,5 show.
  Act({Press({kButtonNext}), Press({kButtonNext}), Press({105}), Press({kButtonNext}),
       Press({kButtonBack})});
  Drive();
  // Back from the destination still started the uninstall log there.
  EXPECT_EQ(States(), (std::vector<int>{0, 1, 2, 3, 5, 3, 5, 6, 7, 8}));
  EXPECT_TRUE(p.files.has("C:\\LUMO\\uninst.ins"));
}

// A full edition removes a leftover staging profile before installing, and a release keeps it; the
// loop checks both with the same stale file.
TEST_F(WizardTest, FullEditionStartsTheInstallationPhaseWithoutAStagingProfile) {
  for (std::uint32_t edition : {std::uint32_t{kLumo | kEnglish}, std::uint32_t{kRelease}}) {
    Fresh();
    Words(edition);
    p.files.put("C:\\WINDOWS\\LUMO.ini", "[Stale]\r\n");
    Drive();
    // The stale file survives only when the edition is kRelease.
    EXPECT_EQ(p.files.has("C:\\WINDOWS\\LUMO.ini"), edition == kRelease) << edition;
  }
}

// An unknown state is treated as the end of a completed run, not as a cancellation.
TEST_F(WizardTest, AStateOutsideTheTableEndsTheWizard) {
  Words(kRelease);
  // The action's callback writes state 41 while state 1's page is shown, so no state after 1 is
  // entered.
  Act({Press({kButtonNext}), {[this](plat::MemoryPageView&) { app.WizardState = 41; }, {kButtonNext}}});
  EXPECT_EQ(Drive(), kExitInstalled);
  EXPECT_EQ(States(), (std::vector<int>{0, 1}));
  // The driver leaves WizardState at -1 after stopping on the unknown state.
  EXPECT_EQ(app.WizardState, -1);
}

// ---- Patch path ---------------------------------------------------------------

class PatchTest : public WizardTest {
 protected:
  // A virtual call made in a constructor runs the override of the class being built, so every
  // patch test starts with PatchTest's arrangement.
  PatchTest() { Arrange(); }
  void Arrange() override {
    Words(0);
    SetupContext& c = Ctx();
    // Only bit 0 here; the failed-component test adds 0x10, the bit that clears PreviousInstall.
    c.PatchMask = 1;
    c.PatchBuild = "6.1.123";
    c.PatchDisk = "SP1";
    c.PreviousInstall = true;
  }
  // Places a component named like PatchDisk whose one copy line takes FIX.TXT from the data file
  // at the offset Add returned.
  void PatchComponent() {
    enginetest::DataFile d;
    long at = d.Add("FIX.TXT", "fixed");
    Component("SP1", "copy FIX.TXT bin P" + std::to_string(at) + " L5 100\r\n", d.bytes);
  }
};

TEST_F(PatchTest, InstallsItsComponentOnceAfterThePresentationPage) {
  PatchComponent();
  // The component script has no md line, so the bin folder must already exist for the copy.
  p.files.dirs.insert(fake::Fold("C:\\LUMO\\bin"));  // left by the installation it mends
  EXPECT_EQ(Drive(), kExitInstalled);
  // The patch path shows only the presentation page and page 12, with no pages in between.
  EXPECT_EQ(p.dialogs.shown(), (std::vector<int>{1, 12}));
  EXPECT_EQ(States(), (std::vector<int>{0, 8}));
  // The component is logged once, with result 1.
  EXPECT_EQ(LogLines("component "), (std::vector<std::string>{"component sp1 1"}));
  EXPECT_EQ(p.files.get("C:\\LUMO\\bin\\FIX.TXT"), "fixed");
  EXPECT_TRUE(Ctx().PreviousInstall);  // bit 0x10 is not set
}

TEST_F(PatchTest, ExtendsTheInstallationsUninstallLog) {
  PatchComponent();
  const std::string earlier =
      ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n"
      "copy C:\\LUMO\\bin\\Lumo.exe\n";
  p.files.put("C:\\LUMO\\uninst.ins", earlier);
  EXPECT_EQ(Drive(), kExitInstalled);
  const std::string log = p.files.get("C:\\LUMO\\uninst.ins");
  // The installation's lines stay; the service pack adds its header and files.
  ASSERT_EQ(log.rfind(earlier, 0), 0u) << log;
  // Searching from earlier.size() finds only text appended after the earlier lines, so this is a
  // second header.
  EXPECT_NE(log.find(";The Uninstall program", earlier.size()), std::string::npos) << log;
  EXPECT_NE(log.find("copy C:\\LUMO\\bin\\FIX.TXT\n", earlier.size()), std::string::npos) << log;
}

// The installation's folder was deleted since: the service pack makes it
// again and starts a log there, and everything it makes inside is in that
// log before it exists.
TEST_F(PatchTest, OverADeletedFolderMakesItAgainAndLogsEverything) {
  // The script makes bin\sub and copies into it, while C:\LUMO itself is removed below.
  enginetest::DataFile d;
  long at = d.Add("FIX.TXT", "fixed");
  Component("SP1", "md bin\\sub\r\ncopy FIX.TXT bin\\sub P" + std::to_string(at) + " L5\r\n", d.bytes);
  p.files.dirs.erase(fake::Fold("C:\\LUMO"));
  std::vector<std::string> unlogged;
  p.files.onCreate = [&](const std::string& folded) {
    std::string name = folded.substr(folded.find_last_of('\\') + 1);
    // The root folder, the log itself, temporary files and anything outside the installation
    // folder are not expected in the log.
    if (folded == fake::Fold("C:\\LUMO") || name == "uninst.ins" || name == "tempfile.tmp" ||
        name == "tempdest.des" || name == "test.tmp" || folded.rfind("c:\\lumo\\", 0) != 0)
      return;
    // The log is folded as well, so its upper-case entries such as "md C:\LUMO\BIN" match the
    // folded path.
    std::string log = fake::Fold(p.files.get("C:\\LUMO\\uninst.ins"));
    if (log.find(" " + folded + "\n") == std::string::npos) unlogged.push_back(folded);
  };
  EXPECT_EQ(Drive(), kExitInstalled);
  p.files.onCreate = nullptr;
  // gtest evaluates the streamed message only when the check fails, so front() is read only on a
  // non-empty vector.
  EXPECT_TRUE(unlogged.empty()) << unlogged.front();
  // The md lines come before the copy into the folder they make; the last three entries are files
  // the component script does not mention.
  EXPECT_EQ(p.files.get("C:\\LUMO\\uninst.ins"),
            ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n"
            "md C:\\LUMO\\BIN\nmd C:\\LUMO\\BIN\\SUB\ncopy C:\\LUMO\\bin\\sub\\FIX.TXT\n"
            "copy C:\\LUMO\\license.txt\ncopy C:\\LUMO\\readme.txt\ncopy C:\\LUMO\\BIN\\HF.csv\n");
  EXPECT_EQ(p.files.get("C:\\LUMO\\bin\\sub\\FIX.TXT"), "fixed");
  EXPECT_TRUE(BoxIds().empty());
}

// No component is placed here, so the disk prompt for SP1 appears and is cancelled.
TEST_F(PatchTest, FailedComponentEndsIncompleteAndBit10ClearsThePreviousInstall) {
  Ctx().PatchMask = 0x11;
  Act({Press({kButtonNext}), Press({kButtonCancel})});  // the disk prompt is cancelled
  EXPECT_EQ(Drive(), kExitIncomplete);
  // A failed patch ends in state 9 rather than 8.
  EXPECT_EQ(States(), (std::vector<int>{0, 9}));
  // The component is still logged, with result 0.
  EXPECT_EQ(LogLines("component "), (std::vector<std::string>{"component sp1 0"}));
  EXPECT_EQ(BoxIds(), (std::vector<unsigned>{1063}));
  EXPECT_FALSE(Ctx().PreviousInstall);
}

TEST_F(PatchTest, ExitOnThePresentationPageInstallsNothing) {
  PatchComponent();
  // Exit on the presentation page, the first press.
  Act({Press({kButtonExit})});
  EXPECT_EQ(Drive(), kExitCancelled);
  EXPECT_EQ(States(), (std::vector<int>{0}));
  EXPECT_TRUE(LogLines("component ").empty());
  EXPECT_FALSE(p.files.has("C:\\LUMO\\bin\\FIX.TXT"));
}

// The TEST medium takes the same states 7 and 8 as in the sequence table, and the patch component
// is not installed.
TEST_F(PatchTest, TestMediumTakesTheInstallationPhaseInstead) {
  PatchComponent();
  // This edition word replaces the 0 set by Arrange.
  Words(kTest);
  EXPECT_EQ(Drive(), kExitInstalled);
  EXPECT_EQ(States(), (std::vector<int>{7, 8}));
  EXPECT_TRUE(LogLines("component ").empty());
}

// ---- Unattended runs ------------------------------------------------------------

class SilentTest : public WizardTest {
 protected:
  // Every unattended test runs silent with the licence accepted, unless a case sets acceptLicense
  // back.
  SilentTest() { Arrange(); }
  void Arrange() override {
    Options().silent = true;
    Options().acceptLicense = true;
  }
};

// All pages' states run, from 0 to 8, with no dialog window.
TEST_F(SilentTest, CommandLineValuesReachThePagesAndTheRegistry) {
  Words(kLumo | kEnglish | kFrench);
  RunOptions& o = Options();
  o.hasDir = true;
  // The trailing backslash is dropped from DestDir.
  o.dir = "C:\\Tools\\Pavo\\";
  o.hasUser = true;
  o.user = "Ada";
  o.hasCompany = true;
  o.company = "Analytical Engines";
  // Language 0 leaves UseEnglish false.
  o.language = 0;
  // Only the parent exists; the run makes C:\Tools\Pavo, where the log is then found.
  p.files.dirs.insert(fake::Fold("C:\\Tools"));
  EXPECT_EQ(Drive(), kExitInstalled);
  EXPECT_EQ(States(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(p.dialogs.runs.empty());  // no window at all
  EXPECT_EQ(Ctx().DestDir.str(), "C:\\Tools\\Pavo");
  EXPECT_FALSE(app.UseEnglish);
  const std::string reg = "HKLM\\Software\\CORVANE\\Lumo\\6.1\\User Info\\Registration";
  EXPECT_EQ(p.registry.getString(reg, "Name"), "Ada");
  EXPECT_EQ(p.registry.getString(reg, "Company"), "Analytical Engines");
  // Both the Registration key and its parent carry a null DACL, unlike the setup record keys
  // checked in writers_test.
  EXPECT_TRUE(p.registry.keys[fake::Fold(reg)].nullDacl);
  EXPECT_TRUE(p.registry.keys[fake::Fold("HKLM\\Software\\CORVANE\\Lumo\\6.1\\User Info")].nullDacl);
  EXPECT_TRUE(p.files.has("C:\\Tools\\Pavo\\uninst.ins"));
  EXPECT_FALSE(p.ui.logoffRequested);  // only -RESTART asks for it
}

TEST_F(SilentTest, RestartAsksForTheLogoffThatFinishWould) {
  Words(kRelease);
  Options().restart = true;
  EXPECT_EQ(Drive(), kExitInstalled);
  EXPECT_TRUE(p.ui.logoffRequested);
}

// A distribution system learns from the exit code that the session still
// has to end; nothing else of the run changes.
TEST_F(SilentTest, RestartExitCodeWhereFinishWouldEndTheSession) {
  // With no restart code the exit is kExitInstalled yet "restart needed" is still logged; 3010
  // replaces the exit code only without -RESTART; an incomplete installation keeps kExitIncomplete
  // and logs nothing.
  const struct {
    const char* name;
    bool restart;
    int restartExitCode;
    // The CC51 bit is set while the medium lacks its component, so the run ends incomplete.
    std::uint32_t tools51;  // CC51 (bit 1): a component the medium lacks
    int exitCode;
    bool restartNeeded;
  } cases[] = {
      {"not given", false, 0, 0, kExitInstalled, true},
      {"3010", false, 3010, 0, 3010, true},
      {"3010 with -RESTART", true, 3010, 0, kExitInstalled, false},
      {"3010, installation not complete", false, 3010, 1u << 1, kExitIncomplete, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Words(kRelease, c.tools51);
    Options().restart = c.restart;
    Options().restartExitCode = c.restartExitCode;
    EXPECT_EQ(Drive(), c.exitCode);
    // One "restart needed" line for each run that completes without -RESTART, none otherwise.
    EXPECT_EQ(LogLines("restart needed").size(), c.restartNeeded ? 1u : 0u);
    EXPECT_EQ(p.ui.logoffRequested, c.restart);
  }
}

// Each stop writes exactly one "silent stop" log line holding its reason; a licence stop ends at
// state 1 as cancelled, and each destination stop ends at state 5 as refused.
TEST_F(SilentTest, StopsThatSayWhy) {
  const struct {
    const char* name;
    bool accept;
    const char* dir;
    std::uint32_t xeTools;
    std::vector<int> states;
    int exitCode;
    const char* why;
  } cases[] = {
      {"licence not accepted", false, nullptr, 0, {0, 1}, kExitCancelled, "-ACCEPTLICENSE"},
      {"empty destination", true, "", 0, {0, 1, 3, 5}, kExitRefused, "destination directory is empty"},
      {"a lone backslash", true, "\\", 0, {0, 1, 3, 5}, kExitRefused, "destination directory is empty"},
      {"long name for the XE tools", true, "C:\\Program Files\\Pavo", 1, {0, 1, 3, 5},
       kExitRefused, "8.3"},
      {"the Windows folder", true, "c:\\windows\\", 0, {0, 1, 3, 5}, kExitRefused, "the Windows folder"},
      {"a drive's root", true, "D:\\\\", 0, {0, 1, 3, 5}, kExitRefused, "a drive's root"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Words(kRelease);
    // Only the 8.3 case sets the XE word, the one that makes a long destination name a stop.
    Ctx().Words[kToolsXEMask] = c.xeTools;
    Options().acceptLicense = c.accept;
    if (c.dir) {
      Options().hasDir = true;
      Options().dir = c.dir;
    }
    // The folder and its short form exist in every case, so the 8.3 stop happens even though a
    // short name is on record.
    p.files.dirs.insert(fake::Fold("C:\\Program Files\\Pavo"));
    p.files.shortNames[fake::Fold("C:\\Program Files\\Pavo")] = "C:\\PROGRA~1\\Pavo";
    EXPECT_EQ(Drive(), c.exitCode);
    EXPECT_EQ(States(), c.states);
    auto stops = LogLines("silent stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find(c.why), std::string::npos) << stops[0];
    // No refused destination, root or Windows folder, gets an uninstall log.
    for (const char* log : {"C:\\uninst.ins", "C:\\WINDOWS\\uninst.ins", "D:\\uninst.ins"})
      EXPECT_FALSE(p.files.has(log)) << log;
    EXPECT_FALSE(p.ui.logoffRequested);
  }
}

}  // namespace
}  // namespace wizardtest
