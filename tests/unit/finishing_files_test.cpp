// The finish phase's files: the release documents, the build manifest with
// its version files, and the uninstall entry that follows the installation.
#include <gtest/gtest.h>

#include "core/tool_names.h"
#include "engine/finishing_files.h"
#include "engine_fixture.h"

using namespace enginetest;

namespace {

class FinishingTest : public EngineTest {
 protected:
  void Edition(std::uint32_t mask) { core::Ctx().Words[core::kEditionMask] = mask; }
  std::string Manifest(const std::string& section, const std::string& key) const {
    const std::string file = "C:\\LUMO\\BUILD.INI";
    return p.profile.has(file, section, key) ? p.profile.get(file, section, key) : "<none>";
  }
};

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

