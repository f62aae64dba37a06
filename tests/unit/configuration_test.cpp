// The configuration load: the medium's values and their scan rules, the
// earlier installation the registry records, which packages may install
// over what was found, the language and the administrator's rights.
#include <gtest/gtest.h>

#include <memory>

#include "core/features.h"
#include "core/run.h"
#include "core/setup_context.h"
#include "platform/fake/fake_platform.h"
#include "setup/configuration.h"

using namespace core;
using namespace setup;

namespace {

// Registry key whose presence and "PavoInst" value stand for an earlier installation; the tests
// erase it, give it an unrelated value or point PavoInst at a directory to steer which packages
// the load accepts.
const char kDirs[] = "HKLM\\Software\\CORVANE\\Lumo\\6.1\\Default Directories";
// Holds the installed "BuildNumber" that the patch test matches against the patch's BN value.
const char kMisc[] = "HKLM\\Software\\CORVANE\\Lumo\\6.1\\Miscellaneous";
// Name and Company under this key are read back as the user of the earlier installation.
const char kRegistration[] = "HKLM\\Software\\CORVANE\\Lumo\\6.1\\User Info\\Registration";

// Gives each test its own fake platform and Run, fills Ctx() with the medium and system paths, and
// offers helpers that write medium INI values and collect the texts of the message boxes shown.
class ConfigurationTest : public ::testing::Test {
 protected:
  ConfigurationTest() { Prepare(); }
  // The next case of a table: a new machine and run.
  void Fresh() {
    // Tears down in reverse declaration order and rebuilds in declaration order, the order C++
    // uses for members, so each table case gets the state a new fixture would have.
    std::destroy_at(&run);
    std::destroy_at(&p);
    std::construct_at(&p);
    std::construct_at(&run);
    // Re-applies the medium directory, system paths and environment key to the rebuilt objects.
    Prepare();
  }
  void Prepare() {
    // Must match the "D:\\" prefix that Medium and the PATCH.INI writes use, or the load finds no
    // medium files.
    Ctx().SourceDir = "D:\\";
    // Taken from the fake so that tests can make this directory unwritable and fail the
    // administrator probe.
    Ctx().SystemDir = p.system.systemDir;
    Ctx().WindowsDir = p.system.windowsDir;
    // an administrator's machine
    p.registry.keys[Fold("HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment")];
  }
  // The fake keys its maps by folded strings, so any direct lookup or insertion into p's maps goes
  // through this.
  static std::string Fold(const std::string& s) { return fake::Fold(s); }
  // Writes one value into the INSTALL section of a file on the medium root: Medium("INSTLUMO.INI",
  // "CODE", "1") sets CODE=1 in D:\INSTLUMO.INI.
  void Medium(const char* file, const char* key, const char* value) {
    p.profile.set(std::string("D:\\") + file, "INSTALL", key, value);
  }
  // Keeps the boxes' order, so a comparison checks both which boxes appeared and that no others
  // did.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const auto& b : p.ui.boxes) t.push_back(b.text);
    return t;
  }
  fake::FakePlatform p;
  core::Run run;
};

// CODE is scanned as hexadecimal: "1F" gives 0x1F, a "0x" prefix and surrounding blanks are
// accepted, and text with no hex digit gives 0. The 20-character value is first cut to 19
// characters, 18 zeros and "1", so it reads as 1, not 0x12.
TEST_F(ConfigurationTest, FeatureWordValuesFollowTheScanRules) {
  const struct {
    const char* value;
    std::uint32_t word;
  } cases[] = {{"1F", 0x1F},     {"x", 0},   {"zz", 0},  {"", 0},
               {"0x11", 0x11},   {" 7 ", 7}, {"X", 0},   {"00000000000000000012", 1}};
  for (const auto& c : cases) {
    Fresh();
    Medium("INSTLUMO.INI", "CODE", c.value);
    Medium("INST51.INI", "CODE", c.value);
    // The result is not checked; only the scanned words matter here.
    LoadSetupConfiguration();
    EXPECT_EQ(Ctx().Words[kEditionMask], c.word) << c.value;
    EXPECT_EQ(Ctx().Words[kTools51Mask], c.word) << c.value;
  }
}

// With no INI file on the medium, the load shows exactly one box with an exclamation icon and
// returns false.
TEST_F(ConfigurationTest, NoMediumFilesAndNoIdeIsRefused) {
  EXPECT_FALSE(LoadSetupConfiguration());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1095"});
  EXPECT_EQ(p.ui.boxes[0].caption, "#1061");
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOk | plat::kMbIconExclamation);
}

// Each row combines a registry state, a package file with its CODE and an optional patch flag.
// Patches need PavoInst; add-ons need PavoInst; the MX kit is refused once the key exists without
// it; the ST5 kit is refused on a new machine.
TEST_F(ConfigurationTest, RegistryDecidesWhichPackagesMayInstall) {
  // kNoKey: no kDirs key; kKeyOnly: the key exists but has no PavoInst; kInstallDir: PavoInst
  // names a directory.
  enum Reg { kNoKey, kKeyOnly, kInstallDir };
  const struct {
    const char* name;
    Reg reg;
    const char* file;
    const char* code;
    bool patch;
    bool accepted;
  } cases[] = {
      {"full edition, new machine", kNoKey, "INSTLUMO.INI", "1", false, true},
      {"MX kit, new machine", kNoKey, "INSTMX.INI", "20", false, true},
      {"XE kit, new machine", kNoKey, "INSTXE.INI", "1", false, true},
      {"ST5 kit, new machine", kNoKey, "INSTST5.INI", "20", false, false},
      {"add-on, new machine", kNoKey, "INSTADON.INI", "4", false, false},
      {"patch, new machine", kNoKey, "INSTLUMO.INI", "1", true, false},
      {"MX kit, key without directory", kKeyOnly, "INSTMX.INI", "20", false, false},
      {"full edition, key without directory", kKeyOnly, "INSTLUMO.INI", "1", false, true},
      {"patch, key without directory", kKeyOnly, "INSTLUMO.INI", "1", true, false},
      {"add-on over an installation", kInstallDir, "INSTADON.INI", "4", false, true},
      {"patch over an installation", kInstallDir, "INSTLUMO.INI", "0", true, true},
  };
  for (const auto& c : cases) {
    Fresh();
    // Erased so that kNoKey really starts without the key, whatever the fresh fake provides.
    p.registry.keys.erase(Fold(kDirs));
    if (c.reg == kKeyOnly) p.registry.setString(kDirs, "Other", "1");
    if (c.reg == kInstallDir) p.registry.setString(kDirs, "PavoInst", "C:\\PAVO");
    Medium(c.file, "CODE", c.code);
    // PATCH=1 in PATCH.INI turns the medium into a patch.
    if (c.patch) p.profile.set("D:\\PATCH.INI", "INSTALL", "PATCH", "1");
    // Every refusal in this table shows the same single box.
    EXPECT_EQ(LoadSetupConfiguration(), c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1095"}) << c.name;
    }
  }
}

// PavoInst becomes DestDir, the version resource of bin\Lumo.exe below it gives InstalledVersion
// ("6.10" reads as 6.1), and the registration values become UserName and Company.
TEST_F(ConfigurationTest, EarlierInstallationSetsDestinationVersionAndUser) {
  // The longest values the user page stores are read back whole.
  const std::pair<std::string, std::string> users[] = {{"Ada", "Works"},
                                                       {std::string(254, 'n'), std::string(254, 'c')}};
  for (const auto& [name, company] : users) {
    Fresh();
    p.registry.setString(kDirs, "PavoInst", "E:\\TOOLS\\PAVO");
    // The version is looked up at PavoInst plus "\\bin\\Lumo.exe".
    p.version.versions[Fold("E:\\TOOLS\\PAVO\\bin\\Lumo.exe")] = "6.10";
    p.registry.setString(kRegistration, "Name", name);
    p.registry.setString(kRegistration, "Company", company);
    Medium("INSTLUMO.INI", "CODE", "1");
    ASSERT_TRUE(LoadSetupConfiguration());
    EXPECT_EQ(Ctx().DestDir.str(), "E:\\TOOLS\\PAVO");
    EXPECT_TRUE(Ctx().PreviousInstall);
    EXPECT_FLOAT_EQ(Ctx().InstalledVersion, 6.1f);
    EXPECT_EQ(Ctx().UserName.str(), name);
    EXPECT_EQ(Ctx().Company.str(), company);
  }
}

// Without a kDirs key the user comes from BUILD.INI under c:\LUMO instead of the registry.
TEST_F(ConfigurationTest, NewMachineReadsUserFromTheDestinationManifest) {
  p.profile.set("c:\\LUMO\\BUILD.INI", "User", "Name", "Grace");
  p.profile.set("c:\\LUMO\\BUILD.INI", "User", "Company", "x");  // "x" reads as absent
  Medium("INSTLUMO.INI", "CODE", "1");
  ASSERT_TRUE(LoadSetupConfiguration());
  EXPECT_EQ(Ctx().UserName.str(), "Grace");
  EXPECT_EQ(Ctx().Company.str(), "");
  EXPECT_FALSE(Ctx().PreviousInstall);
}

// Lumo.exe found on the path sets IdeOnPath when kDirs exists without PavoInst.
TEST_F(ConfigurationTest, IdeOnPathOnlyWhenNoDirectoryIsRegistered) {
  p.registry.setString(kDirs, "Other", "1");
  p.system.onPath[Fold("Lumo.exe")] = "C:\\BIN\\Lumo.exe";
  p.version.versions[Fold("C:\\BIN\\Lumo.exe")] = "6.10";
  Medium("INSTLUMO.INI", "CODE", "1");
  ASSERT_TRUE(LoadSetupConfiguration());
  EXPECT_TRUE(Ctx().IdeOnPath);
  EXPECT_FLOAT_EQ(Ctx().InstalledVersion, 0.0f);  // the version is only read from PavoInst
}

// The patch's BN must occur inside the installed BuildNumber, ignoring case: "B2" is in "6.1-b2x"
// and is accepted; "6.1-B2" is longer than "6.1", so it is refused; an empty BuildNumber matches
// nothing.
TEST_F(ConfigurationTest, PatchBuildIsASubstringOfTheInstalledBuildIgnoringCase) {
  const struct {
    const char* installed;
    const char* patchBuild;
    bool accepted;
  } cases[] = {{"6.1-b2x", "B2", true},  {"6.1-B3", "B2", false}, {"", "B2", false},
               {"6.1-B2", "b2", true},   {"6.1", "6.1-B2", false}};
  for (const auto& c : cases) {
    Fresh();
    p.registry.setString(kDirs, "PavoInst", "C:\\PAVO");
    p.registry.setString(kMisc, "BuildNumber", c.installed);
    p.profile.set("D:\\PATCH.INI", "INSTALL", "PATCH", "1");
    p.profile.set("D:\\PATCH.INI", "INSTALL", "BN", c.patchBuild);
    // An add-on word that would fail the version test: a matching patch skips it.
    Medium("INSTADON.INI", "ADDON", "9.9");
    EXPECT_EQ(LoadSetupConfiguration(), c.accepted) << c.installed << " / " << c.patchBuild;
    if (!c.accepted) {
      // A build mismatch shows a box of its own, not the package refusal.
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1096"});
    }
  }
}

// The cases fit this rule: an add-on is refused only when its value is above the installed
// version. "6.2" beats 6.10 and is refused; with no version resource the installed version is 0,
// so "0.5" is refused while the non-numeric "x" is not.
TEST_F(ConfigurationTest, AddOnVersionAgainstInstalledVersion) {
  const struct {
    const char* addOn;
    const char* fileVersion;  // null: no version resource
    bool accepted;
  } cases[] = {{"6.2", "6.10", false}, {"6.0", "6.10", true}, {"6.1", "6.10", true},
               {"0.5", nullptr, false}, {"x", nullptr, true},  {"abc", "6.1", true}};
  for (const auto& c : cases) {
    Fresh();
    p.registry.setString(kDirs, "PavoInst", "C:\\PAVO");
    // Left unset, the installed Lumo.exe has no version resource.
    if (c.fileVersion) p.version.versions[Fold("C:\\PAVO\\bin\\Lumo.exe")] = c.fileVersion;
    Medium("INSTADON.INI", "CODE", "4");
    Medium("INSTADON.INI", "ADDON", c.addOn);
    EXPECT_EQ(LoadSetupConfiguration(), c.accepted) << c.addOn;
  }
}

// Only 1036 gives the offset of 1000; 3084 and 1033 give none.
TEST_F(ConfigurationTest, LanguageOffsetOnlyForFrenchFrance) {
  for (auto [lang, offset] : {std::pair{1036, 1000}, std::pair{3084, 0}, std::pair{1033, 0}}) {
    Fresh();
    p.system.langId = static_cast<std::uint16_t>(lang);
    Medium("INSTLUMO.INI", "CODE", "1");
    LoadSetupConfiguration();
    EXPECT_EQ(Ctx().LanguageOffset, offset) << lang;
  }
}

// An unwritable system directory produces the rights warning, yet the load still returns true.
// Under 1036 the text stays #1247, with no 1000 added, so the warning is not taken from the offset
// resources.
TEST_F(ConfigurationTest, AdministratorWarningIsEnglishAndDoesNotStop) {
  p.system.langId = 1036;
  // Blocks the probe file that the rights check writes into the system directory.
  p.files.unwritable.insert(Fold(p.system.systemDir));
  Medium("INSTLUMO.INI", "CODE", "1");
  EXPECT_TRUE(LoadSetupConfiguration());
  ASSERT_FALSE(p.ui.boxes.empty());
  EXPECT_EQ(p.ui.boxes[0].text, "#1247");
  EXPECT_EQ(p.ui.boxes[0].caption, "#1061");
}

// The rights check writes a probe file into the system directory, removes it, and needs a system
// registry key; losing either one means no rights.
TEST_F(ConfigurationTest, AdminRightsNeedTheProbeFileAndTheSystemKey) {
  EXPECT_TRUE(CheckAdminRights());
  EXPECT_TRUE(p.files.files.empty()) << "the probe file is removed";
  // Drops the environment key Prepare made, so the registry half of the check fails.
  p.registry.keys.clear();
  EXPECT_FALSE(CheckAdminRights());
  p.system.versionWord = 0xC0000A04;  // Windows 98 opens "SYSTEM"
  p.registry.keys[Fold("HKLM\\SYSTEM")];
  EXPECT_TRUE(CheckAdminRights());
  // A probe left by a run killed before it removed it is no refusal; one
  // that cannot be removed is.
  const std::string probe = Ctx().SystemDir.str() + "\\Q$$1.\xA3Q\xA3";
  // A leftover probe is overwritten and removed, and the check passes.
  p.files.put(probe, "");
  EXPECT_TRUE(CheckAdminRights());
  EXPECT_FALSE(p.files.has(probe));
  p.files.put(probe, "");
  // The probe cannot be removed now, so the check fails.
  p.files.readOnly.insert(Fold(probe));
  EXPECT_FALSE(CheckAdminRights());
}

// PATCH.INI values are cut to 19 characters: the 300 'D's keep 19, and the 28-character directory
// keeps "\\A\\VERY\\LONG\\DIRECT". An absent description becomes "Patch".
TEST_F(ConfigurationTest, MediumValuesAreCutTo19Characters) {
  p.registry.setString(kDirs, "PavoInst", "C:\\PAVO");
  p.profile.set("D:\\PATCH.INI", "INSTALL", "PATCH", "1");
  p.profile.set("D:\\PATCH.INI", "INSTALL", "DISK", std::string(300, 'D'));
  p.profile.set("D:\\PATCH.INI", "INSTALL", "Dir", "\\A\\VERY\\LONG\\DIRECTORY\\NAME");
  LoadSetupConfiguration();
  EXPECT_EQ(Ctx().PatchDisk.str(), std::string(19, 'D'));
  EXPECT_EQ(Ctx().PatchDir.str(), "\\A\\VERY\\LONG\\DIRECT");
  EXPECT_EQ(Ctx().PatchDesc.str(), "Patch");
}

}  // namespace
