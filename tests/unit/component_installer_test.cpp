// Runs of the component engine against the fake platform: scripts, data
// files, prompts, corrupted and hostile media, full disks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/run_log.h"
#include "engine/component_installer.h"
#include "engine/uninstall_log.h"
#include "engine/finishing_files.h"
#include "engine_fixture.h"

using namespace enginetest;
using engine::InstallComponent;

namespace {

using ComponentTest = EngineTest;

TEST_F(ComponentTest, InstallsDirectoriesFilesAndLogsThem) {
  DataFile d;
  d.Add("UNUSED.TXT", "never read");
  long foo = d.Add("FOO.DL_", "0123456789");
  long readme = d.Add("readme.txt", "hello");
  Component("core",
            "; the core\r\n"
            "md bin\\new\r\n"
            "copy FOO.DL_ bin\\new P" + std::to_string(foo) + " L10 40\r\n"
            "COPY README.TXT bin\\new P" + std::to_string(readme) + " L5 250\r\n",
            d.bytes);
  p.files.put("C:\\LUMO\\tempfile.tmp", "stale");

  EXPECT_EQ(InstallComponent(session, "CORE"), 1);

  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\NEW\\FOO.DLL"), "0123456789");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\NEW\\README.TXT"), "hello");
  EXPECT_TRUE(p.files.dirs.count(fake::Fold("C:\\LUMO\\BIN")));
  EXPECT_FALSE(p.files.has("C:\\LUMO\\tempfile.tmp"));
  EXPECT_EQ(UninstallLog(),
            "md C:\\LUMO\\BIN\n"  // made on the way to BIN\NEW
            "md C:\\LUMO\\BIN\\NEW\n"
            "copy C:\\LUMO\\bin\\new\\FOO.DLL\n"
            "copy C:\\LUMO\\bin\\new\\README.TXT\n");
  ASSERT_EQ(p.progress.windows.size(), 1u);
  const auto& w = p.progress.windows[0];
  EXPECT_EQ(w.title, "Installing core");
  EXPECT_EQ(w.avi, "D:\\INSTALL.AVI");
  EXPECT_EQ(w.text, "Copying the file :\nC:\\LUMO\\BIN\\NEW\\README.TXT");
  EXPECT_EQ(w.percent, 100);  // 250 is shown as 100
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(p.files.openCount(), 0);
  EXPECT_EQ(session.State().installedBytes, 15u);  // what went in place, for the uninstall entry
}

// Each directory level the engine creates has its line before it exists; a
// level that was there gets none, the md line's own path always its one.
TEST_F(ComponentTest, EveryDirectoryMadeOnTheWayIsLogged) {
  const struct {
    const char* what;
    std::vector<std::string> existing;
    const char* md;
    const char* log;
    std::vector<std::string> made;
  } cases[] = {
      {"all new", {}, "md a\\b\\c",
       "md C:\\LUMO\\A\nmd C:\\LUMO\\A\\B\nmd C:\\LUMO\\A\\B\\C\n",
       {"C:\\LUMO\\A", "C:\\LUMO\\A\\B", "C:\\LUMO\\A\\B\\C"}},
      {"first level there", {"C:\\LUMO\\A"}, "md a\\b\\c",
       "md C:\\LUMO\\A\\B\nmd C:\\LUMO\\A\\B\\C\n", {"C:\\LUMO\\A\\B", "C:\\LUMO\\A\\B\\C"}},
      {"all there", {"C:\\LUMO\\A", "C:\\LUMO\\A\\B", "C:\\LUMO\\A\\B\\C"}, "md a\\b\\c",
       "md C:\\LUMO\\A\\B\\C\n", {}},
      {"trailing backslash", {}, "md a\\b\\",
       "md C:\\LUMO\\A\nmd C:\\LUMO\\A\\B\\\n", {"C:\\LUMO\\A", "C:\\LUMO\\A\\B"}},
  };
  for (const auto& c : cases) {
    Fresh();
    for (const std::string& dir : c.existing) p.files.dirs.insert(fake::Fold(dir));
    Component("dirs", std::string(c.md) + "\r\nmd a\r\n", "");
    EXPECT_EQ(InstallComponent(session, "dirs"), 1) << c.what;
    // the second line names A, which exists by then: its one line only
    EXPECT_EQ(UninstallLog(), std::string(c.log) + "md C:\\LUMO\\A\n") << c.what;
    for (const std::string& dir : c.made) EXPECT_TRUE(p.files.dirs.count(fake::Fold(dir))) << c.what << " " << dir;
  }
}

// What a run stopped at any instant leaves: every file and directory the
// engine brings into existence is named by the uninstall log at the moment
// it appears (the engine's scratch files aside), whatever the kind of entry.
TEST_F(ComponentTest, EveryPathIsInTheLogBeforeItExists) {
  DataFile d;
  std::string line;
  auto copy = [&](const std::string& stored, const std::string& rest) {
    line += "copy " + stored + " " + rest + " P" + std::to_string(d.Add(stored, "data")) + " L4\r\n";
  };
  line += "md a\\b\\c\r\nmd BIN\r\n";
  copy("FOO.DL_", "a\\b\\c");
  copy("LONGNA~1.HTM", "a N\"LongName.htm\"");
  copy("LONGFILENAME.TXT", "a\\b");
  copy("WIN.INI", "a WINDIR");
  Component("core", line, d.bytes);
  for (const char* doc : {"license.txt", "readme.txt", "HF.csv"}) p.files.put(std::string("D:\\") + doc, "doc");

  std::vector<std::string> unnamed;
  int seen = 0;
  p.files.onCreate = [&](const std::string& folded) {
    std::string name = folded.substr(folded.find_last_of('\\') + 1);
    if (name == "tempfile.tmp" || name == "tempdest.des" || name == "test.tmp" || name == "uninst.ins") return;
    ++seen;
    std::set<std::string> named;
    std::string log = UninstallLog();
    for (std::size_t at = 0, end; at < log.size(); at = end + 1) {
      end = log.find('\n', at);
      std::string l = log.substr(at, end - at);
      std::string path = l.substr(l.find(' ') + 1);
      while (!path.empty() && path.back() == '\\') path.pop_back();
      named.insert(fake::Fold(path));
    }
    if (!named.count(folded)) unnamed.push_back(folded);
  };
  EXPECT_EQ(InstallComponent(session, "core"), 1);
  engine::CopyReleaseDocuments();
  p.files.onCreate = nullptr;

  EXPECT_EQ(unnamed, std::vector<std::string>{});
  EXPECT_GE(seen, 12);  // A, B, C, BIN, five files and the renamed one, three documents
  EXPECT_TRUE(p.files.has("C:\\LUMO\\A\\LongName.HTM"));
  EXPECT_TRUE(p.files.has("C:\\LUMO\\BIN\\HF.csv"));
}

// An entry renamed to its target name at the end exists under its install
// name first, and stays so when the rename fails: both names are logged
// before the file is installed.
TEST_F(ComponentTest, ARenamedEntryIsLoggedUnderBothItsNames) {
  for (bool renameFails : {false, true}) {
    Fresh();
    DataFile d;
    long x = d.Add("LONGNA~1.HTM", "<html/>");
    Component("core", "md HTML\r\ncopy LONGNA~1.HTM HTML P" + std::to_string(x) + " L7 N\"LongName.htm\"\r\n",
              d.bytes);
    if (renameFails) p.files.inUse.insert(fake::Fold("C:\\LUMO\\HTML\\LONGNA_1.HTM"));
    EXPECT_EQ(InstallComponent(session, "core"), 1);
    EXPECT_EQ(UninstallLog(),
              "md C:\\LUMO\\HTML\n"
              "copy C:\\LUMO\\HTML\\LONGNA_1.HTM\n"
              "copy C:\\LUMO\\HTML\\LongName.HTM\n")
        << renameFails;
    EXPECT_EQ(p.files.has("C:\\LUMO\\HTML\\LONGNA_1.HTM"), renameFails);
    EXPECT_EQ(p.files.has("C:\\LUMO\\HTML\\LongName.HTM"), !renameFails);
  }
}

TEST_F(ComponentTest, WindowsAndSystemFilesAreLoggedWhereTheyWent) {
  DataFile d;
  long a = d.Add("WIN.INI", "w");
  long b = d.Add("SYS.DLL", "s");
  long sh = d.Add("SH.DLL", "h");
  Component("core",
            "copy WIN.INI bin P" + std::to_string(a) + " L1 WINDIR\r\n"
            "copy SYS.DLL bin P" + std::to_string(b) + " L1 WINSYS\r\n"
            "copy SH.DLL bin P" + std::to_string(sh) + " L1 WINSYS SHARED\r\n",
            d.bytes);
  EXPECT_EQ(InstallComponent(session, "core"), 1);
  const std::string win = p.system.windowsDir, sys = p.system.systemDir;
  EXPECT_EQ(p.files.get(win + "\\WIN.INI"), "w");
  EXPECT_EQ(p.files.get(sys + "\\SYS.DLL"), "s");
  // A shared library is counted, never removed by the log.
  EXPECT_EQ(UninstallLog(), "copy " + win + "\\WIN.INI\n" + "copy " + sys + "\\SYS.DLL\n");
}

TEST_F(ComponentTest, CommentsBlanksAndUnknownVerbsChangeNothing) {
  Component("empty", "; nothing\r\n\r\n   \t\r\nfutureverb a b c\r\n", "");
  p.files.put("C:\\LUMO\\tempfile.tmp", "stale");
  EXPECT_EQ(InstallComponent(session, "empty"), 1);
  EXPECT_FALSE(p.files.has("C:\\LUMO\\tempfile.tmp"));
  EXPECT_EQ(UninstallLog(), "");
}

TEST_F(ComponentTest, ProfileEntriesAndNumberedBlocks) {
  p.profile.set(p.system.windowsDir + "\\LUMO.ini", "Tools", "Old", "1");
  Component("sim",
            "regentry Old Tools\r\n"
            "regentrywithpath Path Tools bin\\x.dll\r\n"
            "simentry\r\nregentry Name x Foo\r\nendsimentry\r\n"
            "simentry\r\nregentry Name y Bar\r\nendemulentry\r\n"
            "emulentry\r\nregentrywithpath DllName z bin\\e.dll\r\nendemulentry\r\n"
            "regentry After Plain Yes\r\n",
            "");
  EXPECT_EQ(InstallComponent(session, "sim"), 1);
  EXPECT_EQ(Lumo("Tools", "Old"), "<none>");  // three fields: deleted
  EXPECT_EQ(Lumo("Tools", "Path"), "C:\\LUMO\\bin\\x.dll");
  EXPECT_EQ(Lumo("Simulator0", "Name"), "Foo");
  EXPECT_EQ(Lumo("Simulator1", "Name"), "Bar");
  EXPECT_EQ(Lumo("Emulator0", "DllName"), "C:\\LUMO\\bin\\e.dll");
  EXPECT_EQ(Lumo("x", "Name"), "<none>");
  EXPECT_EQ(Lumo("Plain", "After"), "Yes");
  // The shared counters moved for the writers that follow.
  EXPECT_EQ(core::Counters().simulators, 2);
  EXPECT_EQ(core::Counters().emulators, 1);
}

TEST_F(ComponentTest, CorruptedDataFilesAbandonTheComponent) {
  DataFile d;
  long ok = d.Add("OK.TXT", "fine");
  long other = d.Add("OTHER.TXT", "abc");
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"no P", "copy OK.TXT BIN L4"},
      {"signed P", "copy OK.TXT BIN P-" + std::to_string(ok) + " L4"},
      {"P beyond the file", "copy OK.TXT BIN P9999 L1"},
      {"content shorter than L", "copy OTHER.TXT BIN P" + std::to_string(other) + " L4"},
      {"wrong name header", "copy OK.TXT BIN P" + std::to_string(other) + " L3"},
      {"name header without its zero", "copy OK.TX BIN P" + std::to_string(ok) + " L3"},
      {"V16ONLY entries are checked too", "copy OK.TXT BIN V16ONLY L4"},
  };
  for (const auto& c : cases) {
    Fresh();
    Component("bad", "md BIN\r\n" + c.line + "\r\nregentry Never Reached 1\r\n", d.bytes);
    EXPECT_EQ(InstallComponent(session, "bad"), 0) << c.what;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1069"}) << c.what;
    EXPECT_EQ(Lumo("Reached", "Never"), "<none>") << c.what;
    EXPECT_EQ(UninstallLog(), "md C:\\LUMO\\BIN\n") << c.what;
    EXPECT_EQ(p.files.openCount(), 0) << c.what;
  }
}

TEST_F(ComponentTest, MediumPathsThatLeaveTheDestinationAreRefused) {
  DataFile d;
  long x = d.Add("X.TXT", "evil");
  std::string px = " P" + std::to_string(x) + " L4";
  const std::string cases[] = {
      "copy X.TXT ..\\..\\WINDOWS" + px,  "copy X.TXT C:\\WINDOWS" + px,
      "copy X.TXT \\WINDOWS" + px,        "copy X.TXT BIN" + px + " N\"..\\..\\x.txt\"",
      "md ..\\outside",                   "md D:\\x",
      "regentrywithpath Path Tools ..\\..\\x.dll",
  };
  for (const std::string& line : cases) {
    Fresh();
    Component("evil", line + "\r\n", d.bytes);
    auto before = p.files.files;
    auto dirsBefore = p.files.dirs;
    EXPECT_EQ(InstallComponent(session, "evil"), 0) << line;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1069"}) << line;
    EXPECT_EQ(p.files.files, before) << line;
    EXPECT_EQ(p.files.dirs, dirsBefore) << line;
    EXPECT_EQ(Lumo("Tools", "Path"), "<none>") << line;
  }
}

// A name Windows would read otherwise is not the file the uninstall log
// names: "FOO.TX." is created as FOO.TX, "NUL.TXT" is the null device. The
// setup refuses such a medium as corrupted before anything is written.
TEST_F(ComponentTest, NamesWindowsWouldReadOtherwiseAreRefused) {
  DataFile d;
  std::map<std::string, long> at;
  for (const char* n : {"FOO.TX.", "NUL.TXT", "COM1", "A*.TXT", "A?B.TXT", "A\x01.TXT",
                        "OK.TXT"})
    at[n] = d.Add(n, "data");
  auto copy = [&](const std::string& stored, const std::string& rest = " BIN") {
    return "copy " + stored + rest + " P" + std::to_string(at[stored]) + " L4";
  };
  const std::string cases[] = {
      copy("FOO.TX."),  copy("NUL.TXT"), copy("COM1"), copy("A*.TXT"), copy("A?B.TXT"),
      copy("A\x01.TXT"), copy("OK.TXT") + " N\"CON.TXT\"", copy("OK.TXT") + " N\"OK.TXT.\"",
      copy("OK.TXT") + " N\"OK*.TXT\"",   copy("OK.TXT", " BIN.\\SUB"), copy("OK.TXT", " AUX"),
      "md BIN.",        "md CON\\X",        "regentrywithpath Path Tools BIN\\LPT1.DLL",
  };
  for (const std::string& line : cases) {
    Fresh();
    Component("odd", line + "\r\n", d.bytes);
    auto before = p.files.files;
    auto dirsBefore = p.files.dirs;
    EXPECT_EQ(InstallComponent(session, "odd"), 0) << line;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1069"}) << line;
    EXPECT_EQ(p.files.files, before) << line;
    EXPECT_EQ(p.files.dirs, dirsBefore) << line;
    EXPECT_EQ(Lumo("Tools", "Path"), "<none>") << line;
  }
}

// The line of a file that could not be written ends with what the system
// answered: where the disk filled up, or why nothing could be made there.
TEST_F(ComponentTest, AFileThatCannotBeWrittenHasItsCauseInTheRunLog) {
  DataFile d;
  long big = d.Add("BIG.BIN", std::string(5000, 'x'));
  std::string script = "copy BIG.BIN BIN P" + std::to_string(big) + " L5000\r\n";
  const struct {
    const char* what;
    std::size_t writeLimit;
    bool fullOnlyAtFlush;
    bool unwritable;
    const char* line;
  } cases[] = {
      {"a write comes up short", 3000, false, false,
       "file C:\\LUMO\\BIN\\BIG.BIN disk-full (error 112: System error 112)"},
      {"the flush", 3000, true, false, "file C:\\LUMO\\BIN\\BIG.BIN disk-full (error 112: System error 112)"},
      {"nothing can be made", static_cast<std::size_t>(-1), false, true,
       "file C:\\LUMO\\BIN\\BIG.BIN disk-full (error 5: System error 5)"},
  };
  for (const auto& c : cases) {
    Fresh();
    core::OpenRunLog("C:\\run.log");
    Component("big", script, d.bytes);
    p.files.writeLimit = c.writeLimit;
    p.files.fullOnlyAtFlush = c.fullOnlyAtFlush;
    if (c.unwritable) p.files.unwritable.insert(fake::Fold("C:\\LUMO"));
    EXPECT_EQ(InstallComponent(session, "big"), 0) << c.what;
    core::CloseRunLog();
    EXPECT_NE(p.files.get("C:\\run.log").find(std::string(c.line) + "\r\n"), std::string::npos)
        << c.what << "\n" << p.files.get("C:\\run.log");
  }
}

// A file whose uninstall log line cannot be written is never placed, and
// its line says what the system answered for the log.
TEST_F(ComponentTest, AFileTheLogCannotNameHasTheLogsCauseInTheRunLog) {
  DataFile d;
  long a = d.Add("A.TXT", "aa");
  for (bool direct : {false, true}) {
    Fresh();
    core::OpenRunLog("C:\\run.log");
    p.version.model = true;
    p.version.modelAllowsDirect = direct;
    p.files.dirs.insert(fake::Fold("C:\\LUMO\\BIN"));
    Component("one", "copy A.TXT BIN P" + std::to_string(a) + " L2\r\n", d.bytes);
    // Another run's log, which this run may only read.
    engine::CloseUninstallLog();
    p.files.readOnly.insert(fake::Fold("C:\\LUMO\\uninst.ins"));
    EXPECT_EQ(InstallComponent(session, "one"), 0) << direct;
    core::CloseRunLog();
    EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\A.TXT")) << direct;
    EXPECT_NE(p.files.get("C:\\run.log").find("file C:\\LUMO\\BIN\\A.TXT not-logged (error 5: System error 5)\r\n"),
              std::string::npos)
        << direct << "\n" << p.files.get("C:\\run.log");
  }
}

TEST_F(ComponentTest, FullDiskAndUnwritableDestinationShow1070) {
  DataFile d;
  long big = d.Add("BIG.BIN", std::string(5000, 'x'));
  std::string script = "copy BIG.BIN BIN P" + std::to_string(big) + " L5000\r\n";
  Component("big", script, d.bytes);
  p.files.writeLimit = 3000;  // a short write in the second chunk
  EXPECT_EQ(InstallComponent(session, "big"), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1070"});

  // The same full disk seen only when the buffered file is flushed: the
  // cut file is never put in place.
  Fresh();
  Component("big", script, d.bytes);
  p.files.writeLimit = 3000;
  p.files.fullOnlyAtFlush = true;
  EXPECT_EQ(InstallComponent(session, "big"), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1070"});
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\BIG.BIN"));

  Fresh();
  Component("big", script, d.bytes);
  p.files.unwritable.insert(fake::Fold("C:\\LUMO"));
  EXPECT_EQ(InstallComponent(session, "big"), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1070"});

  // A full disk met by the version library abandons the component as well.
  Fresh();
  p.version.installResults = {0x0100};
  Component("big", "copy BIG.BIN BIN P" + std::to_string(big) + " L5000\r\nregentry A B C\r\n", d.bytes);
  EXPECT_EQ(InstallComponent(session, "big"), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1070"});
  EXPECT_EQ(Lumo("B", "A"), "<none>");
  EXPECT_EQ(session.State().installedBytes, 0u);  // nothing went in place
}

TEST_F(ComponentTest, V16OnlyIsSkippedAndLongLinesAreSplit) {
  DataFile d;
  long a = d.Add("A.TXT", "aa");
  std::string longValue(300, 'v');
  Component("mix",
            "copy A.TXT BIN V16ONLY P" + std::to_string(a) + " L2\r\n"
            "regentry Long Sec " + longValue + "\r\n",
            d.bytes);
  EXPECT_EQ(InstallComponent(session, "mix"), 1);
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\A.TXT"));
  EXPECT_TRUE(p.version.installCalls.empty());
  EXPECT_EQ(UninstallLog(), "");
  EXPECT_EQ(Lumo("Sec", "Long"), std::string(79, 'v'));
}

TEST_F(ComponentTest, SecondLayoutAndMissingDataFile) {
  // Script alone in the first layout, complete pair in the second.
  p.files.put("D:\\English\\two.INS", "regentry First Layout 1\r\n");
  p.files.put("D:\\English\\two\\two.INS", "regentry Second Layout 1\r\n");
  p.files.put("D:\\English\\two\\two.DAT", "");
  EXPECT_EQ(InstallComponent(session, "two"), 1);
  EXPECT_EQ(Lumo("Layout", "Second"), "1");
  EXPECT_EQ(Lumo("Layout", "First"), "<none>");

  // A tool release has no language directory.
  p.system.strings.clear();
  core::Ctx().Words[core::kEditionMask] = 1u << 3;  // RELEASE
  p.files.put("D:\\rel.INS", "regentry Release Layout 1\r\n");
  p.files.put("D:\\rel.DAT", "");
  EXPECT_EQ(InstallComponent(session, "rel"), 1);
  EXPECT_EQ(Lumo("Layout", "Release"), "1");
}

TEST_F(ComponentTest, MissingComponentAsksForAnotherLocation) {
  session.answer = "E:\\DISK2";
  Component("extra", "regentry Found Disk 2\r\n", "", "E:\\DISK2\\");
  EXPECT_EQ(InstallComponent(session, "EXTRA"), 1);
  EXPECT_EQ(session.prompts, std::vector<std::string>{"Please insert extra disk [D:\\]"});
  EXPECT_EQ(p.system.currentDrive, 'E');
  EXPECT_EQ(Lumo("Disk", "Found"), "2");

  // Cancel abandons and closes the window; the next call opens a new one.
  session.answer.clear();
  EXPECT_EQ(InstallComponent(session, "nowhere"), 0);
  EXPECT_EQ(session.Progress(), nullptr);
  EXPECT_EQ(p.progress.liveCount(), 0);
  Component("here", "", "");
  EXPECT_EQ(InstallComponent(session, "here"), 1);
  EXPECT_EQ(p.progress.windows.size(), 2u);
  EXPECT_EQ(p.progress.liveCount(), 1);
}

TEST_F(ComponentTest, UnattendedRunsCreateNoWindowAndCancelThePrompt) {
  core::Options().silent = true;
  EXPECT_EQ(InstallComponent(session, "missing"), 0);
  Component("here", "md BIN\r\n", "");
  EXPECT_EQ(InstallComponent(session, "here"), 1);
  EXPECT_TRUE(p.progress.windows.empty());
}

}  // namespace

namespace {

// The main window is painted afresh once a component; every tenth file
// only brings it and the progress window up to date, at most once in 40 ms,
// and the end of the component leaves the last status on the screen.
TEST_F(ComponentTest, LongComponentsBringTheScreenUpToDateEveryTenthFile) {
  DataFile d;
  std::string script = "md BIN\r\n";
  for (int i = 0; i < 35; ++i) {
    std::string name = "F" + std::to_string(i) + ".TXT";
    script += "copy " + name + " BIN P" + std::to_string(d.Add(name, "x")) + " L1 " + std::to_string(2 * i) + "\r\n";
  }
  struct Case {
    std::uint32_t msBetweenTenths;
    std::size_t updates;  // at files 10, 20 and 30 when they are far enough apart
  };
  for (const Case& c : {Case{1000, 3}, Case{40, 3}, Case{20, 2}, Case{0, 1}}) {
    SCOPED_TRACE(c.msBetweenTenths);
    Fresh();
    Component("long", script, d.bytes);
    p.ui.main = 0x77;
    p.system.clockStep = c.msBetweenTenths;
    EXPECT_EQ(InstallComponent(session, "long"), 1);
    EXPECT_EQ(p.ui.repaints, std::vector<plat::WindowId>{0x77});
    EXPECT_EQ(p.ui.updates, std::vector<plat::WindowId>(c.updates, 0x77));
    ASSERT_EQ(p.progress.windows.size(), 1u);
    EXPECT_EQ(p.progress.windows[0].repaints, static_cast<int>(c.updates) + 1);
    EXPECT_EQ(p.progress.windows[0].text, "Copying the file :\nC:\\LUMO\\BIN\\F34.TXT");
    EXPECT_EQ(p.progress.windows[0].percent, 68);
  }
}

}  // namespace

namespace {

// Entries that follow each other in the data file are read on without a
// seek (which would empty the read buffer); the first and one out of order
// are sought.
TEST_F(ComponentTest, EntriesInOrderAreReadWithoutSeeking) {
  DataFile d;
  long a = d.Add("A.TXT", "aaa"), b = d.Add("B.TXT", "bb"), c = d.Add("C.TXT", "c");
  Component("order",
            "md BIN\r\n"
            "copy A.TXT BIN P" + std::to_string(a) + " L3\r\n"
            "copy B.TXT BIN P" + std::to_string(b) + " L2\r\n"
            "copy C.TXT BIN P" + std::to_string(c) + " L1\r\n"
            "copy A.TXT BIN P" + std::to_string(a) + " L3\r\n",
            d.bytes);
  EXPECT_EQ(InstallComponent(session, "order"), 1);
  EXPECT_EQ(p.files.seeks, (std::vector<long>{a, a}));
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\A.TXT"), "aaa");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\B.TXT"), "bb");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\C.TXT"), "c");
}

}  // namespace

namespace {

// A line that does not reach the log whole stops the component before what
// it names exists, whichever way the file would have been placed; nothing
// is appended after a cut line.
TEST_F(ComponentTest, NothingIsMadeWhoseLogLineFailed) {
  const std::string mdLine = "md C:\\LUMO\\BIN\n";
  const std::string aLine = "copy C:\\LUMO\\BIN\\A.TXT\n";
  const struct {
    const char* what;
    std::size_t room;  // bytes the log still takes; npos: no log at all
    bool binMade, aPlaced;
  } cases[] = {
      {"the md line is cut", 4, false, false},
      {"the second copy line is cut", mdLine.size() + aLine.size() + 6, true, true},
      {"no log", std::string::npos, false, false},
  };
  for (const auto& c : cases) {
    for (bool direct : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (direct ? ", placed directly" : ", through the library"));
      Fresh();
      p.version.model = true;
      p.version.modelAllowsDirect = direct;
      DataFile d;
      long a = d.Add("A.TXT", "aa");
      long b = d.Add("B.TXT", "bb");
      Component("two",
                "md BIN\r\ncopy A.TXT BIN P" + std::to_string(a) + " L2\r\ncopy B.TXT BIN P" + std::to_string(b) +
                    " L2\r\ncopy C.TXT BIN P" + std::to_string(b) + " L2\r\n",
                d.bytes);
      if (c.room == std::string::npos)
        core::Ctx().UninstallLogPath.clear();
      else
        p.files.logRoom = c.room;
      EXPECT_EQ(InstallComponent(session, "two"), 0);
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1070"});
      EXPECT_EQ(p.files.dirs.count(fake::Fold("C:\\LUMO\\BIN")) != 0, c.binMade);
      EXPECT_EQ(p.files.has("C:\\LUMO\\BIN\\A.TXT"), c.aPlaced);
      EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\B.TXT"));
      EXPECT_FALSE(p.files.has("C:\\LUMO\\tempfile.tmp"));
      EXPECT_FALSE(p.files.has("C:\\LUMO\\tempdest.des"));
      if (c.room != std::string::npos) {
        EXPECT_EQ(UninstallLog().size(), c.room);
      }
      EXPECT_FALSE(engine::AppendUninstallLine("copy", "C:\\LUMO\\X"));
    }
  }
}

}  // namespace
