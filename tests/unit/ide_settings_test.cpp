// The environment configuration as a whole: default directories, the
// project, the uninstall entry and application path a full edition writes,
// nothing at all without the null-DACL descriptor, and the reset of an
// earlier configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/ide_settings.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

TEST_F(EnvironmentTest, DefaultDirectoriesProjectUninstallAndApplicationPath) {
  Words(kEditionLumo);
  Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
  Stage("Default Directories", "PavoInc", "C:\\LUMO\\Inc");
  Stage("Project", "Last Project", "C:\\LUMO\\examples\\hello.prj");
  Stage("Uninstall", "Path", "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"");
  ApplyIdeSettings();
  EXPECT_EQ(Str(kDirs, "PavoInst"), "C:\\LUMO");
  EXPECT_EQ(Str(kDirs, "PavoBin"), "C:\\LUMO\\Bin");
  EXPECT_EQ(Str(kDirs, "PavoInc"), "C:\\LUMO\\Inc");
  EXPECT_FALSE(HasValue(kDirs, "PavoLib"));
  EXPECT_TRUE(p.registry.keys.at(fake::Fold(kDirs)).nullDacl);
  EXPECT_EQ(Str(std::string(kLumo) + "\\Project", "Last Project"), "C:\\LUMO\\examples\\hello.prj");
  std::string uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumo";
  EXPECT_EQ(Str(uninstall, "DisplayName"), "Pavo 6.1");
  EXPECT_EQ(Str(uninstall, "UninstallString"), "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"");
  EXPECT_EQ(Str(uninstall, "QuietUninstallString"), "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\" -SILENT");
  EXPECT_EQ(Str(uninstall, "Publisher"), "Corvane");
  EXPECT_EQ(Str(uninstall, "InstallLocation"), "C:\\LUMO");
  EXPECT_EQ(Str(uninstall, "DisplayIcon"), "C:\\LUMO\\Bin\\Lumo.exe");
  EXPECT_EQ(Dword(uninstall, "NoModify"), 1u);
  EXPECT_EQ(Dword(uninstall, "NoRepair"), 1u);
  EXPECT_FALSE(HasValue(uninstall, "DisplayVersion"));  // the finish phase's, once the build is known
  std::string app = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumo.exe";
  EXPECT_EQ(Str(app, ""), "C:\\LUMO\\Bin\\Lumo.exe");
  EXPECT_EQ(Str(app, "Path"), "C:\\LUMO\\Bin");
  EXPECT_EQ(Str("HKCR\\.prj", ""), "prjfile");
  EXPECT_EQ(Str("HKCR\\prjfile", ""), "Lumo project file");
  EXPECT_EQ(Str("HKCR\\prjfile\\DefaultIcon", ""), "C:\\LUMO\\Bin\\Lumo.exe,2");
  EXPECT_EQ(Str("HKCR\\prjfile\\shell\\open\\command", ""), "\"C:\\LUMO\\Bin\\Lumo.exe\" \"%1\"");
  EXPECT_TRUE(p.registry.keys.at(fake::Fold("HKCR\\prjfile\\DefaultIcon")).nullDacl);

  // Nothing staged: the association points at no program, the uninstall
  // and application-path keys exist without values.
  Fresh();
  Words(kEditionLumo);
  ApplyIdeSettings();
  EXPECT_EQ(Str("HKCR\\prjfile\\DefaultIcon", ""), ",2");
  EXPECT_EQ(Str("HKCR\\prjfile\\shell\\open\\command", ""), "\"\" \"%1\"");
  EXPECT_TRUE(HasKey(app));
  EXPECT_FALSE(HasValue(app, ""));
  EXPECT_FALSE(HasValue(app, "Path"));
  EXPECT_FALSE(HasValue(uninstall, "DisplayName"));
  EXPECT_FALSE(HasValue(uninstall, "QuietUninstallString"));

  // Not a full edition: the staged directories, but none of Windows' entries.
  Fresh();
  Words(kEditionRelease);
  Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
  ApplyIdeSettings();
  EXPECT_FALSE(HasValue(kDirs, "PavoInst"));
  EXPECT_EQ(Str(kDirs, "PavoBin"), "C:\\LUMO\\Bin");
  EXPECT_FALSE(HasKey("HKCR\\.prj"));
  EXPECT_FALSE(HasKey(uninstall));
}

// Without the descriptor every key below HKLM and HKCR would fail one by
// one; the step writes nothing at all instead, not even what needs no new
// key (the staged shared-library records, the machine's Path), and the rest
// of the configuration still runs.
TEST_F(EnvironmentTest, WithoutTheNullDaclDescriptorNothingIsWritten) {
  Words(kEditionLumo);
  p.registry.nullDaclUnavailable = true;
  p.registry.setString(kDirs, "PavoInst", "C:\\OLD");  // an earlier installation
  p.registry.setString(kEnvironment, "Path", "C:\\TOOLS");
  Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
  Stage("Uninstall", "Path", "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"");
  Stage("Shared Dlls", "Shared0", "C:\\WINDOWS\\system32\\A.DLL");
  std::vector<std::string> keysBefore;
  for (const auto& k : p.registry.keys) keysBefore.push_back(k.first);

  EXPECT_EQ(ApplyIdeSettings(), 0);
  std::vector<std::string> keysAfter;
  for (const auto& k : p.registry.keys) keysAfter.push_back(k.first);
  EXPECT_EQ(keysAfter, keysBefore);
  EXPECT_EQ(Str(kDirs, "PavoInst"), "C:\\OLD");
  EXPECT_EQ(Str(kEnvironment, "Path"), "C:\\TOOLS");
  EXPECT_TRUE(Staged("Shared Dlls", "Shared0"));
  EXPECT_TRUE(p.ui.boxes.empty());
  EXPECT_TRUE(LogLines("registry ").empty());

  EXPECT_EQ(ConfigureEnvironment(), 0);
  EXPECT_TRUE(HasKey(kButtons + "\\Standard"));
  EXPECT_TRUE(HasKey("HKCU\\Software\\CORVANE\\Debug"));
  EXPECT_TRUE(p.ui.boxes.empty());
}

TEST_F(EnvironmentTest, ResetRemovesOneKeyAtATime) {
  for (const char* key : {"Default Directories", "Project", "Targets\\80C51", "Targets\\Custom",
                          "Tools\\AM51", "Tools\\CC51", "Miscellaneous"})
    p.registry.setString(std::string(kLumo) + "\\" + key, "v", "1");
  ResetPreviousConfiguration();
  EXPECT_FALSE(HasKey(kDirs));
  EXPECT_FALSE(HasKey(std::string(kLumo) + "\\Project"));
  EXPECT_FALSE(HasKey(std::string(kLumo) + "\\Targets\\80C51"));
  // A key of no list survives, and so do the keys above it.
  EXPECT_TRUE(HasKey(std::string(kLumo) + "\\Targets\\Custom"));
  EXPECT_FALSE(HasKey(std::string(kLumo) + "\\Tools"));
  EXPECT_TRUE(HasKey(std::string(kLumo) + "\\Miscellaneous"));

  // Nothing left below the version key: it goes too.
  Fresh();
  p.registry.setString(std::string(kLumo) + "\\Tools\\AM51", "v", "1");
  ResetPreviousConfiguration();
  EXPECT_FALSE(HasKey(kLumo));
  EXPECT_TRUE(HasKey("HKLM\\Software\\CORVANE\\Lumo"));
}

TEST_F(EnvironmentTest, ConfigureEnvironmentResetsOnlyAFullEditionWithoutAnEarlierInstallation) {
  const struct {
    std::uint32_t edition;
    bool previous;
    bool reset;
  } cases[] = {{kEditionLumo, false, true}, {kEditionLumo, true, false}, {kEditionRelease, false, false}};
  for (const auto& c : cases) {
    Fresh();
    Words(c.edition);
    core::Ctx().PreviousInstall = c.previous;
    p.registry.setString(std::string(kLumo) + "\\Tools\\AM51", "Path", "old");
    EXPECT_EQ(ConfigureEnvironment(), 0);
    EXPECT_EQ(!HasValue(std::string(kLumo) + "\\Tools\\AM51", "Path"), c.reset) << c.edition;
    EXPECT_EQ(HasKey("HKCU\\Software\\CORVANE\\Debug"), c.edition == kEditionLumo);
    EXPECT_TRUE(HasKey(kButtons + "\\Standard"));
  }
}

}  // namespace
