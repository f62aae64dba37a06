// The publication loops: staged sections of each kind copied into their
// registry keys, and the once-per-run registry message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environment/ide_settings.h"
#include "environment/publication.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

// The emulators' key: each published emulator gets a subkey under it, named after its Name value.
const std::string kEmulators = std::string(kLumo) + "\\Emulators";

// StageEntry allocates the run's next emulator section and stages the listed values in it. Publish
// then copies each counted section into the registry.
TEST_F(EnvironmentTest, EmulatorsWithTraceDepthAndDataInformation) {
  StageEntry(core::NextEmulatorSection,
             {{"Name", "EMU51"},
              {"DllName", "C:\\LUMO\\Bin\\old.dll"},
              {"HexMonitor", "C:\\LUMO\\mon.hex"},
              {"Hidden", "No"},
              {"MaxTrace", "1024"},
              {"DataInfoRAMSIZE", "800"},
              {"DataInfoSeg0Nb", "10"},
              {"DataInfoSeg0Addr", "FF00"},
              {"DataInfoSeg2Nb", "0x4"}});
  // A section with no Name is skipped entirely.
  StageEntry(core::NextEmulatorSection, {{"DllName", "a section without a name"}});
  // A later section of the same name: its values win, the others stay.
  StageEntry(core::NextEmulatorSection, {{"Name", "EMU51"}, {"DllName", "C:\\LUMO\\Bin\\new.dll"}});
  StageEntry(core::NextEmulatorSection, {{"Name", "Plain"}, {"TargetName", "XA"}});
  ASSERT_TRUE(Publish(Publication::Emulators));

  // Subkeys lists names folded to lower case and sorted, hence "emu51" although the key is created
  // as "EMU51".
  EXPECT_EQ(Subkeys(kEmulators), (std::vector<std::string>{"emu51", "plain"}));
  std::string e = kEmulators + "\\EMU51";
  EXPECT_EQ(Str(e, "Name"), "EMU51");
  // The later section's DllName replaced the first one, while HexMonitor, staged only in the first
  // section, survived.
  EXPECT_EQ(Str(e, "DllName"), "C:\\LUMO\\Bin\\new.dll");
  EXPECT_EQ(Str(e, "HexMonitor"), "C:\\LUMO\\mon.hex");
  EXPECT_FALSE(HasValue(e, "Filter"));
  // MaxTrace is stored as a DWORD read in decimal, so 1024 stays 1024. The DataInfo values are
  // read in hex: "800" becomes 0x800 = 2048.
  EXPECT_EQ(Dword(e, "MaxTrace"), 1024u);
  // A DataInfo-prefixed value never stays on the emulator key; the rest of its name becomes a
  // value under the DataInfo subkey.
  EXPECT_FALSE(HasValue(e, "DataInfoRAMSIZE"));
  EXPECT_EQ(Dword(e + "\\DataInfo", "RAMSIZE"), 0x800u);
  // DataInfoSeg<n>Nb becomes Size and DataInfoSeg<n>Addr becomes Addr under DataInfo\Seg<n>. "0x4"
  // reads like "4", and Seg2 gets only the Size it was given.
  EXPECT_EQ(Dword(e + "\\DataInfo\\Seg0", "Size"), 0x10u);
  EXPECT_EQ(Dword(e + "\\DataInfo\\Seg0", "Addr"), 0xFF00u);
  EXPECT_EQ(Dword(e + "\\DataInfo\\Seg2", "Size"), 0x4u);
  EXPECT_FALSE(HasValue(e + "\\DataInfo\\Seg2", "Addr"));
  EXPECT_EQ(Subkeys(e + "\\DataInfo"), (std::vector<std::string>{"seg0", "seg2"}));
  EXPECT_FALSE(HasKey(kEmulators + "\\Plain\\DataInfo"));
  EXPECT_FALSE(HasValue(kEmulators + "\\Plain", "MaxTrace"));
  // Keys made here get a null DACL; the HKCU keys of the DOS tools below keep the default
  // security.
  EXPECT_TRUE(p.registry.keys.at(fake::Fold(e + "\\DataInfo\\Seg0")).nullDacl);
  // Every key handle opened during publication has been closed again.
  EXPECT_EQ(p.registry.openHandles(), 0);

  // With no section of its kind staged the key is still made.
  Fresh();
  // Fresh resets the fake machine and the run's state, so nothing is staged.
  ASSERT_TRUE(Publish(Publication::Emulators));
  EXPECT_TRUE(HasKey(kEmulators));
  EXPECT_TRUE(Subkeys(kEmulators).empty());
}

TEST_F(EnvironmentTest, SectionsBeyondTheRunsCountAreNotPublished) {
  // An add-on over an earlier staging profile: the earlier file's sections
  // are still there, but only the ones this run allocated count.
  Stage("Emulator0", "Name", "Earlier0");
  Stage("Emulator1", "Name", "Earlier1");
  // One allocation makes the run's emulator count 1. Only Emulator0 is read; Emulator1, left from
  // the earlier profile, is ignored.
  core::NextEmulatorSection();
  ASSERT_TRUE(Publish(Publication::Emulators));
  EXPECT_EQ(Subkeys(kEmulators), std::vector<std::string>{"earlier0"});
}

TEST_F(EnvironmentTest, ManualsGroupedByTheirKeyPathAndHelpFiles) {
  // The key path is split at backslashes into nested keys under PDF-DOC. Name is its last part,
  // and Path is the installation folder C:\LUMO followed by the relative file.
  core::AddPdfEntry("8051-Tools\\AM51", "\\DOC\\AM51.PDF");
  core::AddPdfEntry("8051-Tools\\CC51", "\\DOC\\CC51.PDF");
  core::AddPdfEntry("Overview", "\\DOC\\ALL.PDF");
  core::AddHelpEntry("8051 Handbook", "\\Help\\51BOOK.HLP");
  // Staged with a blank at its end, which the profile API does not hand out.
  core::AddPdfEntry("SmartCard\\SmartXA-2 ", "\\DOC\\SXA2.PDF");
  ASSERT_TRUE(Publish(Publication::Pdf));
  ASSERT_TRUE(Publish(Publication::Help));
  std::string pdf = std::string(kLumo) + "\\PDF-DOC";
  // Both 8051-Tools entries share one parent key, which gets no Name of its own. A one-part path
  // such as "Overview" has its Name on its own key.
  EXPECT_EQ(Subkeys(pdf), (std::vector<std::string>{"8051-tools", "overview", "smartcard"}));
  EXPECT_EQ(Subkeys(pdf + "\\SmartCard"), std::vector<std::string>{"smartxa-2"});
  // The trailing blank of "SmartXA-2 " is dropped from both the key and its Name.
  EXPECT_EQ(Str(pdf + "\\SmartCard\\SmartXA-2", "Name"), "SmartXA-2");
  EXPECT_EQ(Str(pdf + "\\8051-Tools\\AM51", "Name"), "AM51");
  EXPECT_EQ(Str(pdf + "\\8051-Tools\\AM51", "Path"), "C:\\LUMO\\DOC\\AM51.PDF");
  EXPECT_EQ(Str(pdf + "\\8051-Tools\\CC51", "Name"), "CC51");
  EXPECT_FALSE(HasValue(pdf + "\\8051-Tools", "Name"));
  EXPECT_EQ(Str(pdf + "\\Overview", "Name"), "Overview");
  // Help entries go under HLP, keyed by their title, with the same folder-joined Path.
  EXPECT_EQ(Str(std::string(kLumo) + "\\HLP\\8051 Handbook", "Path"), "C:\\LUMO\\Help\\51BOOK.HLP");
}

// Tools and Targets read only sections and keys with fixed names, so MYTOOL and the Custom target
// are never looked at.
TEST_F(EnvironmentTest, ToolsAndTargetsWalkTheirFixedNames) {
  Stage("AM51", "Name", "AM51");
  Stage("AM51", "Path", "C:\\LUMO\\Bin\\am51v32.dll");
  Stage("AM51", "Source extensions", "*.a51;*.inc");
  Stage("AM51", "Linker", "0x");
  Stage("LK51", "Path", "no name: not published");
  Stage("MYTOOL", "Name", "MYTOOL");  // not one of the 54 names
  Stage("Targets", "80C51", "C:\\LUMO\\Bin\\target51.dll");
  Stage("NickName", "80C51", "8051 family");
  Stage("TargetInc", "80C51", "%LUMODIR%\\Inc;%LUMODIR%\\Inc\\51");
  Stage("TargetInc", "XA", "no Targets key: not published");
  Stage("Targets", "Custom", "not one of the 11 names");
  ASSERT_TRUE(Publish(Publication::Tools));
  ASSERT_TRUE(Publish(Publication::Targets));

  std::string tools = std::string(kLumo) + "\\Tools";
  // LK51 has a Path but no Name, so it is left out, like a nameless emulator.
  EXPECT_EQ(Subkeys(tools), std::vector<std::string>{"am51"});
  EXPECT_EQ(Str(tools + "\\AM51", "Path"), "C:\\LUMO\\Bin\\am51v32.dll");
  // Linker keeps only its first character: "0x" becomes "0" here, and "12" becomes "1" for the
  // user tool below.
  EXPECT_EQ(Str(tools + "\\AM51", "Linker"), "0");
  EXPECT_EQ(Str(tools + "\\AM51", "Source extensions"), "*.a51;*.inc");
  EXPECT_FALSE(HasValue(tools + "\\AM51", "NickName"));

  std::string targets = std::string(kLumo) + "\\Targets";
  // A target is published only when the Targets section gives it a DLL. The XA TargetInc has none,
  // so it is dropped.
  EXPECT_EQ(Subkeys(targets), std::vector<std::string>{"80c51"});
  std::string t = targets + "\\80C51";
  EXPECT_EQ(Str(t, "Name"), "80C51");
  // The Targets value becomes DllName, and the NickName and TargetInc sections supply the values
  // of the same names, keyed by the target's name.
  EXPECT_EQ(Str(t, "DllName"), "C:\\LUMO\\Bin\\target51.dll");
  EXPECT_EQ(Str(t, "NickName"), "8051 family");
  EXPECT_EQ(Str(t, "TargetInc"), "%LUMODIR%\\Inc;%LUMODIR%\\Inc\\51");
  EXPECT_FALSE(HasValue(t, "TargetLib"));
}

// User tools come from allocated sections, like emulators, and are published under UserTools by
// their Name.
TEST_F(EnvironmentTest, UserToolsAndDosTools) {
  StageEntry(core::NextUserToolSection,
             {{"Name", "Flasher"}, {"Path", "C:\\LUMO\\Bin\\flash.dll"}, {"Linker", "12"}, {"MicroFilter", "LPC9"}});
  ASSERT_TRUE(Publish(Publication::UserTools));
  std::string u = std::string(kLumo) + "\\UserTools\\Flasher";
  EXPECT_EQ(Str(u, "Linker"), "1");
  EXPECT_EQ(Str(u, "MicroFilter"), "LPC9");

  // The user's own DOS tool is never changed; a new one is created.
  p.registry.setString("HKCU\\Software\\CORVANE\\Dos Tools\\Make", "Command line", "mymake -k");
  // Make is staged with its own command line and a Filter, against the key the user already has.
  StageEntry(core::NextDosToolSection, {{"Name", "Make"}, {"Command line", "make"}, {"Filter", "*.mak"}});
  StageEntry(core::NextDosToolSection, {{"Name", "Grep"},
                                        {"Command line", "grep -n"},
                                        {"Filter", std::string(300, 'f')},
                                        {"To Filter", "*.c"},
                                        {"To Prompt", "Yes"}});
  // TransferDosTools writes into HKCU and leaves an existing tool key as it is, not even adding
  // the values it lacks.
  TransferDosTools();
  std::string dos = "HKCU\\Software\\CORVANE\\Dos Tools";
  EXPECT_EQ(Str(dos + "\\Make", "Command line"), "mymake -k");
  EXPECT_FALSE(HasValue(dos + "\\Make", "Filter"));
  EXPECT_EQ(Str(dos + "\\Grep", "Name"), "Grep");
  EXPECT_EQ(Str(dos + "\\Grep", "Command line"), "grep -n");
  // Filter is cut to 255 characters from the 300 staged.
  EXPECT_EQ(Str(dos + "\\Grep", "Filter"), std::string(255, 'f'));
  EXPECT_EQ(Str(dos + "\\Grep", "To Filter"), "*.c");
  // "Yes" is stored as its first letter.
  EXPECT_EQ(Str(dos + "\\Grep", "To Prompt"), "Y");
  // Keys of the user's own hive keep the default security.
  EXPECT_FALSE(p.registry.keys.at(fake::Fold(dos + "\\Grep")).nullDacl);
}

// Two failing key creations during ApplyIdeSettings show the registry box, string 1084, only once
// and with no owner window, and the function returns 1.
TEST_F(EnvironmentTest, RegistryMessageOnceForTwoFailingKeys) {
  p.registry.failingCreate.insert(fake::Fold(kEmulators));
  p.registry.failingCreate.insert(fake::Fold(std::string(kLumo) + "\\Tools"));
  core::AddHelpEntry("Handbook", "\\Help\\book.hlp");
  EXPECT_EQ(ApplyIdeSettings(), 1);
  ASSERT_EQ(p.ui.boxes.size(), 1u);
  EXPECT_EQ(p.ui.boxes[0].text, "Unable to create registry entries. Please, check rights.");
  EXPECT_EQ(p.ui.boxes[0].caption, "Pavo 6.1 Installation Program");
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOk | plat::kMbIconStop);
  EXPECT_EQ(p.ui.boxes[0].owner, plat::kNoWindow);
  // The other steps still ran.
  EXPECT_TRUE(HasKey(std::string(kLumo) + "\\HLP\\Handbook"));
  EXPECT_TRUE(HasKey(std::string(kLumo) + "\\Targets"));
  // The run log records the box once, as "box", its string id, the answer and the text.
  EXPECT_EQ(LogLines("box "), std::vector<std::string>{
                                  "box 1084 OK Unable to create registry entries. Please, check rights."});

  // "UserTools" says nothing when it fails, and neither do the ST5 key and
  // the HKEY_CURRENT_USER keys.
  Fresh();
  // Setting the ST5 feature word makes the ST5 step run, so its failing key is reached.
  Word(core::kToolsST5Mask, kAnyTool);
  p.registry.failingCreate.insert(fake::Fold(std::string(kLumo) + "\\UserTools"));
  p.registry.failingCreate.insert(fake::Fold(std::string(kLumo) + "\\ST5Derivatives"));
  p.registry.failingCreate.insert(fake::Fold("HKCU\\Software\\CORVANE\\Lumo\\Buttons"));
  // ConfigureEnvironment reaches the UserTools, ST5 and HKCU Buttons creations, and none of them
  // shows a box when it fails.
  ConfigureEnvironment();
  EXPECT_TRUE(p.ui.boxes.empty());
}

TEST_F(EnvironmentTest, EveryKeyWrittenIsLogged) {
  // The edition word and the staged PavoBin directory let the Path step run, so the Environment
  // key is written too.
  Words(kEditionLumo);
  Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
  StageEntry(core::NextEmulatorSection, {{"Name", "EMU"}});
  p.registry.setString("HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                       "Path", "C:\\WINNT");
  ApplyIdeSettings();
  // Each key created or written adds one "registry <path>" line.
  std::vector<std::string> lines = LogLines("registry ");
  auto logged = [&](const std::string& path) {
    return std::find(lines.begin(), lines.end(), "registry " + path) != lines.end();
  };
  EXPECT_TRUE(logged("HKLM\\Software\\CORVANE\\Lumo\\6.1\\Default Directories"));
  EXPECT_TRUE(logged("HKLM\\Software\\CORVANE\\Lumo\\6.1\\Emulators\\EMU"));
  EXPECT_TRUE(logged("HKLM\\Software\\CORVANE\\Lumo\\6.1\\Simulators\\XA-G3"));
  EXPECT_TRUE(logged("HKCR\\prjfile\\shell\\open\\command"));
  EXPECT_TRUE(logged("HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"));
  // Keys only looked at are not.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "registry HKLM\\Software\\CORVANE\\Lumo\\6.1\\Default Directories"),
            1);
}

// Only ST6Derivatives0 to ST6Derivatives24 are read, so section 25 is never seen, and section 3,
// which has no Name, is skipped. Values are copied as text, "0x400" included, and keys that were
// not staged are not written.
TEST_F(EnvironmentTest, St6DerivativesFromTheTwentyFiveFixedSections) {
  Stage("ST6Derivatives0", "Name", "ST6200");
  Stage("ST6Derivatives0", "CodeSize", "0x400");
  Stage("ST6Derivatives24", "Name", "ST6299");
  Stage("ST6Derivatives25", "Name", "beyond the table");
  Stage("ST6Derivatives3", "CodeSize", "no name");
  ASSERT_TRUE(Publish(Publication::ST6Derivatives));
  std::string st6 = std::string(kLumo) + "\\ST6Derivatives";
  EXPECT_EQ(Subkeys(st6), (std::vector<std::string>{"st6200", "st6299"}));
  EXPECT_EQ(Str(st6 + "\\ST6200", "CodeSize"), "0x400");
  EXPECT_FALSE(HasValue(st6 + "\\ST6200", "DataSize"));
}

}  // namespace
