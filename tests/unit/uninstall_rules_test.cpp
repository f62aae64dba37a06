// The uninstaller's reading rules: the lines of the uninstall log, the paths
// it will follow, and the PATH entry it takes out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "uninstall/log_reader.h"
#include "uninstall/removal_paths.h"
#include "uninstall/uninstaller.h"
#include "uninstall/windows_entries.h"

using uninstall::LogEntry;
using uninstall::RemovalPath;

namespace {

std::string Describe(const uninstall::UninstallLog& log) {
  std::string s;
  for (const LogEntry& e : log.entries)
    s += std::to_string(e.line) + (e.kind == LogEntry::File ? " copy " : " md ") + e.path + "|";
  for (const auto& i : log.ignored) s += std::to_string(i.line) + " ignored " + i.why + "|";
  return s;
}

TEST(UninstallLog, ReadsDirectoriesAndFilesInOrderAndSkipsWhatIsNoEntry) {
  fake::FakePlatform p;
  const std::string longLine = "copy C:\\LUMO\\" + std::string(1500, 'A') + "copy C:\\WINDOWS\\WIN.INI\n";
  const struct {
    const char* what;
    std::string text;
    const char* entries;
  } cases[] = {
      {"the setup's own log, French header in code page 1252",
       ";Le programme de d\xE9sinstallation utilise le ce fichier\r\nmd C:\\LUMO\\BIN\r\n"
       "copy C:\\LUMO\\BIN\\Lumo.exe\r\n",
       "2 md C:\\LUMO\\BIN|3 copy C:\\LUMO\\BIN\\Lumo.exe|"},
      {"a service pack's appended lines, the same file twice",
       ";h\nmd C:\\LUMO\\DOC\ncopy C:\\LUMO\\DOC\\A.TXT\n;h again\ncopy C:\\LUMO\\DOC\\A.TXT\n",
       "2 md C:\\LUMO\\DOC|3 copy C:\\LUMO\\DOC\\A.TXT|5 copy C:\\LUMO\\DOC\\A.TXT|"},
      {"paths with blanks, verbs in any case, tabs and blank lines",
       "\n  COPY\tC:\\Program Files\\LUMO\\read me.txt  \r\n\r\nMd C:\\Program Files\\LUMO\n",
       "2 copy C:\\Program Files\\LUMO\\read me.txt|4 md C:\\Program Files\\LUMO|"},
      {"other verbs, and verbs without a path",
       "del C:\\LUMO\\X\ncopy\nmd   \ncopy C:\\LUMO\\Y\n",
       "4 copy C:\\LUMO\\Y|1 ignored unknown-verb|2 ignored no-path|3 ignored no-path|"},
      {"a zero byte makes the line one it cannot read",
       std::string("copy C:\\LUMO\\A.TXT") + '\0' + " C:\\WINDOWS\\WIN.INI\ncopy C:\\LUMO\\B\n",
       "2 copy C:\\LUMO\\B|1 ignored bad-byte|"},
      {"so does the end-of-file mark of text files, and the reading goes on past it",
       "copy C:\\LUMO\\A\x1A\r\ncopy C:\\LUMO\\B\r\n\x1A", "2 copy C:\\LUMO\\B|1 ignored bad-byte|3 ignored bad-byte|"},
      {"an over-long line is dropped whole: its tail is never a line",
       longLine + "copy C:\\LUMO\\AFTER\n", "2 copy C:\\LUMO\\AFTER|1 ignored too-long|"},
      {"a last line without its line feed", "md C:\\LUMO\ncopy C:\\LUMO\\Z", "1 md C:\\LUMO|2 copy C:\\LUMO\\Z|"},
  };
  for (const auto& c : cases) {
    p.files.put("C:\\LUMO\\uninst.ins", c.text);
    uninstall::UninstallLog log;
    ASSERT_TRUE(uninstall::ReadUninstallLog("C:\\LUMO\\uninst.ins", log)) << c.what;
    EXPECT_EQ(Describe(log), c.entries) << c.what;
    EXPECT_EQ(p.files.openCount(), 0) << c.what;
  }
  uninstall::UninstallLog log;
  EXPECT_FALSE(uninstall::ReadUninstallLog("C:\\LUMO\\missing.ins", log));
}

TEST(UninstallLog, StopsReadingAHugeLog) {
  fake::FakePlatform p;
  std::string text;
  for (int i = 0; i < 100005; ++i) text += "md C:\\LUMO\\D\n";
  p.files.put("C:\\LUMO\\uninst.ins", text);
  uninstall::UninstallLog log;
  ASSERT_TRUE(uninstall::ReadUninstallLog("C:\\LUMO\\uninst.ins", log));
  EXPECT_EQ(log.entries.size(), 100000u);
  ASSERT_EQ(log.ignored.size(), 1u);
  EXPECT_STREQ(log.ignored[0].why, "too-many-lines");
}

TEST(RemovalPaths, FollowsOnlyWhatWindowsResolvesAsWritten) {
  const struct {
    std::string text;
    const char* resolved;  // nullptr: refused
  } cases[] = {
      {"C:\\LUMO\\BIN\\Lumo.exe", "C:\\LUMO\\BIN\\Lumo.exe"},
      {"c:/lumo/bin", "c:\\lumo\\bin"},
      {"C:\\LUMO\\.\\BIN\\\\X.DLL", "C:\\LUMO\\BIN\\X.DLL"},  // "." and doubled separators
      {"C:\\LUMO\\BIN.\\X.DLL ", "C:\\LUMO\\BIN\\X.DLL"},     // Windows drops trailing dots and blanks
      {"C:\\", "C:\\"},
      {"\\\\SERVER\\SHARE\\LUMO", "\\\\SERVER\\SHARE\\LUMO"},
      {"C:\\LUMO\\..\\WINDOWS\\WIN.INI", nullptr},
      {"C:\\LUMO\\BIN\\..", nullptr},
      {"C:\\LUMO\\...\\X", nullptr},
      {"C:\\LUMO\\.. \\X", nullptr},
      {"C:\\LUMO/../WINDOWS", nullptr},
      {"LUMO\\BIN", nullptr},
      {"\\LUMO\\BIN", nullptr},
      {"C:LUMO", nullptr},
      {"C:", nullptr},
      {"1:\\LUMO", nullptr},
      {"C:\\LUMO\\A.TXT:stream", nullptr},
      {"C:\\LUMO\\A*.TXT", nullptr},
      {"C:\\LUMO\\A\x01.TXT", nullptr},
      {"C:\\LUMO\\NUL", nullptr},
      {"C:\\LUMO\\com1.txt", nullptr},
      {"C:\\LUMO\\LPT9", nullptr},
      {"\\\\?\\C:\\LUMO", nullptr},
      {"\\\\.\\C:", nullptr},
      {"\\\\SERVER", nullptr},
      {"\\\\SERVER\\\\X", nullptr},
      {"C:\\" + std::string(257, 'A'), nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    RemovalPath p;
    bool ok = RemovalPath::Parse(c.text, p);
    EXPECT_EQ(ok, c.resolved != nullptr) << c.text;
    if (ok && c.resolved) {
      EXPECT_EQ(p.text(), c.resolved) << c.text;
    }
    if (!ok) {
      EXPECT_TRUE(p.empty()) << c.text;
    }
  }
}

TEST(RemovalPaths, ComparesByNamesWithoutRegardToCase) {
  RemovalPath dest, inside, twin, sibling, other, upper;
  ASSERT_TRUE(RemovalPath::Parse("C:\\LUMO", dest));
  ASSERT_TRUE(RemovalPath::Parse("c:\\lumo\\bin\\x.dll", inside));
  ASSERT_TRUE(RemovalPath::Parse("C:\\LUMO2\\X.DLL", sibling));
  ASSERT_TRUE(RemovalPath::Parse("D:\\LUMO\\X.DLL", other));
  ASSERT_TRUE(RemovalPath::Parse("C:\\Lumo\\", twin));
  EXPECT_TRUE(inside.within(dest));
  EXPECT_TRUE(twin.within(dest));
  EXPECT_TRUE(twin == dest);
  EXPECT_FALSE(sibling.within(dest));  // a name that only starts like it
  EXPECT_FALSE(other.within(dest));
  EXPECT_FALSE(other.sameRoot(dest));
  EXPECT_FALSE(dest.within(inside));
  EXPECT_EQ(inside.parent().parent().key(), dest.key());
}

TEST(PathVariable, TakesOutTheLastWholeEntryAndOneSeparator) {
  const struct {
    const char* value;
    const char* after;  // nullptr: no entry is the directory
  } cases[] = {
      {"C:\\WINNT;C:\\WINNT\\system32;C:\\PAVO\\Bin;", "C:\\WINNT;C:\\WINNT\\system32;"},
      {"C:\\WINNT;C:\\PAVO\\Bin", "C:\\WINNT"},
      {"C:\\PAVO\\Bin;", ""},
      {"C:\\PAVO\\Bin", ""},
      {"c:\\pavo\\BIN\\;C:\\WINNT", "C:\\WINNT"},            // another case, one trailing backslash
      {"C:\\A;C:\\PAVO\\Bin;C:\\B;C:\\PAVO\\Bin;", "C:\\A;C:\\PAVO\\Bin;C:\\B;"},  // only the last
      {"C:\\A;;C:\\PAVO\\Bin;;C:\\B", "C:\\A;;;C:\\B"},      // other bytes stay as they were
      {"C:\\PAVO\\Bin2;C:\\PAVO\\Bin\\old;", nullptr},       // entries that only start like it
      {"C:\\PAVO\\Bin\\\\;", nullptr},                       // two backslashes are another entry
      {" C:\\PAVO\\Bin;", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string out = "untouched";
    bool removed = uninstall::RemovePathEntry(c.value, "C:\\PAVO\\Bin", out);
    EXPECT_EQ(removed, c.after != nullptr) << c.value;
    EXPECT_EQ(out, c.after ? c.after : "untouched") << c.value;
  }
}

// The uninstaller resolves the path it is given through the platform, and
// the fake must answer as GetFullPathName does (these are Wine 8's answers,
// with the current folder C:\windows\system32).
TEST(FakePlatform, ResolvesFullPathsAsWindowsDoes) {
  fake::FakePlatform p;
  p.system.currentDir = "C:\\windows\\system32";
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\LUMO\\..\\uninst.ins", "C:\\uninst.ins"},
      {"C:\\LUMO\\.\\A\\..\\..\\..\\x", "C:\\x"},  // never above the root
      {"C:/LUMO/x", "C:\\LUMO\\x"},
      {"\\x\\y", "C:\\x\\y"},                      // the current drive's root
      {"C:x", "C:\\windows\\system32\\x"},         // the current folder of that drive
      {"D:x", "D:\\x"},                            // another drive: its root
      {"C:..\\x", "C:\\windows\\x"},
      {"x\\y", "C:\\windows\\system32\\x\\y"},
      {"..", "C:\\windows"},
      {".\\a", "C:\\windows\\system32\\a"},
      {"C:", "C:\\windows\\system32\\"},
      {"C:\\LUMO\\BIN.\\X. ", "C:\\LUMO\\BIN\\X"},  // trailing dots go, and blanks at the end
      {"C:\\LUMO\\BIN. \\X..", "C:\\LUMO\\BIN. \\X"},
      {"\\\\srv\\share\\..\\..\\a", "\\\\srv\\share\\a"},  // never above the share
      {"C:\\LUMO\\", "C:\\LUMO\\"},
      {"C:\\LUMO\\\\\\x", "C:\\LUMO\\x"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(p.system.fullPathName(c.in, out)) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace

namespace {

// The running uninstaller is removed last and moved aside, so the plan must
// know it however the log names it: as written, or by the short form of a
// long name. Other files, 8.3-named or not, are never taken for it.
TEST(RemovalPlan, KnowsTheRunningUninstallerUnderEveryNameItGoesBy) {
  fake::FakePlatform p;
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
    uninstall::Machine m;
    ASSERT_TRUE(RemovalPath::Parse(c.running, m.ownImage));
    RemovalPath logFile;
    ASSERT_TRUE(RemovalPath::Parse("C:\\LUMO\\uninst.ins", logFile));
    uninstall::UninstallLog log;
    log.entries.push_back({LogEntry::File, c.listed, 1});
    uninstall::Plan plan = uninstall::MakePlan(log, logFile, m);
    RemovalPath listed;
    ASSERT_TRUE(RemovalPath::Parse(c.listed, listed));
    bool own = std::any_of(plan.ownFiles.begin(), plan.ownFiles.end(),
                           [&](const RemovalPath& f) { return f.key() == listed.key(); });
    EXPECT_EQ(own, c.own) << c.running << " / " << c.listed;
  }
}

}  // namespace
