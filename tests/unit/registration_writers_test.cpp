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

}  // namespace
}  // namespace regtest
