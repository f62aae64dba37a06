// Whole runs of the uninstaller against the fake platform: what goes, in
// which order, what stays and why, the exit codes and the messages; and the
// plan's knowledge of the running uninstaller.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "core/shared_names.h"
#include "uninstall/uninstaller.h"
#include "uninstall/windows_entries.h"

namespace {

using fake::Fold;

// Default log for every run; LeftInDestination checks the folder holding it, and the tests of
// incomplete runs expect this file to stay.
const char kLog[] = "C:\\LUMO\\uninst.ins";
// Each run writes its outcome here as CRLF lines; Lines and Has read every check on removals,
// boxes and exit codes from this file.
const char kRunLog[] = "C:\\run.log";
const std::string kUninstallKey = std::string("HKLM\\") + uninstall::kUninstallEntryKey;
const std::string kAppPathKey = std::string("HKLM\\") + uninstall::kAppPathKey;
const std::string kEnvironmentKey = std::string("HKLM\\") + uninstall::kEnvironmentKey;
const std::string kSharedKey = std::string("HKLM\\") + uninstall::kSharedDllsKey;
// The two program groups sit under different shell folder roots, set in Registered, so a test can
// tell the all-users group from the user's own.
const char kCommonGroup[] = "C:\\ALLUSERS\\Programs\\Corvane Kit 6.1";
const char kUserGroup[] = "C:\\ME\\Programs\\Corvane Kit 6.1";

// Record and RecordPlaced write beneath this key; tests expect it gone after a complete run and
// still there after an incomplete one.
const std::string kRecordKey = std::string("HKLM\\") + core::kSetupRecordKey;

// A machine with an installation in C:\LUMO whose uninstaller runs from
// there, as the shortcut starts it.
class Machine {
 public:
  // Everything the uninstaller sees lives in this fake, so each Machine starts from its own empty
  // files, registry and UI.
  fake::FakePlatform p;

  // The uninstaller's image exists in the destination and is marked running, as when its shortcut
  // starts it; C:\TEMP exists because a complete run moves that image there and queues it for
  // deletion at the next start.
  Machine() {
    p.system.module = "C:\\LUMO\\PAVORMV.EXE";
    p.files.put(p.system.module, "MZ");
    p.files.running.insert(Fold(p.system.module));
    p.files.dirs.insert(Fold("C:\\TEMP"));
  }

  // The log and every file and folder it lists.
  void Installed(const std::string& log) {
    p.files.put(kLog, log);
    // Walks the log line by line on LF and drops a CR before it, so CRLF and LF logs set up the
    // same files.
    std::size_t at = 0;
    while (at < log.size()) {
      std::size_t end = log.find('\n', at);
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A line with ".." or naming drive D: creates nothing, so whatever sits at such a target is
      // only what the test itself puts there.
      bool real = line.find("..") == std::string::npos && line.find("D:") == std::string::npos;
      // Verbs match here only in lower case at the line start; header lines and other verbs create
      // nothing, and each "copy" target gets the content "data".
      if (real && line.rfind("md ", 0) == 0) p.files.dirs.insert(Fold(line.substr(3)));
      if (real && line.rfind("copy ", 0) == 0) p.files.put(line.substr(5), "data");
      at = end + 1;
    }
  }

  // Writes this installation's entries: an uninstall entry whose command names this image and
  // kLog, an app path pointing into the destination, and three shortcuts in each program group.
  void Registered() {
    p.registry.setString(kUninstallKey, "DisplayName", "Pavo 6.1");
    p.registry.setString(kUninstallKey, "UninstallString",
                         "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"");
    p.registry.setString(kAppPathKey, "", "C:\\LUMO\\Bin\\Lumo.exe");
    p.registry.setString(kAppPathKey, "Path", "C:\\LUMO\\Bin");
    p.shell.folders[plat::kCsidlCommonPrograms] = "C:\\ALLUSERS\\Programs";
    p.shell.folders[plat::kCsidlPrograms] = "C:\\ME\\Programs";
    for (const char* group : {kCommonGroup, kUserGroup})
      for (const char* link : {"Lumo IDE.lnk", "Lumo Reference.lnk", "Pavo Uninstall.lnk"})
        p.files.put(std::string(group) + "\\" + link, "link");
  }

  // The fake keeps a value type beside the string; setting it only for a type other than REG_SZ
  // lets tests check that the rewrite of Path keeps the type it found.
  void PathValue(const std::string& text, std::uint32_t type) {
    p.registry.setString(kEnvironmentKey, "Path", text);
    if (type != plat::kRegSz) p.registry.keys[Fold(kEnvironmentKey)].types[Fold("Path")] = type;
  }

  // With no arguments the run is unattended, reads kLog and writes kRunLog; the result is the
  // uninstaller's exit code.
  int Run(std::vector<std::string> args = {kLog, "-SILENT", std::string("-LOG=") + kRunLog}) {
    return uninstall::RunUninstall(args);
  }

  // Returns the run log lines that begin with prefix, all of them for an empty prefix; stepping
  // two bytes past each break assumes CRLF, and a last line without one ends the loop at the
  // text's end.
  std::vector<std::string> Lines(const char* prefix = "") const {
    std::vector<std::string> out;
    std::string text = p.files.get(kRunLog);
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
      at = end + 2;
    }
    return out;
  }

  // Matches a whole run log line, so a reason or error text must be given in full.
  bool Has(const std::string& line) const {
    auto all = Lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  // Every file and folder still on C:\LUMO and below.
  std::vector<std::string> LeftInDestination() const {
    // Fake keys are folded to lower case, hence the lower-case prefix; files come first, then
    // folders marked by a trailing backslash, each in their container's order, which the expected
    // vectors follow.
    std::vector<std::string> left;
    for (const auto& [f, content] : p.files.files)
      if (f.rfind("c:\\lumo", 0) == 0) left.push_back(f);
    for (const std::string& d : p.files.dirs)
      if (d.rfind("c:\\lumo", 0) == 0) left.push_back(d + "\\");
    return left;
  }

  // The setup's record of the machine, naming this installation's log; the
  // values of `sub` ("" for the key itself).
  void Record(const std::string& sub, const std::string& name, const std::string& value) {
    // The log value is written on every call, so any record made through here names kLog; the
    // second write puts name=value on the key itself or on its sub key.
    p.registry.setString(kRecordKey, core::kRecordUninstallLog, kLog);
    p.registry.setString(sub.empty() ? kRecordKey : kRecordKey + "\\" + sub, name, value);
  }
  // Numbers the values from "1" in the order given, as the placed-file list the run reads.
  void RecordPlaced(const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < files.size(); ++i)
      Record(core::kRecordPlacedFilesKey, std::to_string(i + 1), files[i]);
  }
};

// testing::Test has a Run member of its own, so the using-declaration makes the unqualified Run in
// each TEST_F mean Machine's.
class UninstallRun : public ::testing::Test, public Machine {
 protected:
  using Machine::Run;
};

// A log with a header line, CRLF endings and a line naming the uninstaller's image, so that image
// is among the files handled last.
const char kFullLog[] =
    ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\r\n"
    "md C:\\LUMO\\BIN\r\n"
    "copy C:\\LUMO\\BIN\\Lumo.exe\r\n"
    "copy C:\\LUMO\\BIN\\LUMO.EXE\r\n"  // the same file again, as a service pack lists it
    "md C:\\LUMO\\EXAMPLES\\BLINKY\\SRC\r\n"  // its parents have no line of their own
    "copy C:\\LUMO\\EXAMPLES\\BLINKY\\SRC\\main.c\r\n"
    "copy C:\\LUMO\\PAVORMV.EXE\r\n"
    "md C:\\LUMO\\HELP\r\n"
    "copy C:\\LUMO\\license.txt\r\n"
    "copy C:\\LUMO\\BIN\\Pavo32.dsk\r\n";  // written by the IDE later: not there yet

TEST_F(UninstallRun, RemovesTheWholeInstallationDeepestFolderFirst) {
  // An extra read-only file in HELP shows the read-only attribute does not stop its removal.
  Installed(std::string(kFullLog) + "copy C:\\LUMO\\HELP\\readme.txt\r\n");
  // The dsk line now names no file; the run logs it as missing and still completes.
  p.files.files.erase(Fold("C:\\LUMO\\BIN\\Pavo32.dsk"));
  p.files.readOnly.insert(Fold("C:\\LUMO\\HELP\\readme.txt"));
  // None of these four files is in the log; they carry names a stopped setup leaves, and the run
  // removes them after the listed files.
  p.files.put("C:\\LUMO\\tempfile.tmp", "left by a stopped setup");
  p.files.put("C:\\LUMO\\BIN\\tempdest.des", "left by a stopped setup");
  p.files.put("C:\\LUMO\\BIN\\VER3A7F.TMP", "the version library's copy of a stopped setup");
  p.files.put("C:\\LUMO\\VER1.tmp", "the version library's copy of a stopped setup");

  EXPECT_EQ(Run(), uninstall::kExitRemoved);

  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
  // Order: the confirmation answered Yes, listed files in log order with the repeated executable
  // line handled once, the unlisted scratch files, the running image moved to TEMP, the log,
  // folders deepest first, the closing box, exit 0.
  const std::vector<std::string> expected = {
      "uninstall C:\\LUMO\\uninst.ins",
      "box 1301 YES #1301",
      "removed C:\\LUMO\\BIN\\Lumo.exe",
      "removed C:\\LUMO\\EXAMPLES\\BLINKY\\SRC\\main.c",
      "removed C:\\LUMO\\license.txt",
      "missing C:\\LUMO\\BIN\\Pavo32.dsk",
      "removed C:\\LUMO\\HELP\\readme.txt",
      "removed C:\\LUMO\\tempfile.tmp",
      "removed C:\\LUMO\\BIN\\tempdest.des",
      "removed C:\\LUMO\\BIN\\ver3a7f.tmp",
      "removed C:\\LUMO\\ver1.tmp",
      // the running uninstaller moves out of the way
      "removed C:\\LUMO\\PAVORMV.EXE",
      "at-restart C:\\TEMP\\~PAVORMV0.TMP",
      "removed C:\\LUMO\\uninst.ins",
      "removed C:\\LUMO\\EXAMPLES\\BLINKY\\SRC",
      "removed C:\\LUMO\\EXAMPLES\\BLINKY",
      "removed C:\\LUMO\\BIN",
      "removed C:\\LUMO\\EXAMPLES",
      "removed C:\\LUMO\\HELP",
      "removed C:\\LUMO",
      "box 1302 OK #1302",
      "exit 0",
  };
  EXPECT_EQ(Lines(), expected);
  // The moved copy still exists in TEMP; only its deletion is queued for the next start.
  EXPECT_EQ(p.files.atRestart, std::vector<std::string>{"C:\\TEMP\\~PAVORMV0.TMP"});
  EXPECT_TRUE(p.files.has("C:\\TEMP\\~PAVORMV0.TMP"));
  // its current folder is nowhere in the installation
  EXPECT_EQ(p.system.currentDir, "C:\\WINDOWS");
}

// The setup names every level it made, each before it exists; a level named
// again by a deeper line, or by a line of another component, goes once.
TEST_F(UninstallRun, EveryLevelNamedByTheSetupGoesOnceDeepestFirst) {
  // BLINKY is named twice and EMPTY with a trailing backslash; only the last line names a folder
  // that is then taken away.
  Installed(
      ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\r\n"
      "md C:\\LUMO\\EXAMPLES\r\n"
      "md C:\\LUMO\\EXAMPLES\\BLINKY\r\n"
      "md C:\\LUMO\\EXAMPLES\\BLINKY\\SRC\r\n"
      "copy C:\\LUMO\\EXAMPLES\\BLINKY\\SRC\\main.c\r\n"
      "md C:\\LUMO\\EXAMPLES\\BLINKY\r\n"
      "md C:\\LUMO\\EXAMPLES\\EMPTY\\\r\n"  // a line written with its trailing backslash
      "md C:\\LUMO\\EXAMPLES\\NEVER\r\n");   // stopped before it was made
  // Installed folded the trailing backslash into the key, so the folder is stored again under the
  // name a real folder has.
  p.files.dirs.erase(Fold("C:\\LUMO\\EXAMPLES\\EMPTY\\"));
  p.files.dirs.insert(Fold("C:\\LUMO\\EXAMPLES\\EMPTY"));
  p.files.dirs.erase(Fold("C:\\LUMO\\EXAMPLES\\NEVER"));

  // A named folder that was never made does not make the run incomplete.
  EXPECT_EQ(Run(), uninstall::kExitRemoved);

  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
  // The prefix also matches the file line; BLINKY appears once although two lines name it, and
  // each folder comes before its parent.
  EXPECT_EQ(Lines("removed C:\\LUMO\\EXAMPLES"),
            (std::vector<std::string>{"removed C:\\LUMO\\EXAMPLES\\BLINKY\\SRC\\main.c",
                                      "removed C:\\LUMO\\EXAMPLES\\BLINKY\\SRC",
                                      "removed C:\\LUMO\\EXAMPLES\\BLINKY",
                                      "removed C:\\LUMO\\EXAMPLES\\EMPTY",
                                      "removed C:\\LUMO\\EXAMPLES"}));
}

TEST_F(UninstallRun, AUsersFileSurvivesWithItsFolders) {
  Installed(kFullLog);
  // With this template the closing box shows the kept folders in place of %s, one per line; the
  // run log writes those line feeds as a backslash and n, so the box stays one line.
  p.system.strings[1303] = "Kept:\n%s";
  p.files.put("C:\\LUMO\\EXAMPLES\\BLINKY\\notes.txt", "mine");
  // not a name the version library gives its copies
  p.files.put("C:\\LUMO\\EXAMPLES\\BLINKY\\VERSION.TMP", "mine");

  EXPECT_EQ(Run(), uninstall::kExitRemoved);

  EXPECT_EQ(p.files.get("C:\\LUMO\\EXAMPLES\\BLINKY\\notes.txt"), "mine");
  // The user's files keep their folder and every parent up to the destination itself.
  const std::vector<std::string> left = {"c:\\lumo\\examples\\blinky\\notes.txt",
                                         "c:\\lumo\\examples\\blinky\\version.tmp",
                                         "c:\\lumo\\", "c:\\lumo\\examples\\",
                                         "c:\\lumo\\examples\\blinky\\"};
  EXPECT_EQ(LeftInDestination(), left);
  // Each kept folder is logged once with the reason not-empty.
  EXPECT_TRUE(Has("kept C:\\LUMO\\EXAMPLES\\BLINKY not-empty"));
  EXPECT_TRUE(Has("kept C:\\LUMO not-empty"));
  // the message names the folder that holds the user's file, not its parents
  EXPECT_EQ(Lines("box 1303 "),
            std::vector<std::string>{"box 1303 OK Kept:\\nC:\\LUMO\\EXAMPLES\\BLINKY\\n"});
  EXPECT_EQ(p.ui.boxes.size(), 0u);  // unattended: answered, never shown
}

TEST_F(UninstallRun, AFileInUseIsReportedAndASecondRunFinishes) {
  Installed(kFullLog);
  Registered();
  // The held file fails with error 32, which the run log reports as in-use.
  p.files.inUse.insert(Fold("C:\\LUMO\\BIN\\Lumo.exe"));

  // One held file makes the exit code incomplete, while every other listed file is still removed.
  EXPECT_EQ(Run(), uninstall::kExitIncomplete);

  EXPECT_TRUE(Has("kept C:\\LUMO\\BIN\\Lumo.exe in-use (error 32: System error 32)"));
  EXPECT_FALSE(p.files.has("C:\\LUMO\\license.txt"));
  // what it takes to run again stays
  EXPECT_TRUE(p.files.has(kLog));
  // The image, the log and the uninstall key stay, logged as retry, so a second run can start; the
  // uninstall shortcut stays with them while the other shortcuts go.
  EXPECT_TRUE(p.files.has("C:\\LUMO\\PAVORMV.EXE"));
  EXPECT_TRUE(p.registry.hasKey(kUninstallKey));
  EXPECT_TRUE(p.files.has(std::string(kCommonGroup) + "\\Pavo Uninstall.lnk"));
  EXPECT_FALSE(p.files.has(std::string(kCommonGroup) + "\\Lumo IDE.lnk"));
  EXPECT_TRUE(Has("kept C:\\LUMO\\PAVORMV.EXE retry"));
  EXPECT_TRUE(Has("kept C:\\LUMO\\uninst.ins retry"));
  // An incomplete run ends with one summary box.
  auto boxes = Lines("box 1304 OK ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Lines("exit"), std::vector<std::string>{"exit 2"});

  // The program that held it has ended.
  p.files.inUse.clear();
  // With nothing held, a second run over the same log completes and takes the uninstall key and
  // both program groups.
  EXPECT_EQ(Run(), uninstall::kExitRemoved);
  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
  EXPECT_FALSE(p.registry.hasKey(kUninstallKey));
  EXPECT_FALSE(p.files.exists(kCommonGroup));
  EXPECT_FALSE(p.files.exists(kUserGroup));
}

TEST_F(UninstallRun, NeverFollowsAPathOutOfTheInstallation) {
  // Each line leaves the destination another way: through "..", onto another drive, into a folder
  // outside, below the system folder, and a folder line ending in "..".
  Installed(
      "md C:\\LUMO\\BIN\r\n"
      "copy C:\\LUMO\\BIN\\..\\..\\WINDOWS\\WIN.INI\r\n"
      "copy C:\\LUMO\\BIN\\X.DLL\r\n"
      "copy D:\\LUMO\\BIN\\X.DLL\r\n"
      "md C:\\OTHER\r\n"
      "copy C:\\OTHER\\DATA.TXT\r\n"
      "copy C:\\WINDOWS\\system32\\drivers\\X.SYS\r\n"  // below the system folder: not the setup's
      "md C:\\LUMO\\BIN\\..\r\n"
      "copy C:\\LUMO\\PAVORMV.EXE\r\n");
  p.files.put("C:\\WINDOWS\\WIN.INI", "[windows]");
  p.files.put("D:\\LUMO\\BIN\\X.DLL", "other drive");
  p.files.put("C:\\WINDOWS\\system32\\drivers\\X.SYS", "driver");

  // Refused lines make the run incomplete although every file inside the destination goes.
  EXPECT_EQ(Run(), uninstall::kExitIncomplete);

  EXPECT_TRUE(p.files.has("C:\\WINDOWS\\WIN.INI"));
  EXPECT_TRUE(p.files.has("D:\\LUMO\\BIN\\X.DLL"));
  EXPECT_TRUE(p.files.has("C:\\OTHER\\DATA.TXT"));
  EXPECT_TRUE(p.files.exists("C:\\OTHER"));
  EXPECT_TRUE(p.files.has("C:\\WINDOWS\\system32\\drivers\\X.SYS"));
  const std::vector<std::string> kept = {
      "kept C:\\LUMO\\BIN\\..\\..\\WINDOWS\\WIN.INI unsafe-path",
      "kept D:\\LUMO\\BIN\\X.DLL other-drive",
      "kept C:\\OTHER outside",
      "kept C:\\OTHER\\DATA.TXT outside",
      "kept C:\\WINDOWS\\system32\\drivers\\X.SYS outside",
      "kept C:\\LUMO\\BIN\\.. unsafe-path",
  };
  // Refusals appear in log order, folders and files alike, each with its reason; the outside
  // folder's md line comes before the file in it.
  EXPECT_EQ(Lines("kept "), kept);
  // The rest of the installation goes all the same, and since a second run
  // would refuse the same lines, nothing is kept for one.
  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
}

// The log names a Windows or system folder file before the version
// library decides, and the library may keep a newer file already there:
// only the machine's record says which files this installation placed.
TEST(UninstallRecord, AWindowsFolderFileGoesOnlyWhenTheRecordNamesIt) {
  // Each case builds its own Machine, so no count or record carries over between cases.
  const char kDll[] = "C:\\WINDOWS\\system32\\PAVOCTL.DLL";
  const char kHelp[] = "C:\\WINDOWS\\LUMOHELP.HLP";
  const struct {
    const char* what;
    bool record;
    std::vector<std::string> placed;
    int sharedCount;  // -1: no count
    bool dllStays;
    const char* line;
  } cases[] = {
      {"named by the record", true, {kHelp, "c:\\windows\\SYSTEM32\\pavoctl.dll"}, -1, false,
       "removed C:\\WINDOWS\\system32\\PAVOCTL.DLL"},
      {"kept newer by the library, so not named", true, {kHelp}, -1, true,
       "kept C:\\WINDOWS\\system32\\PAVOCTL.DLL not-recorded"},
      {"named, still counted by other programs", true, {kHelp, kDll}, 2, true,
       "kept C:\\WINDOWS\\system32\\PAVOCTL.DLL shared"},
      {"named, its count down to zero", true, {kHelp, kDll}, 0, false,
       "removed C:\\WINDOWS\\system32\\PAVOCTL.DLL"},
      {"an installation older than the record", false, {}, -1, true,
       "kept C:\\WINDOWS\\system32\\PAVOCTL.DLL not-recorded"},
  };
  for (const auto& c : cases) {
    Machine m;
    m.Installed(std::string("copy ") + kHelp + "\r\ncopy " + kDll + "\r\ncopy C:\\LUMO\\BIN\\A.DLL\r\n");
    // RecordPlaced writes the log value too; its list decides whether a Windows folder file may
    // go, and the first case lists the DLL in another case, which still matches.
    if (c.record) m.RecordPlaced(c.placed);
    // A count of 0 is stored but does not keep the file; a count of 2 does.
    if (c.sharedCount >= 0)
      m.p.registry.keys[Fold(kSharedKey)].dwords[Fold(kDll)] = static_cast<std::uint32_t>(c.sharedCount);

    // Files kept as not-recorded or shared still leave the run complete.
    EXPECT_EQ(m.Run(), uninstall::kExitRemoved) << c.what;

    EXPECT_EQ(m.p.files.has(kDll), c.dllStays) << c.what;
    EXPECT_TRUE(m.Has(c.line)) << c.what;
    // kHelp is in every record's list, so it goes exactly when a record exists.
    EXPECT_EQ(m.p.files.has(kHelp), !c.record) << c.what;
    EXPECT_EQ(m.LeftInDestination(), std::vector<std::string>{}) << c.what;
    // the counts are the programs' that share them
    if (c.sharedCount >= 0) {
      // The run leaves the shared counts as it found them.
      EXPECT_EQ(m.p.registry.keys[Fold(kSharedKey)].dwords[Fold(kDll)],
                static_cast<std::uint32_t>(c.sharedCount)) << c.what;
    }
    // the record goes with the installation
    EXPECT_FALSE(m.p.registry.hasKey(kRecordKey)) << c.what;
    // Removing a file never takes its system folder with it.
    EXPECT_TRUE(m.p.files.exists("C:\\WINDOWS\\system32")) << c.what;
  }
}

TEST_F(UninstallRun, AFileCountedSharedStaysWhereverItIs) {
  Installed("copy C:\\LUMO\\BIN\\PAVOCOMM.DLL\r\ncopy C:\\LUMO\\BIN\\A.DLL\r\n");
  // A count of 1 on a file inside the destination keeps it there too, logged as shared, and the
  // run is still complete.
  p.registry.keys[Fold(kSharedKey)].dwords[Fold("C:\\LUMO\\BIN\\PAVOCOMM.DLL")] = 1;

  EXPECT_EQ(Run(), uninstall::kExitRemoved);

  EXPECT_TRUE(p.files.has("C:\\LUMO\\BIN\\PAVOCOMM.DLL"));
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\A.DLL"));
  EXPECT_TRUE(Has("kept C:\\LUMO\\BIN\\PAVOCOMM.DLL shared"));
}

// A counted file is kept, but one that leads out of the installation is
// reported as refused, not as shared: the run is not complete.
TEST_F(UninstallRun, ACountedFileThatLeadsOutsideIsRefused) {
  Installed("copy C:\\LUMO\\BIN\\PAVOCOMM.DLL\r\n");
  // With the file erased, the path exists only as a link to a system folder file.
  p.files.files.erase(Fold("C:\\LUMO\\BIN\\PAVOCOMM.DLL"));
  p.files.put("C:\\WINDOWS\\system32\\PAVOCOMM.DLL", "keep");
  p.files.links[Fold("C:\\LUMO\\BIN\\PAVOCOMM.DLL")] = "C:\\WINDOWS\\system32\\PAVOCOMM.DLL";
  p.registry.keys[Fold(kSharedKey)].dwords[Fold("C:\\LUMO\\BIN\\PAVOCOMM.DLL")] = 1;

  // The link, not the count, decides the reason: unsafe-path and an incomplete run instead of
  // shared.
  EXPECT_EQ(Run(), uninstall::kExitIncomplete);

  EXPECT_TRUE(p.files.has("C:\\WINDOWS\\system32\\PAVOCOMM.DLL"));
  EXPECT_TRUE(Has("kept C:\\LUMO\\BIN\\PAVOCOMM.DLL unsafe-path"));
}

TEST_F(UninstallRun, AFolderNamedAsAFileIsLeftAsItIs) {
  // Two copy lines name folders: a read-only Windows folder with content, and the destination's
  // BIN.
  Installed("copy C:\\WINDOWS\\Fonts\r\ncopy C:\\LUMO\\BIN\r\ncopy C:\\LUMO\\BIN\\A.DLL\r\n");
  RecordPlaced({"C:\\WINDOWS\\Fonts"});
  p.files.dirs.insert(Fold("C:\\WINDOWS\\Fonts"));
  p.files.readOnly.insert(Fold("C:\\WINDOWS\\Fonts"));  // the shell's mark of a special folder
  p.files.put("C:\\WINDOWS\\Fonts\\ARIAL.TTF", "font");
  // The erases drop the file entries Installed made under those names, so only the folders remain
  // at them.
  p.files.files.erase(Fold("C:\\WINDOWS\\Fonts"));
  p.files.files.erase(Fold("C:\\LUMO\\BIN"));

  // Both folders are kept with error 5 and the run is incomplete; the listed DLL inside BIN still
  // goes.
  EXPECT_EQ(Run(), uninstall::kExitIncomplete);

  EXPECT_TRUE(p.files.exists("C:\\WINDOWS\\Fonts"));
  // The folder's read-only mark is left as it was.
  EXPECT_TRUE(p.files.readOnly.count(Fold("C:\\WINDOWS\\Fonts")));
  EXPECT_TRUE(Has("kept C:\\WINDOWS\\Fonts access-denied (error 5: System error 5)"));
  EXPECT_TRUE(Has("kept C:\\LUMO\\BIN access-denied (error 5: System error 5)"));
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\A.DLL"));
}

TEST_F(UninstallRun, TheWindowsFilesOfAnInstallationOnAnotherDriveStay) {
  p.system.module = "E:\\LUMO\\PAVORMV.EXE";
  p.files.put("E:\\LUMO\\uninst.ins", "copy C:\\WINDOWS\\LUMOHELP.HLP\r\ncopy E:\\LUMO\\A.TXT\r\n");
  p.files.put("E:\\LUMO\\A.TXT", "a");
  p.files.put("C:\\WINDOWS\\LUMOHELP.HLP", "help");

  // The log sits on E: and names a C: file, which is refused as other-drive; the run is incomplete
  // while the E: destination goes entirely.
  EXPECT_EQ(Run({"E:\\LUMO\\uninst.ins", "-SILENT", "-LOG=C:\\run.log"}), uninstall::kExitIncomplete);

  EXPECT_TRUE(p.files.has("C:\\WINDOWS\\LUMOHELP.HLP"));
  EXPECT_TRUE(Has("kept C:\\WINDOWS\\LUMOHELP.HLP other-drive"));
  EXPECT_FALSE(p.files.exists("E:\\LUMO"));
}

TEST_F(UninstallRun, NoLeavesEverythingInPlace) {
  Installed(kFullLog);
  Registered();
  // Snapshot after Installed and Registered; each case compares against it without the run log.
  auto before = p.files.files;
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool silent;
  } cases[] = {
      {"the user answers No", {kLog, std::string("-LOG=") + kRunLog}, false},
      {"an unattended run told to answer No", {kLog, "-SILENT", "-ANSWER:1301=NO", std::string("-LOG=") + kRunLog}, true},
  };
  for (const auto& c : cases) {
    // Each case clears the shown boxes and queues No; the unattended case takes its No from
    // -ANSWER and shows nothing.
    p.ui.boxes.clear();
    p.ui.answers = {plat::kIdNo};
    // Declining returns exit 3 and changes no file and not the uninstall key.
    EXPECT_EQ(Run(c.args), uninstall::kExitDeclined) << c.what;
    auto after = p.files.files;
    after.erase(Fold(kRunLog));
    EXPECT_EQ(after, before) << c.what;
    EXPECT_TRUE(p.registry.hasKey(kUninstallKey)) << c.what;
    EXPECT_EQ(Lines("box "), std::vector<std::string>{"box 1301 NO #1301"}) << c.what;
    EXPECT_EQ(Lines("exit"), std::vector<std::string>{"exit 3"}) << c.what;
    ASSERT_EQ(p.ui.boxes.size(), c.silent ? 0u : 1u) << c.what;
    if (!c.silent) {
      // Only a shown box has caption and style checked; with no string set in the fake for an id,
      // a text appears as # followed by that id.
      EXPECT_EQ(p.ui.boxes[0].caption, "#1300");
      EXPECT_EQ(p.ui.boxes[0].style, unsigned{plat::kMbYesNo | plat::kMbIconQuestion});
    }
  }
}

TEST_F(UninstallRun, ABadStartRemovesNothing) {
  Installed(kFullLog);
  // C:\LINK leads to the Windows folder, so a log reached through it must be refused like one
  // inside that folder.
  p.files.links[Fold("C:\\LINK")] = "C:\\WINDOWS";
  // Real log copies in these folders make the refusal come from where the log is, not from a file
  // that cannot be read.
  for (const char* log : {"C:\\uninst.ins", "C:\\WINDOWS\\uninst.ins", "C:\\WINDOWS\\system32\\uninst.ins"})
    p.files.put(log, kFullLog);
  auto before = p.files.files;
  // Box 1305 answers command lines it rejects, 1309 a log whose folder is refused, 1306 a log it
  // cannot read; "-silent", "-Silent" and "-log=" show switches match without regard to case, so
  // MAYBE alone rejects that line.
  const struct {
    std::vector<std::string> args;
    unsigned box;
  } cases[] = {
      {{"-SILENT", "-LOG=C:\\run.log"}, 1305},                              // no log named
      {{kLog, "C:\\other.ins", "-SILENT", "-LOG=C:\\run.log"}, 1305},       // two
      {{kLog, "-SILENT", "-DIR=C:\\X", "-LOG=C:\\run.log"}, 1305},          // the setup's switch
      {{kLog, "-silent", "-ANSWER:1301=MAYBE", "-LOG=C:\\run.log"}, 1305},
      {{"C:\\", "-SILENT", "-LOG=C:\\run.log"}, 1305},
      // folders whose removal would take the drive or the system with it
      {{"C:\\LUMO\\..\\uninst.ins", "-SILENT", "-LOG=C:\\run.log"}, 1309},
      {{"C:\\WINDOWS\\uninst.ins", "-SILENT", "-LOG=C:\\run.log"}, 1309},
      {{"c:\\windows\\SYSTEM32\\.\\uninst.ins", "-SILENT", "-LOG=C:\\run.log"}, 1309},
      {{"C:\\LINK\\uninst.ins", "-SILENT", "-LOG=C:\\run.log"}, 1309},  // a link to the Windows folder
      {{"C:\\LUMO\\gone.ins", "-Silent", "-log=C:\\run.log"}, 1306},        // unreadable
  };
  for (const auto& c : cases) {
    // Every bad start returns exit 1 with exactly one box, so each run writes the run log afresh.
    EXPECT_EQ(Run(c.args), uninstall::kExitBadStart) << c.args[0];
    auto boxes = Lines("box ");
    ASSERT_EQ(boxes.size(), 1u) << c.args[0];
    // rfind at position 0 tests the box line for the prefix.
    EXPECT_EQ(boxes[0].rfind("box " + std::to_string(c.box) + " OK ", 0), 0u) << boxes[0];
    EXPECT_EQ(Lines("exit"), std::vector<std::string>{"exit 1"});
    auto after = p.files.files;
    after.erase(Fold(kRunLog));
    // No file changes, the run log aside.
    EXPECT_EQ(after, before);
  }
}

TEST_F(UninstallRun, ARelativeLogIsFoundFromTheCurrentFolder) {
  Installed(kFullLog);
  p.system.currentDir = "C:\\LUMO";
  // The relative name is resolved against the current folder, here the destination, and the run
  // still removes everything.
  EXPECT_EQ(Run({"uninst.ins", "-SILENT", "-LOG=C:\\run.log"}), uninstall::kExitRemoved);
  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
}

TEST_F(UninstallRun, RemovesWhatTheSetupRegisteredForThisInstallation) {
  Installed(kFullLog);
  Registered();
  // A shortcut the user added keeps the user group, logged as not-empty.
  p.files.put(std::string(kUserGroup) + "\\My notes.lnk", "the user's");
  // Path holds the entry in lower case with a trailing backslash, and a Bin2 entry that only
  // starts like it; only the first goes.
  PathValue("C:\\WINNT;c:\\lumo\\bin\\;C:\\LUMO\\Bin2;", plat::kRegExpandSz);
  // The environment's own settings key, naming the Bin folder; it must survive the run.
  p.registry.setString("HKLM\\Software\\CORVANE\\Lumo\\6.1\\Default Directories", "PavoBin",
                       "C:\\LUMO\\Bin");

  EXPECT_EQ(Run(), uninstall::kExitRemoved);

  EXPECT_FALSE(p.registry.hasKey(kUninstallKey));
  EXPECT_FALSE(p.registry.hasKey(kAppPathKey));
  // The entry and one separator go, the expandable type stays, and the change is broadcast once.
  EXPECT_EQ(p.registry.getString(kEnvironmentKey, "Path"), "C:\\WINNT;C:\\LUMO\\Bin2;");
  EXPECT_EQ(p.registry.typeOf(kEnvironmentKey, "Path"), plat::kRegExpandSz);
  EXPECT_EQ(p.system.environmentBroadcasts, 1);
  EXPECT_FALSE(p.files.exists(kCommonGroup));
  EXPECT_TRUE(p.files.has(std::string(kUserGroup) + "\\My notes.lnk"));
  // The uninstall shortcut goes even from a group that is kept.
  EXPECT_FALSE(p.files.has(std::string(kUserGroup) + "\\Pavo Uninstall.lnk"));
  EXPECT_TRUE(Has("kept C:\\ME\\Programs\\Corvane Kit 6.1 not-empty"));
  EXPECT_TRUE(Has("removed PATH C:\\LUMO\\Bin"));
  // the environment's own settings stay for a reinstallation
  EXPECT_TRUE(p.registry.hasKey("HKLM\\Software\\CORVANE\\Lumo\\6.1\\Default Directories"));
}

TEST_F(UninstallRun, LeavesTheEntriesOfAnotherInstallation) {
  Installed(kFullLog);
  Registered();
  // The uninstall command now names a log on D:, so the registered entries belong to another
  // installation.
  p.registry.setString(kUninstallKey, "UninstallString",
                       "D:\\PAVO\\PAVORMV.EXE \"D:\\PAVO\\uninst.ins\"");
  p.registry.setString(kAppPathKey, "", "D:\\PAVO\\Bin\\Lumo.exe");
  p.registry.setString(kAppPathKey, "Path", "D:\\PAVO\\Bin");
  PathValue("C:\\LUMO\\Bin;D:\\PAVO\\Bin;", plat::kRegSz);

  EXPECT_EQ(Run(), uninstall::kExitRemoved);

  // That installation's uninstall key, app path and shortcuts in both groups all stay.
  EXPECT_TRUE(p.registry.hasKey(kUninstallKey));
  EXPECT_EQ(p.registry.getString(kAppPathKey, "Path"), "D:\\PAVO\\Bin");
  EXPECT_TRUE(p.files.has(std::string(kCommonGroup) + "\\Lumo IDE.lnk"));
  EXPECT_TRUE(p.files.has(std::string(kUserGroup) + "\\Pavo Uninstall.lnk"));
  // its own PATH entry goes all the same
  EXPECT_EQ(p.registry.getString(kEnvironmentKey, "Path"), "D:\\PAVO\\Bin;");
  // The app path is logged as kept with the reason other-installation.
  EXPECT_TRUE(Has(std::string("kept ") + kAppPathKey + " other-installation"));
  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
}

TEST_F(UninstallRun, LeavesThePathAloneOnWindows98) {
  Installed(kFullLog);
  p.system.versionWord = 0xC0000A04;  // Windows 98
  PathValue("C:\\WINDOWS;C:\\LUMO\\Bin;", plat::kRegSz);
  EXPECT_EQ(Run(), uninstall::kExitRemoved);
  // Path stays byte for byte and no change is broadcast.
  EXPECT_EQ(p.registry.getString(kEnvironmentKey, "Path"), "C:\\WINDOWS;C:\\LUMO\\Bin;");
  EXPECT_EQ(p.system.environmentBroadcasts, 0);
}

TEST_F(UninstallRun, TheRunningUninstallerGoesEvenWhenTheLogDoesNotNameIt) {
  // The image moves to a subfolder no log line names, and the constructor's copy is erased.
  p.files.files.erase(Fold("C:\\LUMO\\PAVORMV.EXE"));
  p.system.module = "C:\\LUMO\\TOOLS\\PAVORMV.EXE";
  p.files.put(p.system.module, "MZ");
  p.files.running.insert(Fold(p.system.module));
  Installed("md C:\\LUMO\\BIN\r\ncopy C:\\LUMO\\BIN\\A.DLL\r\n");
  // It is still removed, and its TOOLS folder with it.
  EXPECT_EQ(Run(), uninstall::kExitRemoved);
  EXPECT_EQ(LeftInDestination(), std::vector<std::string>{});
  EXPECT_TRUE(Has("removed C:\\LUMO\\TOOLS\\PAVORMV.EXE"));
}

TEST_F(UninstallRun, AnUninstallerThatCannotMoveIsDeletedAtTheNextStart) {
  Installed(kFullLog);
  // as on Windows 98: a running program is neither deleted nor renamed
  p.files.inUse.insert(Fold("C:\\LUMO\\PAVORMV.EXE"));
  // An image that can be neither deleted nor renamed is queued at its own name for deletion at
  // restart; the run reports complete although the destination folder stays, not-empty.
  EXPECT_EQ(Run(), uninstall::kExitRemoved);
  EXPECT_TRUE(Has("kept C:\\LUMO\\PAVORMV.EXE at-restart"));
  EXPECT_EQ(p.files.atRestart, std::vector<std::string>{"C:\\LUMO\\PAVORMV.EXE"});
  EXPECT_FALSE(p.files.has(kLog));
  EXPECT_TRUE(Has("kept C:\\LUMO not-empty"));
}

TEST_F(UninstallRun, SpeaksFrenchOnAFrenchSystem) {
  const struct {
    std::uint16_t lang;
    const char* confirm;
  } cases[] = {{1036, "box 1301 YES #2301"}, {3084, "box 1301 YES #1301"}, {1033, "box 1301 YES #1301"}};
  for (const auto& c : cases) {
    // Each pass rebuilds the installation the previous run removed.
    Installed(kFullLog);
    p.system.langId = c.lang;
    // Installed wrote the image's content as "data"; this puts "MZ" back.
    p.files.put("C:\\LUMO\\PAVORMV.EXE", "MZ");
    Run();
    EXPECT_EQ(Lines("box 1301"), std::vector<std::string>{c.confirm}) << c.lang;
  }
}

TEST_F(UninstallRun, ALogTheRecordDoesNotNameIsRefused) {
  Installed(kFullLog);
  auto before = p.files.files;
  const struct {
    const char* what;
    const char* recorded;  // nullptr: a record without a log
  } cases[] = {
      {"a log of another installation", "D:\\PAVO\\uninst.ins"},
      {"a record that names no log", nullptr},
  };
  for (const auto& c : cases) {
    // The record key is erased before each case so the two records do not mix.
    p.registry.keys.erase(Fold(kRecordKey));
    if (c.recorded) {
      p.registry.setString(kRecordKey, core::kRecordUninstallLog, c.recorded);
    } else {
      // A record holding only a path entry names no log.
      p.registry.setString(kRecordKey, core::kRecordPathEntry, "C:\\LUMO\\Bin");
    }
    // A log the record does not name is a bad start: exit 1, box 1308, no file changed.
    EXPECT_EQ(Run(), uninstall::kExitBadStart) << c.what;
    EXPECT_EQ(Lines("box "), std::vector<std::string>{"box 1308 OK #1308"}) << c.what;
    auto after = p.files.files;
    after.erase(Fold(kRunLog));
    EXPECT_EQ(after, before) << c.what;
  }
  // The same log written with its short name is the one recorded.
  p.registry.setString(kRecordKey, core::kRecordUninstallLog, "C:\\LUMO~1\\UNINST.INS");
  // The fake resolves short names through shortNames: the recorded short form maps to itself and
  // kLog maps to it, so the two compare equal.
  p.files.shortNames[Fold("C:\\LUMO~1\\UNINST.INS")] = "C:\\LUMO~1\\UNINST.INS";
  // An empty file at the short form, since the fake treats a short name as a file of its own.
  p.files.put("C:\\LUMO~1\\UNINST.INS", "");
  p.files.shortNames[Fold(kLog)] = "C:\\LUMO~1\\UNINST.INS";
  // The run then completes and removes the log at its long name.
  EXPECT_EQ(Run(), uninstall::kExitRemoved);
  EXPECT_FALSE(p.files.has(kLog));
}

// On Windows NT the setup adds its Bin folder to Path only when it is not
// there yet, and the record says whether it did.
TEST(UninstallRecord, ThePathEntryGoesOnlyWhenTheSetupAddedIt) {
  const struct {
    const char* what;
    bool record;
    const char* pathEntry;  // nullptr: not recorded
    const char* before;
    const char* after;
    const char* line;
  } cases[] = {
      {"added by the setup", true, "C:\\LUMO\\Bin", "C:\\WINNT;C:\\LUMO\\Bin;", "C:\\WINNT;",
       "removed PATH C:\\LUMO\\Bin"},
      {"the user's before the setup", true, nullptr, "C:\\LUMO\\Bin;C:\\WINNT", "C:\\LUMO\\Bin;C:\\WINNT",
       nullptr},
      {"a record naming a folder outside", true, "C:\\WINNT", "C:\\WINNT;C:\\LUMO\\Bin;",
       "C:\\WINNT;C:\\LUMO\\Bin;", "kept PATH C:\\WINNT outside"},
      {"an installation older than the record", false, nullptr, "C:\\WINNT;C:\\LUMO\\Bin;", "C:\\WINNT;",
       "removed PATH C:\\LUMO\\Bin"},
  };
  for (const auto& c : cases) {
    Machine m;
    m.Installed(kFullLog);
    m.PathValue(c.before, plat::kRegExpandSz);
    // Without record the run sees no record key at all; with it, the log value is written again
    // beside the path entry.
    if (c.record) m.Record("", core::kRecordUninstallLog, kLog);
    if (c.pathEntry) m.Record("", core::kRecordPathEntry, c.pathEntry);

    EXPECT_EQ(m.Run(), uninstall::kExitRemoved) << c.what;

    // Path ends as expected and keeps its expandable type in every case.
    EXPECT_EQ(m.p.registry.getString(kEnvironmentKey, "Path"), c.after) << c.what;
    EXPECT_EQ(m.p.registry.typeOf(kEnvironmentKey, "Path"), plat::kRegExpandSz) << c.what;
    // At most one PATH line, and none when the entry was the user's.
    EXPECT_EQ(m.Lines("removed PATH").size() + m.Lines("kept PATH").size(), c.line ? 1u : 0u) << c.what;
    if (c.line) {
      EXPECT_TRUE(m.Has(c.line)) << c.what;
    }
  }
}

// The build environment on Windows NT: the variables and the Path element
// go while they still point into this installation; one that a later
// installation elsewhere set again is that installation's.
TEST(UninstallRecord, TheBuildVariablesGoWhileTheyPointIntoTheInstallation) {
  const char* const kPathVar = "C816_PATH";
  const char* const kRootVar = "C816_ROOT";
  // Values are compared without regard to case or slash direction, and a value with another folder
  // after the installation's still counts as pointing in.
  const struct {
    const char* what;
    const char* pathNow;  // nullptr: gone
    const char* rootNow;
    const char* pathAfter;
    bool pathVarStays, rootVarStays;
  } cases[] = {
      {"both point in", "C:\\LUMO\\coolrcts\\win32\\bin", "C:/LUMO/coolrcts", "C:\\WINNT;", false, false},
      {"a kept Tcl folder after the installation's", "C:\\LUMO\\coolrcts\\win32\\bin;C:\\TCL\\bin",
       "c:/lumo/COOLRCTS", "C:\\WINNT;", false, false},
      {"set again by an installation elsewhere", "D:\\XE\\coolrcts\\win32\\bin", "C:/LUMO/coolrcts",
       "%C816_PATH%;C:\\WINNT;", true, false},
      {"taken away by the user already", nullptr, "D:/XE/coolrcts", "C:\\WINNT;", false, true},
  };
  for (const auto& c : cases) {
    Machine m;
    m.Installed(kFullLog);
    // Path holds %C816_PATH% as an element, written literally.
    m.PathValue("%C816_PATH%;C:\\WINNT;", plat::kRegExpandSz);
    // The record holds what the setup set: both variables and the Path element.
    m.Record(core::kRecordEnvironmentKey, kPathVar, "C:\\LUMO\\coolrcts\\win32\\bin");
    m.Record(core::kRecordEnvironmentKey, kRootVar, "C:/LUMO/coolrcts");
    m.Record(core::kRecordEnvironmentKey, core::kRecordPathElement, "%C816_PATH%");
    // A null pathNow leaves the variable absent, as if the user had taken it out.
    if (c.pathNow) m.p.registry.setString(kEnvironmentKey, kPathVar, c.pathNow);
    m.p.registry.setString(kEnvironmentKey, kRootVar, c.rootNow);
    m.p.registry.setString(kEnvironmentKey, "OTHER_VAR", "C:\\LUMO\\mine");  // not the setup's

    EXPECT_EQ(m.Run(), uninstall::kExitRemoved) << c.what;

    // The element goes with a variable that still points in; where that variable now points
    // elsewhere, both stay.
    EXPECT_EQ(m.p.registry.getString(kEnvironmentKey, "Path"), c.pathAfter) << c.what;
    EXPECT_EQ(m.p.registry.typeOf(kEnvironmentKey, "Path"), plat::kRegExpandSz) << c.what;
    EXPECT_EQ(m.p.registry.hasValue(kEnvironmentKey, kPathVar), c.pathVarStays) << c.what;
    EXPECT_EQ(m.p.registry.hasValue(kEnvironmentKey, kRootVar), c.rootVarStays) << c.what;
    EXPECT_EQ(m.p.registry.getString(kEnvironmentKey, "OTHER_VAR"), "C:\\LUMO\\mine") << c.what;
    EXPECT_GE(m.p.system.environmentBroadcasts, 1) << c.what;
    // The record key goes in every case.
    EXPECT_FALSE(m.p.registry.hasKey(kRecordKey)) << c.what;
  }
}

// An environment the user may only read: the PATH entry and the variables
// stay, each line with what the registry answered.
TEST(UninstallRecord, AnEnvironmentThatCannotBeChangedKeepsItsEntriesWithTheCause) {
  Machine m;
  m.Installed(kFullLog);
  m.PathValue("C:\\WINNT;C:\\LUMO\\Bin;", plat::kRegExpandSz);
  m.Record("", core::kRecordUninstallLog, kLog);
  m.Record("", core::kRecordPathEntry, "C:\\LUMO\\Bin");
  m.Record(core::kRecordEnvironmentKey, "c816_root", "C:/LUMO/coolrcts");  // as the fake lists names
  m.p.registry.setString(kEnvironmentKey, "c816_root", "C:/LUMO/coolrcts");
  // readOnlyKeys makes every write to the environment key fail with error 5.
  m.p.registry.readOnlyKeys.insert(Fold(kEnvironmentKey));

  // Entries that cannot be changed make the run incomplete.
  EXPECT_EQ(m.Run(), uninstall::kExitIncomplete);

  // Path and the variable are unchanged, and each kept line carries the registry's error.
  EXPECT_EQ(m.p.registry.getString(kEnvironmentKey, "Path"), "C:\\WINNT;C:\\LUMO\\Bin;");
  EXPECT_EQ(m.p.registry.getString(kEnvironmentKey, "c816_root"), "C:/LUMO/coolrcts");
  EXPECT_TRUE(m.Has("kept PATH C:\\LUMO\\Bin access-denied (error 5: System error 5)"));
  EXPECT_TRUE(m.Has("kept variable c816_root access-denied (error 5: System error 5)"));
}

// Windows 95 and 98: the lines the setup appended to the boot drive's
// batch file go, each once (the last of its text); every other byte stays,
// and the file as it was is in the recorded backup.
TEST(UninstallRecord, TheBatchLinesTheSetupAppendedGoAndABackupIsKept) {
  // The record's batch lines as the setup wrote them, each compared with whole lines of the file.
  const std::vector<std::string> kAppended = {"SET C816_ROOT=C:\\LUMO\\coolrcts",
                                              "SET PATH=%C816_PATH%;%PATH%;"};
  // The second case has the PATH text twice and only the later copy goes; in the third a trailing
  // blank makes the ROOT line another text, so it stays. LF and CRLF files both work.
  const struct {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"appended at the end",
       "@ECHO OFF\r\nPATH C:\\DOS\r\nSET C816_ROOT=C:\\LUMO\\coolrcts\r\nSET PATH=%C816_PATH%;%PATH%;\r\n",
       "@ECHO OFF\r\nPATH C:\\DOS\r\n"},
      {"the user's own copy of a line stays, and lines the user added after",
       "SET PATH=%C816_PATH%;%PATH%;\nSET C816_ROOT=C:\\LUMO\\coolrcts\nSET PATH=%C816_PATH%;%PATH%;\nREM mine",
       "SET PATH=%C816_PATH%;%PATH%;\nREM mine"},
      {"one taken away by the user already",
       "@ECHO OFF\r\nSET PATH=%C816_PATH%;%PATH%;\r\nSET C816_ROOT=C:\\LUMO\\coolrcts \r\n",
       "@ECHO OFF\r\nSET C816_ROOT=C:\\LUMO\\coolrcts \r\n"},
  };
  for (const auto& c : cases) {
    Machine m;
    m.p.system.versionWord = 0xC0000A04;  // Windows 98
    m.Installed(kFullLog);
    m.p.files.put("C:\\AUTOEXEC.BAT", c.before);
    // The backup's old content is replaced by the batch file as it stood before the run.
    m.p.files.put("C:\\AUTOEXEC.BAK", "the setup's backup");
    m.Record(core::kRecordBatchLinesKey, core::kRecordBatchFile, "C:\\AUTOEXEC.BAT");
    m.Record(core::kRecordBatchLinesKey, core::kRecordBatchBackup, "C:\\AUTOEXEC.BAK");
    for (std::size_t i = 0; i < kAppended.size(); ++i)
      m.Record(core::kRecordBatchLinesKey, std::to_string(i + 1), kAppended[i]);

    EXPECT_EQ(m.Run(), uninstall::kExitRemoved) << c.what;

    EXPECT_EQ(m.p.files.get("C:\\AUTOEXEC.BAT"), c.after) << c.what;
    EXPECT_EQ(m.p.files.get("C:\\AUTOEXEC.BAK"), c.before) << c.what;
    // The PATH line is logged as removed in every case.
    EXPECT_TRUE(m.Has("removed C:\\AUTOEXEC.BAT: SET PATH=%C816_PATH%;%PATH%;")) << c.what;
  }
  // The setup found no batch file and made one: no backup is recorded, and
  // no other file is written.
  Machine m;
  // No backup value is recorded for this machine.
  m.Installed(kFullLog);
  m.p.files.put("C:\\AUTOEXEC.BAT", "SET C816_ROOT=C:\\LUMO\\coolrcts\r\nSET PATH=%C816_PATH%;%PATH%;\r\nREM mine\r\n");
  m.Record(core::kRecordBatchLinesKey, core::kRecordBatchFile, "C:\\AUTOEXEC.BAT");
  for (std::size_t i = 0; i < kAppended.size(); ++i)
    m.Record(core::kRecordBatchLinesKey, std::to_string(i + 1), kAppended[i]);
  auto before = m.p.files.files;
  EXPECT_EQ(m.Run(), uninstall::kExitRemoved);
  // Both appended lines go, and the user's line stays with its CRLF.
  EXPECT_EQ(m.p.files.get("C:\\AUTOEXEC.BAT"), "REM mine\r\n");
  // Any file not there before must be under TEMP or be the run log; keys are folded, hence the
  // lower-case prefixes.
  for (const auto& [path, content] : m.p.files.files)
    EXPECT_TRUE(before.count(path) || path.rfind("c:\\temp\\", 0) == 0 || path == Fold(kRunLog)) << path;
}

// A batch file the uninstaller cannot rewrite stays as it was, its line
// with what the system answered.
TEST(UninstallRecord, ABatchFileThatCannotBeRewrittenStaysWithTheCause) {
  const std::string before = "@ECHO OFF\r\nSET PATH=%C816_PATH%;%PATH%;\r\n";
  const struct {
    const char* what;
    // Sets up the cause on the fake's files before the run.
    std::function<void(fake::FakeFiles&)> arrange;
    const char* line;
  } cases[] = {
      {"read-only", [](fake::FakeFiles& f) { f.readOnly.insert(Fold("C:\\AUTOEXEC.BAT")); },
       "kept C:\\AUTOEXEC.BAT access-denied (error 5: System error 5)"},
      {"the disk full", [](fake::FakeFiles& f) { f.writeLimit = 4; },
       "kept C:\\AUTOEXEC.BAT access-denied (error 112: System error 112)"},
  };
  for (const auto& c : cases) {
    Machine m;
    m.p.system.versionWord = 0xC0000A04;  // Windows 98
    m.Installed(kFullLog);
    m.p.files.put("C:\\AUTOEXEC.BAT", before);
    m.Record(core::kRecordBatchLinesKey, core::kRecordBatchFile, "C:\\AUTOEXEC.BAT");
    m.Record(core::kRecordBatchLinesKey, core::kRecordBatchBackup, "C:\\AUTOEXEC.BAK");
    m.Record(core::kRecordBatchLinesKey, "1", "SET PATH=%C816_PATH%;%PATH%;");
    c.arrange(m.p.files);

    EXPECT_EQ(m.Run(), uninstall::kExitIncomplete) << c.what;

    // Even after a failed write the file holds its earlier bytes, so the rewrite never leaves it
    // cut short.
    EXPECT_EQ(m.p.files.get("C:\\AUTOEXEC.BAT"), before) << c.what;
    EXPECT_TRUE(m.Has(c.line)) << c.what;
  }
}

// Anything that cannot be read from the log may name a file that is still
// there: the run is never complete, and what it takes to run it again stays.
TEST_F(UninstallRun, ALineItCannotReadMakesTheRunIncomplete) {
  Installed(std::string(kFullLog) + "copy C:\\LUMO\\BIN\\A\x1A.DLL\r\n" +
            "copy C:\\LUMO\\" + std::string(1100, 'L') + "\r\n" + "delete C:\\LUMO\\BIN\r\n" +
            std::string("copy C:\\LUMO\\N\0L.DLL\r\n", 22) + "copy C:\\LUMO\\HELP\\late.txt\r\n");
  Registered();
  Record("", core::kRecordUninstallLog, kLog);
  // These templates put the log path and a line number into the summary box.
  p.system.strings[1304] = "%s";
  p.system.strings[1310] = "%s, line %lu";

  EXPECT_EQ(Run(), uninstall::kExitIncomplete);

  const std::vector<std::string> ignored = {"ignored 11 bad-byte", "ignored 12 too-long",
                                            "ignored 13 unknown-verb", "ignored 14 bad-byte"};
  // Each unreadable line is logged with its number and reason.
  EXPECT_EQ(Lines("ignored "), ignored);
  // lines after a 0x1A byte are read all the same
  EXPECT_TRUE(Has("removed C:\\LUMO\\HELP\\late.txt"));
  EXPECT_FALSE(p.files.has("C:\\LUMO\\license.txt"));
  // The same things stay as for a file in use, plus the record key.
  EXPECT_TRUE(p.files.has(kLog));
  EXPECT_TRUE(p.files.has("C:\\LUMO\\PAVORMV.EXE"));
  EXPECT_TRUE(p.registry.hasKey(kUninstallKey));
  EXPECT_TRUE(p.registry.hasKey(kRecordKey));
  EXPECT_TRUE(p.files.has(std::string(kCommonGroup) + "\\Pavo Uninstall.lnk"));
  auto box = Lines("box 1304 ");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_NE(box[0].find("C:\\LUMO\\uninst.ins, line 12"), std::string::npos) << box[0];
  EXPECT_EQ(Lines("exit"), std::vector<std::string>{"exit 2"});
}

// A link inside the installation (a junction, a symbolic link, a mount
// point) leads wherever its maker chose; a log line through it, or naming a
// link to a file elsewhere, is refused, and so is the link itself.
TEST_F(UninstallRun, NeverDeletesThroughALink) {
  Installed(std::string(kFullLog) +
            "md C:\\LUMO\\J\r\n"
            "copy C:\\LUMO\\J\\victim.txt\r\n"
            "copy C:\\LUMO\\BIN\\flink.txt\r\n"
            "md C:\\LUMO\\EXAMPLES\\K\\SUB\r\n");
  // Installed's entries at J, K\SUB and flink.txt are erased so links stand in their place.
  p.files.dirs.erase(Fold("C:\\LUMO\\J"));
  p.files.files.erase(Fold("C:\\LUMO\\J\\victim.txt"));
  p.files.files.erase(Fold("C:\\LUMO\\BIN\\flink.txt"));
  p.files.dirs.erase(Fold("C:\\LUMO\\EXAMPLES\\K\\SUB"));
  p.files.put("C:\\OUTSIDE\\victim.txt", "keep");
  // The outside folder holds names the run looks for as scratch files and a SUB folder, so
  // anything followed through a link would reach them.
  p.files.put("C:\\OUTSIDE\\VER1.TMP", "keep");
  p.files.put("C:\\OUTSIDE\\tempdest.des", "keep");
  p.files.dirs.insert(Fold("C:\\OUTSIDE\\SUB"));
  p.files.put("C:\\WINDOWS\\system32\\file.txt", "keep");
  p.files.links[Fold("C:\\LUMO\\J")] = "C:\\OUTSIDE";
  p.files.links[Fold("C:\\LUMO\\EXAMPLES\\K")] = "C:\\OUTSIDE";
  p.files.links[Fold("C:\\LUMO\\BIN\\flink.txt")] = "C:\\WINDOWS\\system32\\file.txt";

  EXPECT_EQ(Run(), uninstall::kExitIncomplete);

  for (const char* f : {"C:\\OUTSIDE\\victim.txt", "C:\\OUTSIDE\\VER1.TMP", "C:\\OUTSIDE\\tempdest.des",
                        "C:\\WINDOWS\\system32\\file.txt"})
    EXPECT_TRUE(p.files.has(f)) << f;
  EXPECT_TRUE(p.files.exists("C:\\OUTSIDE\\SUB"));
  // Each path through or at a link is refused as unsafe-path; BIN and EXAMPLES stay not-empty
  // because the links in them are left.
  const std::vector<std::string> kept = {
      "kept C:\\LUMO\\J\\victim.txt unsafe-path",
      "kept C:\\LUMO\\BIN\\flink.txt unsafe-path",
      // the scratch files a stopped setup may leave are looked for there too
      "kept C:\\LUMO\\J\\tempdest.des unsafe-path",
      "kept C:\\LUMO\\EXAMPLES\\K\\tempdest.des unsafe-path",
      // the folders deepest first
      "kept C:\\LUMO\\EXAMPLES\\K\\SUB unsafe-path",
      "kept C:\\LUMO\\EXAMPLES\\K unsafe-path",
      "kept C:\\LUMO\\BIN not-empty",
      "kept C:\\LUMO\\EXAMPLES not-empty",
      "kept C:\\LUMO\\J unsafe-path",
      "kept C:\\LUMO not-empty",
  };
  EXPECT_EQ(Lines("kept "), kept);
  EXPECT_FALSE(p.files.has("C:\\LUMO\\license.txt"));
}

TEST_F(UninstallRun, TheRecordStaysUntilASecondRunFinishes) {
  Installed(std::string(kFullLog) + "copy C:\\WINDOWS\\system32\\PAVOCTL.DLL\r\n");
  Registered();
  RecordPlaced({"C:\\WINDOWS\\system32\\PAVOCTL.DLL"});
  // A placed Windows file held in use keeps the first run incomplete.
  p.files.inUse.insert(Fold("C:\\WINDOWS\\system32\\PAVOCTL.DLL"));

  EXPECT_EQ(Run(), uninstall::kExitIncomplete);
  EXPECT_TRUE(p.registry.hasKey(kRecordKey));
  // The record keeps its placed list for the second run.
  EXPECT_EQ(p.registry.getString(kRecordKey + "\\" + core::kRecordPlacedFilesKey, "1"),
            "C:\\WINDOWS\\system32\\PAVOCTL.DLL");

  p.files.inUse.clear();
  // The second run completes, deletes the record and the uninstall key, and logs the record key's
  // removal.
  EXPECT_EQ(Run(), uninstall::kExitRemoved);
  EXPECT_FALSE(p.files.has("C:\\WINDOWS\\system32\\PAVOCTL.DLL"));
  EXPECT_FALSE(p.registry.hasKey(kRecordKey));
  EXPECT_FALSE(p.registry.hasKey(kUninstallKey));
  EXPECT_TRUE(Has(std::string("removed ") + kRecordKey));
}

// The product's key above the record goes with it, unless it holds more.
TEST(UninstallRecord, TheKeyAboveTheRecordGoesWhenNothingElseIsInIt) {
  // The record key's parent.
  const std::string above = kRecordKey.substr(0, kRecordKey.rfind('\\'));
  for (bool other : {false, true}) {
    Machine m;
    m.Installed(kFullLog);
    m.Record("", core::kRecordUninstallLog, kLog);
    // operator[] creates the parent as an empty key in the fake.
    m.p.registry.keys[Fold(above)];
    // A sibling version key that keeps the parent.
    if (other) m.p.registry.setString(above + "\\7.0", core::kRecordUninstallLog, "D:\\P7\\uninst.ins");
    EXPECT_EQ(m.Run(), uninstall::kExitRemoved);
    EXPECT_FALSE(m.p.registry.hasKey(kRecordKey));
    // The parent goes only when the sibling is absent.
    EXPECT_EQ(m.p.registry.hasKey(above), other);
    EXPECT_EQ(m.p.registry.hasKey(above + "\\7.0"), other);
  }
}

}  // namespace

namespace {

using uninstall::LogEntry;
using uninstall::RemovalPath;

// The running uninstaller is removed last and moved aside, so the plan must
// know it however the log names it: as written, or by the short form of a
// long name. Other files, 8.3-named or not, are never taken for it.
TEST(RemovalPlan, KnowsTheRunningUninstallerUnderEveryNameItGoesBy) {
  fake::FakePlatform p;
  // Each long name gets its short form; the fake holds the short name as a separate file.
  p.files.shortNames[fake::Fold("C:\\LUMO\\Pavo Remover.exe")] = "C:\\LUMO\\PAVORE~1.EXE";
  p.files.shortNames[fake::Fold("C:\\LUMO\\Long Other Name.exe")] = "C:\\LUMO\\LONGOT~1.EXE";
  // The fake knows no aliases: a short name stands as a file of its own.
  for (const char* f : {"C:\\LUMO\\PAVORMV.EXE", "C:\\LUMO\\Pavo Remover.exe", "C:\\LUMO\\PAVORE~1.EXE",
                        "C:\\LUMO\\Long Other Name.exe", "C:\\LUMO\\BIN\\A51.EXE", "C:\\LUMO\\BIN\\PAVORMV.EXE"})
    p.files.put(f, "MZ");
  const struct {
    const char* running;
    const char* listed;
    bool own;
  } cases[] = {
      {"C:\\LUMO\\PAVORMV.EXE", "C:\\LUMO\\pavormv.exe", true},
      {"C:\\LUMO\\Pavo Remover.exe", "C:\\LUMO\\PAVORE~1.EXE", true},
      {"C:\\LUMO\\Pavo Remover.exe", "C:\\LUMO\\pavo remover.EXE", true},
      {"C:\\LUMO\\Pavo Remover.exe", "C:\\LUMO\\BIN\\A51.EXE", false},
      {"C:\\LUMO\\Pavo Remover.exe", "C:\\LUMO\\Long Other Name.exe", false},
      {"C:\\LUMO\\PAVORMV.EXE", "C:\\LUMO\\BIN\\PAVORMV.EXE", false},
  };
  for (const auto& c : cases) {
    // uninstall::Machine, not the test's class; only ownImage is set, from the running path.
    uninstall::Machine m;
    ASSERT_TRUE(RemovalPath::Parse(c.running, m.ownImage));
    RemovalPath logFile;
    ASSERT_TRUE(RemovalPath::Parse("C:\\LUMO\\uninst.ins", logFile));
    uninstall::UninstallLog log;
    log.entries.push_back({LogEntry::File, c.listed, 1});
    uninstall::Plan plan = uninstall::MakePlan(log, logFile, m);
    RemovalPath listed;
    ASSERT_TRUE(RemovalPath::Parse(c.listed, listed));
    // Membership is judged by key(), which ignores case, so "pavormv.exe" matches the running
    // image.
    bool own = std::any_of(plan.ownFiles.begin(), plan.ownFiles.end(),
                           [&](const RemovalPath& f) { return f.key() == listed.key(); });
    EXPECT_EQ(own, c.own) << c.running << " / " << c.listed;
  }
}

}  // namespace
