// The environment's defaults and what a full edition tells Windows: default
// directories, the reset of an earlier configuration, shared-library counts,
// the project association, the uninstall entry and application path,
// debugger and toolbar defaults, the program group and the PATH.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/defaults.h"
#include "environment/ide_settings.h"
#include "environment/path_variable.h"
#include "environment/shortcuts.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

// Registry key paths the assertions read. kDirs sits below kLumo, the same base as the Project,
// Tools and Targets keys in the reset test.
const std::string kDirs = std::string(kLumo) + "\\Default Directories";
// The machine's shared-library reference counts: each value is named by a file's full path and
// holds that file's count.
const std::string kSharedDlls = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
// The machine-wide environment block. Its Path value is what the PATH step edits, and
// PathStepTest::Arrange creates this key with no values.
const std::string kEnvironment = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// The per-user toolbar layout. Each subkey is one toolbar whose values are Count, the ButtonN
// entries and its position.
const std::string kButtons = "HKCU\\Software\\CORVANE\\Lumo\\Buttons";

// A full edition turns staged profile values into registry entries. The staged directories are
// copied and PavoInst is added beside them. The staged uninstall command feeds UninstallString and
// QuietUninstallString, and PavoBin feeds the icon, the application path and the .prj association.
// For example, PavoBin C:\LUMO\Bin gives DisplayIcon C:\LUMO\Bin\Lumo.exe and the open command
// "C:\LUMO\Bin\Lumo.exe" "%1".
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
  // Only staged directories are copied; PavoLib was never staged, so no value is written for it.
  EXPECT_FALSE(HasValue(kDirs, "PavoLib"));
  // The Default Directories key is created with a null DACL, which grants everyone full access, so
  // later runs under other accounts can write it. The fake records this on the key.
  EXPECT_TRUE(p.registry.keys.at(fake::Fold(kDirs)).nullDacl);
  EXPECT_EQ(Str(std::string(kLumo) + "\\Project", "Last Project"), "C:\\LUMO\\examples\\hello.prj");
  std::string uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumo";
  EXPECT_EQ(Str(uninstall, "DisplayName"), "Pavo 6.1");
  EXPECT_EQ(Str(uninstall, "UninstallString"), "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"");
  // The quiet form is the staged uninstall command with " -SILENT" appended.
  EXPECT_EQ(Str(uninstall, "QuietUninstallString"), "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\" -SILENT");
  EXPECT_EQ(Str(uninstall, "Publisher"), "Corvane");
  EXPECT_EQ(Str(uninstall, "InstallLocation"), "C:\\LUMO");
  EXPECT_EQ(Str(uninstall, "DisplayIcon"), "C:\\LUMO\\Bin\\Lumo.exe");
  // NoModify and NoRepair are DWORD 1, so the entry offers only removal.
  EXPECT_EQ(Dword(uninstall, "NoModify"), 1u);
  EXPECT_EQ(Dword(uninstall, "NoRepair"), 1u);
  EXPECT_FALSE(HasValue(uninstall, "DisplayVersion"));  // the finish phase's, once the build is known
  std::string app = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumo.exe";
  // The unnamed default value of the App Paths key holds the executable. Path holds the folder
  // that Windows adds when it launches that executable by name.
  EXPECT_EQ(Str(app, ""), "C:\\LUMO\\Bin\\Lumo.exe");
  EXPECT_EQ(Str(app, "Path"), "C:\\LUMO\\Bin");
  // The association is a chain. The .prj extension names the class prjfile; its DefaultIcon is the
  // executable with icon index 2, and its open command quotes both the executable and %1.
  EXPECT_EQ(Str("HKCR\\.prj", ""), "prjfile");
  EXPECT_EQ(Str("HKCR\\prjfile", ""), "Lumo project file");
  EXPECT_EQ(Str("HKCR\\prjfile\\DefaultIcon", ""), "C:\\LUMO\\Bin\\Lumo.exe,2");
  EXPECT_EQ(Str("HKCR\\prjfile\\shell\\open\\command", ""), "\"C:\\LUMO\\Bin\\Lumo.exe\" \"%1\"");
  // The class keys under HKCR are created with a null DACL as well.
  EXPECT_TRUE(p.registry.keys.at(fake::Fold("HKCR\\prjfile\\DefaultIcon")).nullDacl);

  // Nothing staged: the association points at no program, the uninstall
  // and application-path keys exist without values.
  Fresh();
  // With no staged directories the executable path is empty, yet the association is still written
  // from it.
  Words(kEditionLumo);
  ApplyIdeSettings();
  // The icon keeps only its index, and the command keeps both quoted fields with nothing in the
  // first.
  EXPECT_EQ(Str("HKCR\\prjfile\\DefaultIcon", ""), ",2");
  EXPECT_EQ(Str("HKCR\\prjfile\\shell\\open\\command", ""), "\"\" \"%1\"");
  // The App Paths key is still created, although there is nothing to put in it.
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
  // Neither the extension key nor the uninstall key is created at all, rather than left empty as
  // in the case above.
  EXPECT_FALSE(HasKey("HKCR\\.prj"));
  EXPECT_FALSE(HasKey(uninstall));
}

// Shared0, Shared1 and so on are read in order until the first missing index. Each listed file
// that already has a count in SharedDlls gets it raised by one, and a file with no count gets
// none. So A goes from 3 to 4 and B stays absent. D is reached only through Shared4, after the
// missing Shared3, so it keeps its 7.
TEST_F(EnvironmentTest, SharedLibraryCountsOfAFirstInstallation) {
  Words(kEditionLumo);
  Stage("Shared Dlls", "Shared0", "C:\\WINDOWS\\system32\\A.DLL");
  Stage("Shared Dlls", "Shared1", "C:\\WINDOWS\\system32\\B.DLL");
  Stage("Shared Dlls", "Shared2", "C:\\WINDOWS\\system32\\C.DLL");
  Stage("Shared Dlls", "Shared4", "C:\\WINDOWS\\system32\\D.DLL");  // after a gap: not listed
  // The counts are seeded straight into the fake's maps. C is stored as binary data rather than as
  // a DWORD, so the test can check that the type is kept.
  p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\A.DLL")] = 3;
  p.registry.keys[fake::Fold(kSharedDlls)].bytes[fake::Fold("C:\\WINDOWS\\system32\\C.DLL")] = {
      plat::kRegBinary, std::string("\x01\x00\x00\x00", 4)};
  p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\D.DLL")] = 7;
  ApplyIdeSettings();
  const auto& counts = p.registry.keys.at(fake::Fold(kSharedDlls));
  EXPECT_EQ(Dword(kSharedDlls, "C:\\WINDOWS\\system32\\A.DLL"), 4u);
  EXPECT_FALSE(HasValue(kSharedDlls, "C:\\WINDOWS\\system32\\B.DLL"));
  // Written back with the type it was read with.
  EXPECT_EQ(counts.bytes.at(fake::Fold("C:\\WINDOWS\\system32\\C.DLL")).first, plat::kRegBinary);
  // The binary record is rewritten with the raised count and is still four bytes long.
  EXPECT_EQ(counts.bytes.at(fake::Fold("C:\\WINDOWS\\system32\\C.DLL")).second,
            std::string("\x02\x00\x00\x00", 4));
  EXPECT_EQ(Dword(kSharedDlls, "C:\\WINDOWS\\system32\\D.DLL"), 7u);
  // On a first installation the staged list is still there after the counts are raised.
  EXPECT_TRUE(Staged("Shared Dlls", "Shared0"));
}

// An existing PavoInst value marks an earlier installation. In that case every count is left as it
// was (A stays at 3), and the staged Shared records are deleted.
TEST_F(EnvironmentTest, SharedLibraryRecordsOverAnEarlierInstallationAreOnlyRemoved) {
  Words(kEditionLumo);
  p.registry.setString(kDirs, "PavoInst", "C:\\LUMO");
  Stage("Shared Dlls", "Shared0", "C:\\WINDOWS\\system32\\A.DLL");
  Stage("Shared Dlls", "Shared1", "C:\\WINDOWS\\system32\\B.DLL");
  p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\A.DLL")] = 3;
  ApplyIdeSettings();
  EXPECT_EQ(Dword(kSharedDlls, "C:\\WINDOWS\\system32\\A.DLL"), 3u);
  EXPECT_FALSE(Staged("Shared Dlls", "Shared0"));
  EXPECT_FALSE(Staged("Shared Dlls", "Shared1"));
}

// Without the descriptor every key below HKLM and HKCR would fail one by
// one; the step writes nothing at all instead, not even what needs no new
// key (the staged shared-library records, the machine's Path), and the rest
// of the configuration still runs.
TEST_F(EnvironmentTest, WithoutTheNullDaclDescriptorNothingIsWritten) {
  Words(kEditionLumo);
  // nullDaclUnavailable makes the fake refuse to build the descriptor that the step needs before
  // it creates any key.
  p.registry.nullDaclUnavailable = true;
  p.registry.setString(kDirs, "PavoInst", "C:\\OLD");  // an earlier installation
  p.registry.setString(kEnvironment, "Path", "C:\\TOOLS");
  Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
  Stage("Uninstall", "Path", "C:\\LUMO\\PAVORMV.EXE \"C:\\LUMO\\uninst.ins\"");
  Stage("Shared Dlls", "Shared0", "C:\\WINDOWS\\system32\\A.DLL");
  // The folded names of all keys are collected before and after the call. Comparing them catches
  // any key that was created, even one left without values.
  std::vector<std::string> keysBefore;
  for (const auto& k : p.registry.keys) keysBefore.push_back(k.first);

  // The call returns 0, just like a run that succeeded, and it produces no message box and no
  // "registry " log line.
  EXPECT_EQ(ApplyIdeSettings(), 0);
  std::vector<std::string> keysAfter;
  for (const auto& k : p.registry.keys) keysAfter.push_back(k.first);
  EXPECT_EQ(keysAfter, keysBefore);
  // The earlier installation's PavoInst, the machine's Path and the staged shared-library record
  // are all left exactly as they were.
  EXPECT_EQ(Str(kDirs, "PavoInst"), "C:\\OLD");
  EXPECT_EQ(Str(kEnvironment, "Path"), "C:\\TOOLS");
  EXPECT_TRUE(Staged("Shared Dlls", "Shared0"));
  EXPECT_TRUE(p.ui.boxes.empty());
  EXPECT_TRUE(LogLines("registry ").empty());

  // ConfigureEnvironment carries on past the skipped registry step: the per-user toolbar and debug
  // keys under HKCU are still written.
  EXPECT_EQ(ConfigureEnvironment(), 0);
  EXPECT_TRUE(HasKey(kButtons + "\\Standard"));
  EXPECT_TRUE(HasKey("HKCU\\Software\\CORVANE\\Debug"));
  EXPECT_TRUE(p.ui.boxes.empty());
}

// Each listed key is deleted on its own, together with its values. A parent is removed only once
// no subkeys are left under it. Here Tools loses both AM51 and CC51 and is removed. Targets keeps
// Custom, which is not listed, so it stays. Miscellaneous is left as it was.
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
  // With Tools gone and nothing else below it, kLumo itself is deleted. Its parent,
  // HKLM\Software\CORVANE\Lumo, remains.
  EXPECT_FALSE(HasKey(kLumo));
  EXPECT_TRUE(HasKey("HKLM\\Software\\CORVANE\\Lumo"));
}

// Only a full edition with PreviousInstall clear has the old Tools\AM51 Path value cleared. When
// PreviousInstall is set, or with kEditionRelease, the value stays. The Debug key depends only on
// the edition, and the toolbar key is written in every case.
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
    // A reset shows up as the Path value being gone. The edition is streamed into the failure
    // message so the cases can be told apart.
    EXPECT_EQ(!HasValue(std::string(kLumo) + "\\Tools\\AM51", "Path"), c.reset) << c.edition;
    EXPECT_EQ(HasKey("HKCU\\Software\\CORVANE\\Debug"), c.edition == kEditionLumo);
    EXPECT_TRUE(HasKey(kButtons + "\\Standard"));
  }
}

// A row gets its Debug subkey only when its keywords hold. The Philips edition gets both 80C51 and
// XA. The Lumo edition gets only the rows whose tool word has a bit set, and none when both words
// are clear. ST6 gets its own row. The expected names are lowercase to match what Subkeys returns.
TEST_F(EnvironmentTest, DebugDefaultsForEveryRowWhoseKeywordsHold) {
  const struct {
    const char* what;
    std::uint32_t edition, tools51, toolsXA;
    std::vector<std::string> targets;
  } cases[] = {
      {"Philips", kEditionPhilips, 0, 0, {"80c51", "xa"}},
      {"LUMO with 8051 tools", kEditionLumo, kAnyTool, 0, {"80c51"}},
      {"LUMO with XA tools", kEditionLumo, 0, kAnyTool, {"xa"}},
      {"LUMO alone", kEditionLumo, 0, 0, {}},
      {"ST6", kEditionLumoSt6, 0, 0, {"st6"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Words(c.edition);
    Word(core::kTools51Mask, c.tools51);
    Word(core::kToolsXAMask, c.toolsXA);
    WriteDebugDefaults(core::Ctx().Words);
    EXPECT_EQ(Subkeys("HKCU\\Software\\CORVANE\\Debug"), c.targets) << c.what;
  }
  // The ST6 values are read after the loop, from the ST6 case, which runs last.
  std::string st6 = "HKCU\\Software\\CORVANE\\Debug\\ST6";
  EXPECT_EQ(Str(st6, "Debug type"), "1");
  EXPECT_EQ(Str(st6, "Debug Frequency"), "8.000");
  EXPECT_EQ(Str(st6, "Name"), "SIM-ST6");
  EXPECT_EQ(Str(st6, "Reference"), "0");
  EXPECT_EQ(Str(st6, "Type"), "7");

  // The defaults overwrite what is already there: the Name the user set under XA becomes XA-G3.
  // The same call also writes the other rows' values, such as 80C51's Reference.
  Fresh();
  Words(kEditionPhilips);
  p.registry.setString("HKCU\\Software\\CORVANE\\Debug\\XA", "Name", "user's choice");
  WriteDebugDefaults(core::Ctx().Words);
  EXPECT_EQ(Str("HKCU\\Software\\CORVANE\\Debug\\XA", "Name"), "XA-G3");
  EXPECT_EQ(Str("HKCU\\Software\\CORVANE\\Debug\\XA", "Debug Frequency"), "12.000");
  EXPECT_EQ(Str("HKCU\\Software\\CORVANE\\Debug\\80C51", "Reference"), "1052");
}

TEST_F(EnvironmentTest, ToolbarDefaultsOnANewKey) {
  for (bool codePacker : {false, true}) {
    Fresh();
    Word(core::kAddOnMask, codePacker ? std::uint32_t{kAddOnCodePacker51} : 0u);
    WriteToolbarDefaults(core::Ctx().Words);
    EXPECT_EQ(Subkeys(kButtons), (std::vector<std::string>{"debug", "editor", "project", "standard", "view"}));
    std::string project = kButtons + "\\Project";
    EXPECT_EQ(Str(project, "Count"), codePacker ? "3" : "2");
    EXPECT_EQ(Str(project, "Button1"), "19032");
    EXPECT_EQ(Str(project, "Button2"), codePacker ? "17195" : "<none>");
    EXPECT_EQ(Str(project, "left"), "120");
    EXPECT_EQ(Str(project, "right"), "190");
  }
  // The Debug toolbar is read after the loop, from the run with the code packer. It has nine
  // buttons, Button0 through Button8, and its own position values.
  std::string debug = kButtons + "\\Debug";
  EXPECT_EQ(Str(debug, "Count"), "9");
  EXPECT_EQ(Str(debug, "Button0"), "247");
  EXPECT_EQ(Str(debug, "Button8"), "19133");
  EXPECT_EQ(Str(debug, "IsVisible"), "1");
  EXPECT_EQ(Str(debug, "Location"), "1");
  EXPECT_EQ(Str(debug, "top"), "32");
  EXPECT_EQ(Str(debug, "bottom"), "65");
  EXPECT_EQ(Str(debug, "right"), "491");
  EXPECT_EQ(Str(kButtons + "\\View", "Button0"), "7750");
  EXPECT_EQ(Str(kButtons + "\\Editor", "left"), "190");
}

// When the Buttons key already exists, the defaults are not written, and the Standard toolbar is
// not created. Only the code packer's button is appended to Project, and only when no existing
// button already holds that ID. Here the XE tools word's bit marks the code packer, whereas the
// test above used the add-on word.
TEST_F(EnvironmentTest, ToolbarDefaultsOnAnExistingKeyOnlyAppendTheCodePackerOnce) {
  const struct {
    const char* what;
    bool codePacker;
    const char* button1;
    const char* count;
    const char* button2;
  } cases[] = {
      {"code packer, button absent", true, "19032", "3", "17195"},
      {"code packer, button present", true, "17195", "2", "<none>"},
      {"no code packer", false, "19032", "2", "<none>"},
  };
  for (const auto& c : cases) {
    Fresh();
    Word(core::kToolsXEMask, c.codePacker ? 1u << 17 : 0);  // CodePackerXE
    std::string project = kButtons + "\\Project";
    p.registry.setString(project, "Count", "2");
    p.registry.setString(project, "Button0", "19030");
    p.registry.setString(project, "Button1", c.button1);
    WriteToolbarDefaults(core::Ctx().Words);
    EXPECT_EQ(Str(project, "Count"), c.count) << c.what;
    EXPECT_EQ(Str(project, "Button2"), c.button2) << c.what;
    EXPECT_FALSE(HasKey(kButtons + "\\Standard")) << c.what;
    // Run again: still one code-packer button.
    WriteToolbarDefaults(core::Ctx().Words);
    EXPECT_EQ(Str(project, "Count"), c.count) << c.what;
  }
}

// PathWithDirectory returns the new Path text, or nothing when the directory is already an entry.
// Entries are compared whole and regardless of case, and one trailing backslash on either side is
// ignored, but two are not. The appended entry always ends with a semicolon, and an existing final
// semicolon is not doubled. For example, "C:\WINNT;" with C:\PAVO\Bin gives
// "C:\WINNT;C:\PAVO\Bin;".
TEST(PathVariable, DirectoryAddedOnceComparedAsAWholeEntry) {
  const struct {
    const char* path;
    const char* dir;
    const char* result;  // null: unchanged
  } cases[] = {
      {"C:\\WINNT;C:\\WINNT\\system32", "C:\\PAVO\\Bin", "C:\\WINNT;C:\\WINNT\\system32;C:\\PAVO\\Bin;"},
      {"C:\\WINNT;", "C:\\PAVO\\Bin", "C:\\WINNT;C:\\PAVO\\Bin;"},
      {"", "C:\\PAVO\\Bin", "C:\\PAVO\\Bin;"},
      {"C:\\WINNT;c:\\pavo\\BIN;D:\\x", "C:\\PAVO\\Bin", nullptr},
      {"C:\\PAVO\\Bin\\;C:\\WINNT", "C:\\PAVO\\Bin", nullptr},
      {"C:\\PAVO\\Bin", "C:\\PAVO\\Bin\\", nullptr},
      // Entries that merely start with the directory, or contain it, are others.
      {"C:\\PAVO\\Bin2", "C:\\PAVO\\Bin", "C:\\PAVO\\Bin2;C:\\PAVO\\Bin;"},
      {"C:\\PAVO\\Bin\\old;X:\\C:\\PAVO\\Bin", "C:\\PAVO\\Bin",
       "C:\\PAVO\\Bin\\old;X:\\C:\\PAVO\\Bin;C:\\PAVO\\Bin;"},
      {"C:\\PAVO\\Bin\\\\", "C:\\PAVO\\Bin", "C:\\PAVO\\Bin\\\\;C:\\PAVO\\Bin;"},
  };
  for (const auto& c : cases) {
    std::optional<std::string> r = PathWithDirectory(c.path, c.dir);
    if (c.result) {
      ASSERT_TRUE(r.has_value()) << c.path;
      EXPECT_EQ(*r, c.result) << c.path;
    } else {
      // If a value comes back when none was expected, the message shows the text that was
      // returned.
      EXPECT_FALSE(r.has_value()) << c.path << " -> " << r.value_or("");
    }
  }
}

// Shared setup for the PATH step: a full edition, PavoBin staged as C:\LUMO\Bin, and an
// Environment key with no values.
class PathStepTest : public EnvironmentTest {
 protected:
  void Arrange() {
    Words(kEditionLumo);
    Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
    // Indexing the map creates an empty key, so the step finds the key but no Path value in it.
    p.registry.keys[fake::Fold(kEnvironment)];
  }
  std::string Path() const { return Str(kEnvironment, "Path"); }
  // The stored registry type of Path, used to see whether a rewrite keeps it.
  std::uint32_t PathType() const { return p.registry.typeOf(kEnvironment, "Path"); }
};

// An existing REG_EXPAND_SZ Path of over 400 characters gets the directory appended and keeps its
// type, so %SystemRoot% is still expanded. A second run finds the entry and changes nothing. With
// no Path value at all, one is created as REG_SZ holding just the directory and its semicolon.
TEST_F(PathStepTest, TypeKeptValueCreatedUnreadableValueReported) {
  Arrange();
  // The value and its type are written straight into the fake's maps, so Path starts out as an
  // expandable string.
  p.registry.keys[fake::Fold(kEnvironment)].strings["path"] = "%SystemRoot%;" + std::string(400, 'd');
  p.registry.keys[fake::Fold(kEnvironment)].types["path"] = plat::kRegExpandSz;
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "%SystemRoot%;" + std::string(400, 'd') + ";C:\\LUMO\\Bin;");
  EXPECT_EQ(PathType(), plat::kRegExpandSz);
  ApplyIdeSettings();  // a second installation adds nothing
  EXPECT_EQ(Path(), "%SystemRoot%;" + std::string(400, 'd') + ";C:\\LUMO\\Bin;");

  Fresh();
  Arrange();
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "C:\\LUMO\\Bin;");
  EXPECT_EQ(PathType(), plat::kRegSz);
  EXPECT_TRUE(p.ui.boxes.empty());

  // A Path that is not text is reported and left alone.
  Fresh();
  Arrange();
  // A DWORD named Path cannot be read as text. The step leaves it at 7, shows one box with an OK
  // button and a stop icon, and logs that box once.
  p.registry.keys[fake::Fold(kEnvironment)].dwords["path"] = 7;
  ApplyIdeSettings();
  EXPECT_EQ(Dword(kEnvironment, "Path"), 7u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to write Path in registry. Please check rights."});
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOk | plat::kMbIconStop);
  EXPECT_EQ(LogLines("box 1089 OK").size(), 1u);
}

// The PATH step makes no change in three cases: on a system that is not NT, when the profile has
// no PavoBin, or when the Environment key is missing. It does not create the missing key and shows
// no message for it.
TEST_F(PathStepTest, NoChangeOffNtWithoutStagedDirectoryOrWithoutTheKey) {
  Arrange();
  core::Ctx().IsNT = false;
  p.registry.setString(kEnvironment, "Path", "C:\\WINDOWS");
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "C:\\WINDOWS");

  Fresh();
  Arrange();
  // Clearing the profile removes the PavoBin that Arrange staged.
  p.profile.data.clear();
  p.registry.setString(kEnvironment, "Path", "C:\\WINNT");
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "C:\\WINNT");

  Fresh();
  Arrange();
  p.registry.keys.erase(fake::Fold(kEnvironment));
  ApplyIdeSettings();
  EXPECT_FALSE(HasKey(kEnvironment));
  EXPECT_TRUE(p.ui.boxes.empty());
}

// The machine's record names the Path entry only when this setup added it
// (the uninstaller takes away nothing the user had), and only in the
// record of this run's uninstall log.
TEST_F(PathStepTest, TheRecordNamesOnlyAnEntryThisSetupAdded) {
  // The setup record under HKLM. Its UninstallLog value is set per case and compared with this
  // run's UninstallLogPath.
  const std::string record = "HKLM\\Software\\Pavo Setup\\6.1";
  const struct {
    const char* what;
    const char* path;
    const char* recordLog;
    bool recorded;
  } cases[] = {
      {"added", "C:\\WINNT", "C:\\LUMO\\uninst.ins", true},
      {"the user's own entry", "C:\\WINNT;c:\\lumo\\bin\\", "C:\\LUMO\\uninst.ins", false},
      {"another installation's record", "C:\\WINNT", "D:\\OTHER\\uninst.ins", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Arrange();
    p.registry.setString(kEnvironment, "Path", c.path);
    p.registry.setString(record, "UninstallLog", c.recordLog);
    core::Ctx().UninstallLogPath = "C:\\LUMO\\uninst.ins";
    ApplyIdeSettings();
    EXPECT_EQ(p.registry.hasValue(record, "PathEntry"), c.recorded);
    // The recorded entry is the directory as staged, without the semicolon.
    if (c.recorded) EXPECT_EQ(p.registry.getString(record, "PathEntry"), "C:\\LUMO\\Bin");
  }
}

// Folders makes the all-users Programs folder exist on the fake disk and has the shell report it,
// so CreateProgramGroup has a place for its group.
class ShortcutTest : public EnvironmentTest {
 protected:
  const std::string common = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs";
  // The group folder is "Corvane Kit 6.1" inside the given Programs folder.
  std::string Group(const std::string& folder) const { return folder + "\\Corvane Kit 6.1"; }
  void Folders() {
    p.files.dirs.insert(fake::Fold(common));
    p.shell.folders[plat::kCsidlCommonPrograms] = common;
  }
};

// The group folder under the all-users Programs folder gets exactly three links: the IDE, with the
// examples folder as its working directory; the help file, with no working directory; and the
// uninstaller, with the quoted log as its argument. Each saved link is logged as "shortcut "
// followed by its path, in that order.
TEST_F(ShortcutTest, GroupWithItsThreeLinks) {
  Folders();
  CreateProgramGroup();
  std::string group = Group(common);
  EXPECT_TRUE(p.files.openDirs.count(fake::Fold(group)));
  ASSERT_EQ(p.shell.links.size(), 3u);
  const plat::ShellLink& ide = p.shell.links.at(fake::Fold(group + "\\Lumo IDE.lnk"));
  EXPECT_EQ(ide.target, "C:\\LUMO\\BIN\\Lumo.exe");
  EXPECT_EQ(ide.description, "Lumo IDE");
  EXPECT_EQ(ide.workingDirectory, "C:\\LUMO\\examples");
  EXPECT_EQ(ide.arguments, "");
  const plat::ShellLink& help = p.shell.links.at(fake::Fold(group + "\\Lumo Reference.lnk"));
  EXPECT_EQ(help.target, "C:\\LUMO\\HELP\\Lumo32.Hlp");
  EXPECT_EQ(help.workingDirectory, "");
  const plat::ShellLink& remove = p.shell.links.at(fake::Fold(group + "\\Pavo Uninstall.lnk"));
  EXPECT_EQ(remove.target, "C:\\LUMO\\PAVORMV.EXE");
  EXPECT_EQ(remove.description, "Pavo Uninstall");
  EXPECT_EQ(remove.arguments, "\"C:\\LUMO\\uninst.ins\"");
  EXPECT_EQ(LogLines("shortcut "),
            (std::vector<std::string>{"shortcut " + group + "\\Lumo IDE.lnk",
                                      "shortcut " + group + "\\Lumo Reference.lnk",
                                      "shortcut " + group + "\\Pavo Uninstall.lnk"}));

  // Again: the same three links, replaced.
  CreateProgramGroup();
  EXPECT_EQ(p.shell.links.size(), 3u);
  EXPECT_EQ(p.shell.saved.size(), 6u);

  // A link the shell could not save is not logged.
  Fresh();
  Folders();
  // Every save fails with this code, so no link is logged.
  p.shell.failure = static_cast<std::int32_t>(0x80004005);
  CreateProgramGroup();
  EXPECT_TRUE(LogLines("shortcut ").empty());
}

// FindProgramsFolder tries four sources in order: the shell's all-users Programs folder, the
// user's Programs folder, the HKLM Shell Folders value Common Programs, and the HKCU value
// Programs. The HKCU value is tried only when the HKLM key exists, so a missing HKLM key ends the
// search with false. Registry values such as "M" and "U" are ignored whenever the shell answers
// first.
TEST_F(ShortcutTest, ProgramsFolderFallbacks) {
  const std::string shellFolders = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const struct {
    const char* what;
    bool common, user;
    const char* machineValue;  // null: no machine key
    const char* userValue;
    const char* found;         // null: none
  } cases[] = {
      {"all users", true, true, "M", "U", "C:\\Common"},
      {"the user's", false, true, "M", "U", "C:\\User"},
      {"machine's list", false, false, "C:\\Machine", "C:\\UserList", "C:\\Machine"},
      {"user's list when the machine key gives nothing", false, false, "", "C:\\UserList", "C:\\UserList"},
      {"no machine key: nothing more", false, false, nullptr, "C:\\UserList", nullptr},
  };
  for (const auto& c : cases) {
    Fresh();
    if (c.common) p.shell.folders[plat::kCsidlCommonPrograms] = "C:\\Common";
    if (c.user) p.shell.folders[plat::kCsidlPrograms] = "C:\\User";
    if (c.machineValue) {
      // Indexing the map creates the HKLM key even when the case gives it no value.
      p.registry.keys[fake::Fold("HKLM" + shellFolders)];
      if (*c.machineValue) p.registry.setString("HKLM" + shellFolders, "Common Programs", c.machineValue);
    }
    p.registry.setString("HKCU" + shellFolders, "Programs", c.userValue);
    std::string folder;
    EXPECT_EQ(FindProgramsFolder(folder), c.found != nullptr) << c.what;
    if (c.found) EXPECT_EQ(folder, c.found) << c.what;
  }
}

// ApplyIdeSettings makes the program group only for a full edition; with kEditionRelease the shell
// ends up with no links.
TEST_F(ShortcutTest, FullEditionMakesTheGroupAnAddOnDoesNot) {
  Folders();
  Words(kEditionLumo);
  ApplyIdeSettings();
  EXPECT_EQ(p.shell.links.size(), 3u);

  Fresh();
  Folders();
  Words(kEditionRelease);
  ApplyIdeSettings();
  EXPECT_TRUE(p.shell.links.empty());
}

}  // namespace
