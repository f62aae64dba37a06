// The uninstaller's reading of the uninstall log: its lines in order, what
// is no entry, and the limit of a huge log.
#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"
#include "uninstall/log_reader.h"

using uninstall::LogEntry;

namespace {

// Lists accepted entries first and ignored lines after them, each group in file order, as "line
// verb path|" and "line ignored why|".
std::string Describe(const uninstall::UninstallLog& log) {
  std::string s;
  for (const LogEntry& e : log.entries)
    s += std::to_string(e.line) + (e.kind == LogEntry::File ? " copy " : " md ") + e.path + "|";
  for (const auto& i : log.ignored) s += std::to_string(i.line) + " ignored " + i.why + "|";
  return s;
}

// Every case overwrites the same fake file and reads it again. Line numbers count every physical
// line, including comment and blank ones, so an entry keeps its place in the file.
TEST(UninstallLog, ReadsDirectoriesAndFilesInOrderAndSkipsWhatIsNoEntry) {
  fake::FakePlatform p;
  // The first line is longer than the reader takes. The second "copy" buried in it must not come
  // back as a line of its own.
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
    // After each read, no handle on the fake file may still be counted as open.
    EXPECT_EQ(p.files.openCount(), 0) << c.what;
  }
  uninstall::UninstallLog log;
  // A missing log makes the read fail rather than yield an empty log.
  EXPECT_FALSE(uninstall::ReadUninstallLog("C:\\LUMO\\missing.ins", log));
}

// 100005 lines against a limit of 100000: the reader keeps the first 100000 entries. It records
// one "too-many-lines" ignore, not one per extra line.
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

}  // namespace
