// The tool-chain registration run by run: what each representative medium
// installs, in which order, and what it leaves in LUMO.ini, compared section
// by section with references written by hand; stop rules after a failed
// component; the ST6 driver question; the patch writer.
#include <gtest/gtest.h>

#include "registration/writers.h"
#include "registration_fixture.h"
#include "setup/text_rules.h"

namespace regtest {
namespace {

using setup::FeatureWord;

// Feature bits.
constexpr std::uint32_t kLumo = 1u << 0, kPhilips = 1u << 1, kLumoSt6 = 1u << 2,
                        kRelease = 1u << 3, kEnglish = 1u << 4, kInfineon = 1u << 7;
constexpr std::uint32_t kAM51 = 1u << 0, kCC51 = 1u << 1, kLK51 = 1u << 2, kOS51 = 1u << 4,
                        kMN51 = 1u << 5, kLPC = 1u << 25;

std::vector<std::string> Lines(std::initializer_list<const char*> items, const char* suffix = "") {
  std::vector<std::string> out;
  for (const char* i : items) out.push_back(std::string(i) + suffix);
  return out;
}

TEST(RegistrationProgram, EveryStepNamesAWriterRowOrHandlerThatExists) {
  EXPECT_EQ(registration::UnresolvedSteps(), std::vector<std::string>{});
}

// ---- a full kit ----------------------------------------------------------------

class FullKitTest : public RegistrationTest {
 protected:
  void SetUp() override {
    RegistrationTest::SetUp();
    Word(setup::kEditionMask, kLumo | kEnglish);
    Word(setup::kTools51Mask, 0x7Fu | kLPC);       // AM51 .. T8XC51FP, LPC
    Word(setup::kToolsXAMask, 0x1Fu | (1u << 25));  // AMXA .. MNXA, EB-XA
    Word(setup::kToolsST6Mask, 0x17);               // AMST6, CCST6, LKST6, CEIBOEMUST6
    Word(setup::kToolsMXMask, 0x27);                // AMMX, CCMX, LKXMX, 80C51MX
    Word(setup::kToolsXEMask, 0x20001);             // TOOLSXE, CodePackerXE
    Word(setup::kAddOnMask, 0x1DFFFFFF);            // every add-on, AddonPDFHLP too
    Word(setup::kToolsST5Mask, 0x200027);
    Word(setup::kToolsST7Mask, 0x200027);
    Components(kComponents);
  }

  // Every component of the kit in the order the writers install them.
  const std::vector<std::string> kComponents = {
      "Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug",  // core
      "Version",                                                             // add-on
      "os51", "mn51", "headers", "samples", "am51", "cc51_1", "cc51_2", "em51",
      "osxa", "mnxa", "amxa", "ccxa_1", "ccxa_2", "ccxa_3",
      "simst5", "amst5", "ccst5", "lkst5",
      "simst7", "amst7", "ccst7", "lkst7", "Wizard", "OpiST7",
      "Generic", "simmx", "ammx", "ccmx", "lkmx", "simxe", "toolsxe", "monxe", "docxe",
      "amlkst6", "ccst6", "st6hds2", "CBEBST62", "SOFTDS62",
      "smxasim", "smxaph", "GenSXA01", "smxaph", "sxa21sim", "ccamsxa", "sxa21ph",
      "GenSX201", "sxa21ph", "GenS5101", "GenS5101", "GenS51PH",
      "MRKI_1", "MRKI_2", "MRKI_3", "GenSTC01", "MRKI_3", "MRKII_1", "MRKII_2", "MRKII_3",
      "GenSTC201", "MifSim", "MifPH", "GenMif", "DEBUGMC", "AMMC", "CCLKMC",
      "t8xc51fp", "paros", "parosemu", "Flip51", "Risc51_1", "Risc51_2",
      "CPACK51", "CPACKXA", "Trie5", "TI", "UPSD", "LPC900", "EB-XA", "CCPP51"};
};

TEST_F(FullKitTest, InstallsEveryComponentInWriterOrderAndStagesTheReference) {
  p.files.put(kLumoIni, "[Stale]\r\nName=from an earlier run\r\n");
  Register();

  EXPECT_EQ(app.WizardState, 8);
  EXPECT_FALSE(p.files.has(kLumoIni)) << "a full edition starts from an empty staging profile";
  std::vector<std::string> installed;
  for (const std::string& c : kComponents) installed.push_back(setup::LowerAscii(c) + " 1");
  EXPECT_EQ(Installed(), installed);
  EXPECT_EQ(LogLines("writer "),
            Lines({"core", "AddOn-Tools", "8051-Tools", "AM51", "CC51 or LK51", "8051 converters",
                   "EM51", "XA-Tools", "AMXA", "CCXA or LKXA", "XA converters", "ST5-Tools",
                   "ST7-Tools", "XX-Sim", "80C51MX", "XE8000", "ST6 family", "AMST6 or LKST6",
                   "CCST6", "ST6 converters", "ST6 emulators", "SXASim", "SXAEmu", "SXA2Sim",
                   "SXA2Emu", "S51Sim", "S51Emu", "MRKITools", "MRKIEmu", "MRKIITools",
                   "MRKIIEmu", "MifareTools", "MifareEmu", "MicSim", "T8XC51FP", "PAROSSim",
                   "PAROSEmu", "Flip51Sim", "Flip51Emu", "Risc51Sim", "Risc51Emu",
                   "CodePacker51", "CodePackerXA", "Triscend-E5", "MSC1210-OPI", "UPSD-OPI", "LPC",
                   "EB-XA", "CCPP51"}));
  ExpectSections(Staged(), LoadReference("full_kit.ini"));

  const registration::EntryCounters& n = registration::Counters();
  EXPECT_EQ(n.simulators, 31);
  EXPECT_EQ(n.emulators, 27);
  EXPECT_EQ(n.userTools, 3);
  EXPECT_EQ(n.dosTools, 3);
  EXPECT_EQ(n.pdfs, 71);
  EXPECT_EQ(n.helps, 10);

  // The boxes of the run: the ST6 driver question (NT) and the placeholder.
  ASSERT_EQ(p.ui.boxes.size(), 2u);
  EXPECT_EQ(p.ui.boxes[0].text, "#1086");
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbYesNo | plat::kMbIconInformation);
  EXPECT_EQ(p.ui.boxes[0].caption, "#1061");
  EXPECT_EQ(p.ui.boxes[0].owner, p.ui.main);
  EXPECT_EQ(p.ui.boxes[1].text, "No yet implemented");
  EXPECT_EQ(p.ui.boxes[1].style, plat::kMbOk | plat::kMbIconExclamation);
  EXPECT_EQ(p.system.started, std::vector<std::string>{"D:\\STMDRV\\Setup.exe"});
  // The core writer brings the main window back after its directories.
  EXPECT_EQ(p.ui.focused, std::vector<plat::WindowId>{p.ui.main});
}

// ---- representative media --------------------------------------------------------

struct MediumCase {
  const char* name;
  std::uint32_t edition, tools51, toolsXA, toolsST6, toolsMX;
  bool nt;
  std::vector<std::string> components;  // in the order they install
  const char* reference;
  std::vector<std::string> writers;
};

TEST_F(RegistrationTest, RepresentativeMediaStageTheirReferences) {
  const MediumCase cases[] = {
      {"LUMOPHILIPS with the 8051, XA and 80C51MX tools", kPhilips | kEnglish, kAM51 | kCC51 | kLK51,
       0x7, 0, 0x20, true,
       {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug", "headers", "samples",
        "am51", "cc51_1", "cc51_2", "amxa", "ccxa_1", "ccxa_2", "ccxa_3", "simmx", "ammx", "ccmx",
        "lkmx"},
       "philips.ini",
       Lines({"core", "8051-Tools", "AM51", "CC51 or LK51", "8051 converters", "XA-Tools", "AMXA",
              "CCXA or LKXA", "XA converters", "80C51MX"})},
      {"LUMOST6 on Windows 98: no driver question", kLumoSt6 | kEnglish, 0, 0, 0x7, 0, false,
       {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Debug", "amlkst6", "ccst6", "st6hds2"},
       "lumost6.ini",
       Lines({"LUMOST6", "core", "ST6 family", "AMST6 or LKST6", "CCST6", "ST6 converters",
              "ST6 emulators"})},
      {"LUMOINFINEON with AM51 and MN51", kInfineon | kEnglish, kAM51 | kMN51, 0, 0, 0, true,
       {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug", "mn51", "headers",
        "samples", "am51"},
       "infineon.ini", Lines({"core", "8051-Tools", "AM51"})},
      {"a tool release: the families stage no target, kernel, monitor, headers or samples",
       kRelease, kAM51 | kCC51 | kLK51 | kOS51 | kMN51, 0x1, 0x1, 0, true,
       {"am51", "cc51_1", "cc51_2", "amxa", "amlkst6"}, "release.ini",
       Lines({"8051-Tools", "AM51", "CC51 or LK51", "8051 converters", "XA-Tools", "AMXA",
              "ST6 family", "AMST6 or LKST6", "ST6 converters"})},
      // LPC is a bit of the 8051 word, so "8051-Tools" holds with it; in a
      // release the family stages no target, and LPC restages "TargetInc"
      // of 80C51 alone.
      {"LPC in a tool release", kRelease, kLPC, 0, 0, 0, true, {"LPC900"}, "lpc_release.ini",
       Lines({"8051-Tools", "LPC"})},
  };
  for (const MediumCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Word(setup::kEditionMask, c.edition);
    Word(setup::kTools51Mask, c.tools51);
    Word(setup::kToolsXAMask, c.toolsXA);
    Word(setup::kToolsST6Mask, c.toolsST6);
    Word(setup::kToolsMXMask, c.toolsMX);
    setup::Ctx().IsNT = c.nt;
    bool release = (c.edition & kRelease) != 0;
    Components(c.components, release ? "" : "English\\");
    p.files.put(kLumoIni, "[Earlier]\r\n");
    Register();

    EXPECT_EQ(app.WizardState, 8);
    std::vector<std::string> installed;
    for (const std::string& n : c.components) installed.push_back(setup::LowerAscii(n) + " 1");
    EXPECT_EQ(Installed(), installed);
    EXPECT_EQ(LogLines("writer "), c.writers);
    ExpectSections(Staged(), LoadReference(c.reference));
    // Only a full edition starts from an empty staging profile.
    EXPECT_EQ(p.files.has(kLumoIni), release);
    EXPECT_TRUE(p.ui.boxes.empty()) << p.ui.boxes.front().text;
    EXPECT_TRUE(p.system.started.empty());
  }
}

TEST_F(RegistrationTest, AnAddOnAddsToTheEarlierStagingProfile) {
  Word(setup::kEditionMask, kEnglish);
  Word(setup::kAddOnMask, (1u << 13) | (1u << 15) | (1u << 19) | (1u << 23) | (1u << 26));
  const std::vector<std::string> components = {
      "Version", "sxa21sim", "ccamsxa", "sxa21ph", "MRKII_1", "MRKII_2", "MRKII_3",
      "MifSim", "MifPH", "TI"};
  Components(components);
  for (const auto& [section, keys] : LoadReference("addon_earlier.ini"))
    for (const auto& [key, value] : keys) p.profile.set(kLumoIni, section, key, value);
  Register();

  EXPECT_EQ(app.WizardState, 8);
  std::vector<std::string> installed;
  for (const std::string& n : components) installed.push_back(setup::LowerAscii(n) + " 1");
  EXPECT_EQ(Installed(), installed);
  EXPECT_EQ(LogLines("writer "), Lines({"core", "AddOn-Tools", "SXA2Sim", "MRKIITools",
                                        "MifareTools", "MSC1210-OPI"}));
  ExpectSections(Staged(), LoadReference("addon_staged.ini"));
  // Numbering starts again at 0: what the add-on does not write survives
  // (an emulator's "HexMonitor", a simulator's "Company", a tool's
  // nickname), what it writes empty is gone.
  ExpectSections(Final(), LoadReference("addon_final.ini"));
}

}  // namespace
}  // namespace regtest
