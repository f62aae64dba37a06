// The uninstall log: its start for a full edition and for the packages that
// extend it, kept open for the run, the destination it needs, and the
// machine's record that belongs to it.
#include <gtest/gtest.h>

#include "core/log_events.h"
#include "core/machine_record.h"
#include "core/run_log.h"
#include "engine/uninstall_log.h"
#include "engine_fixture.h"

using namespace enginetest;

namespace {

class UninstallLogTest : public EngineTest {
 protected:
  void Edition(std::uint32_t mask) { core::Ctx().Words[core::kEditionMask] = mask; }
};

TEST_F(UninstallLogTest, FullEditionStartsANewLogAndAddOnsAppend) {
  p.files.put("C:\\LUMO\\uninst.ins", "md OLD\n");
  Edition(1);
  engine::PrepareDestination();
  EXPECT_EQ(UninstallLog(),
            ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n");

  Edition(0);
  core::Ctx().LanguageOffset = 1000;
  engine::PrepareDestination();
  engine::AppendUninstallLine("md", "C:\\LUMO\\X");
  EXPECT_EQ(UninstallLog(),
            ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n"
            ";Le programme de d\xE9sinstallation utilise le ce fichier pour d\xE9sinstaller Pavo 6.1 de "
            "votre ordinateur.\n"
            "md C:\\LUMO\\X\n");
  EXPECT_EQ(p.files.openCount(), 0);
}

// Both logs stay open for the run: one open each until the mode changes,
// every line on disk as soon as it is written, nothing open after the end.
TEST_F(UninstallLogTest, LogsAreKeptOpenAndCompleteAfterEveryLine) {
  const std::string header =
      ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n";
  p.files.put("C:\\LUMO\\uninst.ins", "md OLD\n");
  core::OpenRunLog("C:\\run.log");
  Edition(1);
  engine::PrepareDestination();
  std::string expected = header, expectedRun;
  for (int i = 0; i < 50; ++i) {
    std::string path = "C:\\LUMO\\F" + std::to_string(i);
    engine::AppendUninstallLine("copy", path);
    core::Log<core::Event::File>(path, "installed");
    expected += "copy " + path + "\n";
    ASSERT_EQ(UninstallLog(), expected) << i;
    expectedRun += "file " + path + " installed\r\n";
    ASSERT_EQ(p.files.get("C:\\run.log"), expectedRun) << i;
  }
  EXPECT_EQ(p.files.logOpens, (std::vector<std::string>{"C:\\run.log", "C:\\LUMO\\uninst.ins"}));

  // The service pack's path extends the log: it is opened again, at its end.
  engine::StartUninstallLog(false);
  engine::AppendUninstallLine("md", "C:\\LUMO\\X");
  EXPECT_EQ(UninstallLog(), expected + header + "md C:\\LUMO\\X\n");
  // Back through the destination step of a full edition starts it afresh.
  engine::PrepareDestination();
  EXPECT_EQ(UninstallLog(), header);
  EXPECT_EQ(p.files.logOpens.size(), 4u);
  EXPECT_EQ(p.files.openLogCount(), 2);

  engine::CloseUninstallLog();
  core::CloseRunLog();
  EXPECT_EQ(p.files.openLogCount(), 0);
  EXPECT_EQ(p.files.openCount(), 0);
}

TEST_F(UninstallLogTest, MissingDestinationIsCreatedAndAnUnwritableOneHasNoLog) {
  core::Ctx().DestDir = "C:\\NEW\\DEEP";
  engine::PrepareDestination();
  EXPECT_TRUE(p.files.dirs.count(fake::Fold("C:\\NEW\\DEEP")));
  EXPECT_EQ(core::Ctx().UninstallLogPath.str(), "C:\\NEW\\DEEP\\uninst.ins");
  EXPECT_TRUE(BoxTexts().empty());

  Fresh();
  core::Ctx().DestDir = "C:\\LOCKED\\LUMO";
  p.files.dirs.insert(fake::Fold("C:\\LOCKED"));
  p.files.unwritable.insert(fake::Fold("C:\\LOCKED"));
  engine::PrepareDestination();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1076"});
  EXPECT_TRUE(core::Ctx().UninstallLogPath.empty());
  engine::AppendUninstallLine("md", "C:\\LOCKED\\LUMO\\X");  // silently nothing
  EXPECT_EQ(BoxTexts().size(), 1u);
}

// The machine's record belongs to one uninstall log: started with it, kept
// and added to by later runs of the same log, replaced by a full edition
// that starts another, and never added to by a package extending another.
TEST_F(UninstallLogTest, TheMachineRecordFollowsTheLog) {
  const std::string record = "HKLM\\Software\\Pavo Setup\\6.1";
  const std::string placed = record + "\\Placed Files";
  const struct {
    const char* what;
    const char* earlierLog;  // nullptr: no record yet
    bool full;
    const char* log;  // the record's log afterwards
    const char* placed[2];  // its placed files afterwards ("" none)
  } cases[] = {
      {"no record yet", nullptr, false, "C:\\LUMO\\uninst.ins", {"C:\\WINDOWS\\B.DLL", "C:\\WINDOWS\\A.DLL"}},
      {"the same log, run again", "c:\\lumo\\UNINST.INS", true, "c:\\lumo\\UNINST.INS",
       {"C:\\WINDOWS\\A.DLL", "C:\\WINDOWS\\B.DLL"}},
      {"another log, a full edition", "D:\\OLD\\uninst.ins", true, "C:\\LUMO\\uninst.ins",
       {"C:\\WINDOWS\\B.DLL", "C:\\WINDOWS\\A.DLL"}},
      {"another log, an add-on", "D:\\OLD\\uninst.ins", false, "D:\\OLD\\uninst.ins", {"C:\\WINDOWS\\A.DLL", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.earlierLog) {
      p.registry.setString(record, "UninstallLog", c.earlierLog);
      p.registry.setString(placed, "1", "C:\\WINDOWS\\A.DLL");
    }
    engine::StartUninstallLog(c.full);
    core::RecordPlacedFile("C:\\WINDOWS\\B.DLL");
    core::RecordPlacedFile("C:\\WINDOWS\\A.DLL");  // named once only
    EXPECT_EQ(p.registry.getString(record, "UninstallLog"), c.log);
    EXPECT_EQ(p.registry.getString(placed, "1"), c.placed[0]);
    EXPECT_EQ(p.registry.getString(placed, "2"), c.placed[1]);
    EXPECT_FALSE(p.registry.hasValue(placed, "3"));
    EXPECT_FALSE(p.registry.keys[fake::Fold(record)].nullDacl);
  }
}

}  // namespace
