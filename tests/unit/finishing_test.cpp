// The uninstall log's start, the media check and the finish phase's files.
#include <gtest/gtest.h>

#include "engine/finishing_files.h"
#include "engine/media_check.h"
#include "engine/uninstall_log.h"
#include "core/log_events.h"
#include "core/machine_record.h"
#include "core/run_log.h"
#include "core/tool_names.h"
#include "engine_fixture.h"

using namespace enginetest;

namespace {

class FinishingTest : public EngineTest {
 protected:
  void Edition(std::uint32_t mask) { core::Ctx().Words[core::kEditionMask] = mask; }
  void Present(const std::string& name) {
    p.files.put("D:\\English\\" + name + ".INS", "");
    p.files.put("D:\\English\\" + name + ".DAT", "");
  }
  std::string Manifest(const std::string& section, const std::string& key) const {
    const std::string file = "C:\\LUMO\\BUILD.INI";
    return p.profile.has(file, section, key) ? p.profile.get(file, section, key) : "<none>";
  }
};

TEST_F(FinishingTest, FullEditionStartsANewLogAndAddOnsAppend) {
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
TEST_F(FinishingTest, LogsAreKeptOpenAndCompleteAfterEveryLine) {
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

TEST_F(FinishingTest, MissingDestinationIsCreatedAndAnUnwritableOneHasNoLog) {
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
TEST_F(FinishingTest, TheMachineRecordFollowsTheLog) {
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

TEST_F(FinishingTest, MediaCheck) {
  // Nothing announced: nothing to install.
  EXPECT_FALSE(engine::CheckInstallationMedia(session));

  // A patch checks only its own component.
  core::Ctx().PatchMask = 1;
  core::Ctx().PatchDisk = "SP1";
  Edition(1);
  EXPECT_FALSE(engine::CheckInstallationMedia(session));
  Present("SP1");
  EXPECT_TRUE(engine::CheckInstallationMedia(session));

  // Stand-alone kits whose word is not among the first seven are checked,
  // not refused.
  Fresh();
  core::Ctx().Words[core::kToolsMXMask] = 1u << 5;
  for (const char* c : {"simmx", "ammx", "ccmx", "lkmx"}) Present(c);
  EXPECT_TRUE(engine::CheckInstallationMedia(session));

  // A script without its data file is missing; debug mode names every
  // missing component.
  Fresh();
  core::Ctx().DebugMode = true;
  core::Ctx().Words[core::kTools51Mask] = 0x3;  // AM51, CC51
  Present("am51");
  p.files.put("D:\\English\\cc51_1.INS", "");
  EXPECT_FALSE(engine::CheckInstallationMedia(session));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "File not found: D:\\English\\cc51_1\\cc51_1.INS or D:\\English\\cc51_1\\cc51_1.DAT",
                            "File not found: D:\\English\\cc51_2\\cc51_2.INS or D:\\English\\cc51_2\\cc51_2.DAT"}));
  EXPECT_EQ(p.ui.boxes[0].caption, "Lumo");
}

TEST_F(FinishingTest, ReleaseDocumentsAndTheirLogLines) {
  p.files.put("D:\\license.txt", "L");
  p.files.put("D:\\HFST5.csv", "5");
  p.files.dirs.insert(fake::Fold("C:\\LUMO\\BIN"));
  p.files.put("C:\\LUMO\\BIN\\Pavo32.dsk", "old desktop");
  Edition(1);
  core::Ctx().Words[core::kToolsST5Mask] = 1;
  engine::CopyReleaseDocuments();
  EXPECT_EQ(p.files.get("C:\\LUMO\\license.txt"), "L");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\HFST5.csv"), "5");
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\Pavo32.dsk"));
  EXPECT_EQ(UninstallLog(),
            "copy C:\\LUMO\\license.txt\ncopy C:\\LUMO\\readme.txt\ncopy C:\\LUMO\\BIN\\HF.csv\n"
            "copy C:\\LUMO\\BIN\\HFST5.csv\ncopy C:\\LUMO\\BIN\\Pavo32.dsk\n");
}

TEST_F(FinishingTest, FullEditionManifest) {
  Edition(1);
  core::Ctx().UserName = "Ada";
  p.profile.set("D:\\BUILD51.INI", "CC51", "VERSION", "7.0");
  p.profile.set("D:\\BUILDXE.INI", "LXE", "VERSION", "1.2");
  p.profile.set("D:\\BUILDXA.INI", "MainSMXA.UTL", "VERSION", "3");
  p.profile.set("D:\\BUILD.INI", "LUMO", "VERSION", "6.1");
  p.profile.set("D:\\BUILD.INI", "BuildNumber", "BN", "6.1-B5");
  p.profile.set("D:\\BUILD.INI", "Miscellaneous", "LOGOAVI", "logo.avi");
  p.profile.set("D:\\BUILD.INI", "Miscellaneous", "DEFAULTMICRO", "P89C51");
  engine::WriteBuildManifest();
  EXPECT_EQ(Manifest("CC51", "VERSION"), "7.0");
  EXPECT_EQ(Manifest("LKE", "VERSION"), "1.2");
  EXPECT_EQ(Manifest("LXE", "VERSION"), "<none>");
  EXPECT_EQ(Manifest("MainSMXA.UTL", "VERSION"), "3");
  EXPECT_EQ(Manifest("LUMO", "VERSION"), "6.1");
  EXPECT_EQ(Manifest("User", "Name"), "Ada");
  EXPECT_EQ(Manifest("BuildNumber", "BN"), "6.1-B5");
  EXPECT_EQ(Manifest("Miscellaneous", "LOGOAVI"), "C:\\LUMO\\BIN\\logo.avi");
  EXPECT_EQ(p.registry.getString("HKLM\\Software\\CORVANE\\Lumo\\6.1\\Miscellaneous", "BuildNumber"), "6.1-B5");
  EXPECT_EQ(p.registry.getString("HKCU\\Software\\CORVANE\\Lumo\\6.1\\80C51", "MicroName"), "P89C51");
  EXPECT_EQ(UninstallLog(), "copy C:\\LUMO\\BUILD.INI\ncopy C:\\LUMO\\VERSIONS.TXT\n");
}

// A tool package names the manifest only when it writes one: with no
// version on its medium and none installed, it leaves neither.
TEST_F(FinishingTest, APackageThatWritesNoManifestNamesNone) {
  engine::WriteBuildManifest();
  EXPECT_EQ(Manifest("BuildNumber", "BN"), "<none>");
  EXPECT_EQ(UninstallLog(), "");
  p.profile.set("D:\\BUILD51.INI", "CC51", "VERSION", "7.0");
  engine::WriteBuildManifest();
  EXPECT_EQ(Manifest("CC51", "VERSION"), "7.0");
  EXPECT_EQ(UninstallLog(), "copy C:\\LUMO\\BUILD.INI\n");
}

TEST_F(FinishingTest, OtherPackagesExtendTheBuildNumber) {
  const struct {
    const char* installed;
    const char* medium;
    std::uint32_t patch;
    const char* expected;
  } cases[] = {
      {"6.1-B5", "B7", 1, "6.1-B5 + B7-SP1"},
      {"6.1-B5 + B7-SP1", "B7", 1, "6.1-B5 + B7-SP1"},  // already there: unchanged
      {"6.1-B5", "A2", 0, "6.1-B5 + A2"},
      {"6.1-B5 SP1", "B7", 1, "6.1-B5 SP1 + B7"},  // the disk is named already
  };
  for (const auto& c : cases) {
    Fresh();
    core::Ctx().PatchMask = c.patch;
    core::Ctx().PatchDisk = "SP1";
    p.profile.set("C:\\LUMO\\BUILD.INI", "BuildNumber", "BN", c.installed);
    p.profile.set("C:\\LUMO\\BUILD.INI", "BuildNumber", "DATE", "2001-01-01");
    p.profile.set("D:\\BUILD.INI", "BuildNumber", "BN", c.medium);
    p.profile.set("D:\\BUILD.INI", "BuildNumber", "DATE", "2002-02-02");
    engine::WriteBuildManifest();
    EXPECT_EQ(Manifest("BuildNumber", "BN"), c.expected) << c.installed << " / " << c.medium;
    EXPECT_EQ(Manifest("BuildNumber", "DATE"), "2001-01-01 + 2002-02-02");
    // Named by every package that writes the manifest (an add-on alone in
    // its folder creates it), before it writes; VERSIONS.TXT only by a full
    // edition.
    EXPECT_EQ(UninstallLog(), "copy C:\\LUMO\\BUILD.INI\n");
  }
}

// The entry Add/Remove Programs and distribution systems read follows the
// installation: its build after the manifest, and the size of what the runs
// installed; a service pack updates both; another installation's entry, or
// none, is left as it is.
TEST_F(FinishingTest, UninstallEntryTakesTheBuildAndTheSize) {
  const std::string entry = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumo";
  const std::string ours = "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"";
  p.registry.setString(entry, "UninstallString", ours);
  Edition(1);
  p.profile.set("D:\\BUILD.INI", "BuildNumber", "BN", "6.1-B5");
  engine::WriteBuildManifest();
  engine::UpdateUninstallEntry(5 * 1024 * 1024 + 1);
  EXPECT_EQ(p.registry.getString(entry, "DisplayVersion"), "6.1-B5");
  EXPECT_EQ(p.registry.dwordOf(entry, "EstimatedSize"), 5u * 1024 + 1);  // KB, rounded up

  // The service pack over it: the build extended, its bytes added.
  Edition(0);
  core::Ctx().PatchMask = 1;
  core::Ctx().PatchDisk = "SP1";
  p.profile.set("D:\\BUILD.INI", "BuildNumber", "BN", "B7");
  engine::WriteBuildManifest();
  engine::UpdateUninstallEntry(2048);
  EXPECT_EQ(p.registry.getString(entry, "DisplayVersion"), "6.1-B5 + B7-SP1");
  EXPECT_EQ(p.registry.dwordOf(entry, "EstimatedSize"), 5u * 1024 + 3);
  EXPECT_EQ(p.registry.getString(entry, "UninstallString"), ours);

  // Another installation's entry keeps its values; none is not created.
  p.registry.setString(entry, "UninstallString", "D:\\OTHER\\PAVORMV.EXE \"D:\\OTHER\\uninst.ins\"");
  p.registry.setString(entry, "DisplayVersion", "5.0");
  engine::UpdateUninstallEntry(4096);
  EXPECT_EQ(p.registry.getString(entry, "DisplayVersion"), "5.0");
  EXPECT_EQ(p.registry.dwordOf(entry, "EstimatedSize"), 5u * 1024 + 3);
  p.registry.keys.erase(fake::Fold(entry));
  engine::UpdateUninstallEntry(4096);
  EXPECT_FALSE(p.registry.hasKey(entry));
  EXPECT_EQ(p.registry.openHandles(), 0);
}

TEST(ManifestRules, VersionFileForEachName) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"CC251", "BUILD51.INI"},          {"80251 ROM-Monitor", "BUILD51.INI"},
      {"MainSMXA.UTL", "BUILDXA.INI"},   {"TraceSTC.UTL", "BUILDSTC.INI"},
      {"HX16", "BUILD.INI"},             {"OPTOROM", "BUILD.INI"},
      {"LUMO", "BUILD.INI"},             {"am51 to amxa", "BUILDXA.INI"},
      {"R2P", "BUILDXA.INI"},            {"ODB", "BUILDXA.INI"},
      {"AMMC", "BUILDMIC.INI"},          {"LIBMGRMX", "BUILDMX.INI"},
      {"CXE", "BUILDXE.INI"},            {"TWBNX500.UTL", "BUILDUTL.INI"},
      {"HXST6", "BUILDST6.INI"},         {"CodePackerST7", "BUILDST7.INI"},
      {"EMUST6", "BUILDST6.INI"},        {"CodePacker51", "BUILD51.INI"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::VersionFileFor(c.name), c.file) << c.name;
  EXPECT_STREQ(core::kToolNames[0], "CC51");
  EXPECT_STREQ(core::kToolNames[53], "CodePackerST7");
}

}  // namespace

