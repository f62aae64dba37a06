// The tool-chain registration run by run: what each representative medium
// installs, in which order, and what it leaves in LUMO.ini, compared section
// by section with references written by hand; stop rules after a failed
// component; the ST6 driver question; the patch writer; and the program's
// own check of the rows and words it names.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text_rules.h"
#include "engine/uninstall_log.h"
#include "environment/ide_settings.h"
#include "registration/registration_context.h"
#include "registration/writers.h"
#include "registration_fixture.h"

namespace regtest {
namespace {


// Feature bits.
constexpr std::uint32_t kLumo = 1u << 0, kPhilips = 1u << 1, kLumoSt6 = 1u << 2,
                        kRelease = 1u << 3, kEnglish = 1u << 4, kInfineon = 1u << 7;
// Bits of the 8051 tools word; kLPC, bit 25, belongs to the same word.
constexpr std::uint32_t kAM51 = 1u << 0, kCC51 = 1u << 1, kLK51 = 1u << 2, kOS51 = 1u << 4,
                        kMN51 = 1u << 5, kLPC = 1u << 25;

// Appends the suffix to each item, as with " 1" for a component installed with result 1.
std::vector<std::string> Lines(std::initializer_list<const char*> items, const char* suffix = "") {
  std::vector<std::string> out;
  for (const char* i : items) out.push_back(std::string(i) + suffix);
  return out;
}

// An empty list means every step resolves to a writer, row or handler.
TEST(RegistrationProgram, EveryStepNamesAWriterRowOrHandlerThatExists) {
  EXPECT_EQ(registration::UnresolvedSteps(), std::vector<std::string>{});
}

// HasFeature answers 0 for a word it does not know: a misspelt condition
// would silently disable its step, so the program check names it.
TEST(RegistrationProgram, ConditionWordsThatAreNoKeywordAreNamed) {
  // Each case lists the words that are no keyword, in order of appearance; "cc51" passes, so case
  // does not matter, but a letter l for the digit 1 does.
  const struct {
    const char* condition;
    std::vector<std::string> unknown;
  } cases[] = {
      {"!RELEASE&OS51|@full&cc51", {}},
      {"MN251&!EMST6", {}},  // no bit carries them: known, always false
      {"!RELEASE&MN25l", {"MN25l"}},
      {"CC51|LK5l", {"LK5l"}},
      {"!8051-Tool&AM51|", {"8051-Tool", ""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(registration::UnknownConditionWords(c.condition), c.unknown) << c.condition;
}

// ---- a full kit ----------------------------------------------------------------

class FullKitTest : public RegistrationTest {
 protected:
  // Each test of the full kit sets every word and places each component of kComponents on the
  // medium.
  void SetUp() override {
    Word(core::kEditionMask, kLumo | kEnglish);
    Word(core::kTools51Mask, 0x7Fu | kLPC);       // AM51 .. T8XC51FP, LPC
    Word(core::kToolsXAMask, 0x1Fu | (1u << 25));  // AMXA .. MNXA, EB-XA
    Word(core::kToolsST6Mask, 0x17);               // AMST6, CCST6, LKST6, CEIBOEMUST6
    Word(core::kToolsMXMask, 0x27);                // AMMX, CCMX, LKXMX, 80C51MX
    Word(core::kToolsXEMask, 0x20001);             // TOOLSXE, CodePackerXE
    // Includes the PDF/help add-on bit 23, kPdfHlp in the stop rules.
    Word(core::kAddOnMask, 0x1DFFFFFF);            // every add-on, AddonPDFHLP too
    Word(core::kToolsST5Mask, 0x200027);
    Word(core::kToolsST7Mask, 0x200027);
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
  // The stale profile must be gone after the run, as the next check says.
  p.files.put(kLumoIni, "[Stale]\r\nName=from an earlier run\r\n");
  EXPECT_TRUE(Register());

  EXPECT_FALSE(p.files.has(kLumoIni)) << "a full edition starts from an empty staging profile";
  std::vector<std::string> installed;
  // Version is listed twice because both the core writer and the add-on writer install it.
  for (const std::string& c : kComponents) installed.push_back(core::LowerAscii(c) + " 1");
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
  // Compares what the run staged with the hand-written reference, section by section.
  ExpectSections(Staged(), LoadReference("full_kit.ini"));

  // Totals of entries the writers staged across the whole run, by kind.
  const core::EntryCounters& n = core::Counters();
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

// What the full kit did to the machine outside its uninstall log is in the
// machine's record, with default rights: the log, the system files it
// placed (not one the version library kept because it was newer), the Path
// entry and the XE8000 environment (NT), or the batch file's lines (98).
TEST_F(FullKitTest, TheMachineRecordNamesWhatTheRunDidToTheMachine) {
  const std::string record = "HKLM\\Software\\Pavo Setup\\6.1";
  const std::string environment = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  // Each pass calls Fresh and then SetUp again, since Fresh resets the words SetUp set.
  for (bool nt : {true, false}) {
    SCOPED_TRACE(nt ? "NT" : "Windows 98");
    Fresh();
    SetUp();
    core::Ctx().IsNT = nt;
    p.version.model = true;
    enginetest::DataFile d;
    long fresh = d.Add("NEW.DLL", "v3:new");
    long older = d.Add("OLD.DLL", "v3:older");
    // NEW.DLL is copied to the system folder plainly; OLD.DLL is copied with VERSION, which
    // compares it with the file already there.
    Component("Lumo_1",
              "md BIN\r\ncopy NEW.DLL BIN WINSYS P" + std::to_string(fresh) + " L6\r\ncopy OLD.DLL BIN WINSYS VERSION P" +
                  std::to_string(older) + " L8\r\n",
              d.bytes);
    // The system copy is already newer, and the No answer below keeps it, so OLD.DLL is not
    // placed.
    p.files.put("C:\\WINDOWS\\system32\\OLD.DLL", "v5:newer");
    p.ui.answers = {plat::kIdNo};  // the newer system file is kept
    // The one compiler folder present under gcc-lib\c816, whose name the NT run then writes into
    // C816_GCCLIB.
    p.files.put("C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02\\specs-2.txt", "/coolsoft\r\n");
    p.registry.setString(environment, "Path", "C:\\WINNT");
    p.files.put("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\n");
    // An earlier installation's record elsewhere: a full edition replaces it.
    p.registry.setString(record, "UninstallLog", "D:\\OLD\\uninst.ins");
    p.registry.setString(record + "\\Placed Files", "1", "C:\\WINDOWS\\system32\\THEIRS.DLL");

    // The log starts before the writers run and the environment is set after them, so placed files
    // and environment changes are both recorded.
    engine::StartUninstallLog(true);
    EXPECT_TRUE(Register());
    environment::ConfigureEnvironment();

    EXPECT_EQ(p.files.get("C:\\WINDOWS\\system32\\OLD.DLL"), "v5:newer");
    EXPECT_EQ(p.registry.getString(record, "UninstallLog"), "C:\\LUMO\\uninst.ins");
    // Only NEW.DLL is recorded: the previous THEIRS.DLL entry is replaced and the kept OLD.DLL
    // never enters.
    EXPECT_EQ(p.registry.getString(record + "\\Placed Files", "1"), "C:\\WINDOWS\\system32\\NEW.DLL");
    EXPECT_FALSE(p.registry.hasValue(record + "\\Placed Files", "2"));
    EXPECT_EQ(p.registry.hasValue(record, "PathEntry"), nt);
    if (nt) {
      EXPECT_EQ(p.registry.getString(record, "PathEntry"), "C:\\LUMO\\Bin");
      // The path element is put in front of the existing Path and the Bin folder is appended with
      // a closing semicolon.
      EXPECT_EQ(p.registry.getString(environment, "Path"), "%C816_PATH%;C:\\WINNT;C:\\LUMO\\Bin;");
      const std::string e = record + "\\Environment";
      EXPECT_EQ(p.registry.getString(e, "PathElement"), "%C816_PATH%");
      EXPECT_EQ(p.registry.getString(e, "C816_PATH"), "C:\\LUMO\\coolrcts\\win32\\bin");
      EXPECT_EQ(p.registry.getString(e, "GCC_EXEC_PREFIX"), "C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\");
      // The C816 root and library values use forward slashes, unlike the Path and GCC_EXEC_PREFIX
      // values.
      EXPECT_EQ(p.registry.getString(e, "C816_ROOT"), "C:/LUMO/coolrcts");
      EXPECT_EQ(p.registry.getString(e, "C816_GCCLIB"), "C:/LUMO/coolrcts/win32/lib/gcc-lib/c816/egcs-2.91.02");
      EXPECT_EQ(p.registry.getString(e, "C816_CLIB"), "C:/LUMO/coolrcts/win32/c816/lib");
      EXPECT_FALSE(p.registry.hasKey(record + "\\Batch Lines"));
    } else {
      const std::string b = record + "\\Batch Lines";
      EXPECT_EQ(p.registry.getString(b, "File"), "C:\\autoexec.bat");
      EXPECT_EQ(p.registry.getString(b, "Backup"), "C:\\autoexec.bak");
      std::string lines;
      // Six recorded batch lines, which must be exactly what follows the original first line of
      // the batch file.
      for (int n = 1; n <= 6; ++n) lines += p.registry.getString(b, std::to_string(n)) + "\n";
      EXPECT_EQ(p.files.get("C:\\autoexec.bat"), "@ECHO OFF\n" + lines);
      EXPECT_FALSE(p.registry.hasValue(b, "7"));
      EXPECT_FALSE(p.registry.hasKey(record + "\\Environment"));
    }
    // Only administrators may change it.
    for (const std::string& key : {record, record + "\\Placed Files"})
      EXPECT_FALSE(p.registry.keys[fake::Fold(key)].nullDacl) << key;
  }
}

// ---- representative media --------------------------------------------------------

struct MediumCase {
  // One medium: its words, whether it runs on NT, the components it has, the reference file its
  // staging must match, and the writers expected to run.
  const char* name;
  std::uint32_t edition, tools51, toolsXA, toolsST6, toolsMX;
  bool nt;
  std::vector<std::string> components;  // in the order they install
  const char* reference;
  std::vector<std::string> writers;
};

// Each row starts from Fresh, places its components and a previous LUMO.ini, and registers with no
// message box and no started program.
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
    Fresh();
    Word(core::kEditionMask, c.edition);
    Word(core::kTools51Mask, c.tools51);
    Word(core::kToolsXAMask, c.toolsXA);
    Word(core::kToolsST6Mask, c.toolsST6);
    Word(core::kToolsMXMask, c.toolsMX);
    core::Ctx().IsNT = c.nt;
    // Release media keep their components at the root of the source, the others under English\.
    bool release = (c.edition & kRelease) != 0;
    Components(c.components, release ? "" : "English\\");
    p.files.put(kLumoIni, "[Earlier]\r\n");
    EXPECT_TRUE(Register());

    std::vector<std::string> installed;
    for (const std::string& n : c.components) installed.push_back(core::LowerAscii(n) + " 1");
    EXPECT_EQ(Installed(), installed);
    EXPECT_EQ(LogLines("writer "), c.writers);
    ExpectSections(Staged(), LoadReference(c.reference));
    // Only a full edition starts from an empty staging profile.
    EXPECT_EQ(p.files.has(kLumoIni), release);
    // The streamed text is evaluated only on failure, so front() is never read from an empty list.
    EXPECT_TRUE(p.ui.boxes.empty()) << p.ui.boxes.front().text;
    EXPECT_TRUE(p.system.started.empty());
  }
}

// The core writer's own manuals, which the edition and its families decide
// one test after another; staged in this order, a manual twice where two
// tests both hold.
TEST_F(RegistrationTest, TheCoreStagesTheManualsOfItsEdition) {
  // Add-on bits for the MRKI and MRKII tools.
  constexpr std::uint32_t kMrkI = 1u << 2, kMrkII = 1u << 19;
  // The four manuals the core may stage; a case lists them in staging order.
  const char *lumo = "C:\\LUMO\\DOC\\LUMO.PDF", *start = "C:\\LUMO\\DOC\\GETSTART.PDF",
             *keyboard = "C:\\LUMO\\DOC\\KEYB_CV.PDF", *index = "C:\\LUMO\\DOC\\TARNIx.PDF";
  const struct {
    const char* name;
    std::uint32_t edition, tools51, toolsST6, toolsXE, addOn;
    std::vector<std::string> manuals;
  } cases[] = {
      {"MRKI tools, before every other test", kLumoSt6, kAM51, 0, 0x1, kMrkI, {lumo, start}},
      {"MRKII tools", kLumo, 0, 0, 0, kMrkII, {lumo, start}},
      {"XE tools: the XE8000 writer stages its own", kLumoSt6, 0, 0, 0x1, 0, {}},
      {"the ST6 edition", kLumoSt6, kAM51, 0x1, 0, 0, {lumo, keyboard}},
      {"LUMO alone", kLumo, 0, 0, 0, 0, {index, keyboard, lumo}},
      {"LUMO with ST6 tools", kLumo, 0, 0x1, 0, 0, {index, lumo, keyboard, lumo}},
      {"LUMO with 8051 tools", kLumo, kAM51, 0, 0, 0, {index, keyboard, lumo, start}},
      {"LUMOPHILIPS", kPhilips, 0, 0, 0, 0, {index, keyboard, lumo, start}},
      {"LUMOINFINEON with 8051 tools", kInfineon, kAM51, 0, 0, 0, {index, keyboard, lumo}},
      {"no full edition", kRelease, kAM51, 0x1, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Word(core::kEditionMask, c.edition | kEnglish);
    Word(core::kTools51Mask, c.tools51);
    Word(core::kToolsST6Mask, c.toolsST6);
    Word(core::kToolsXEMask, c.toolsXE);
    Word(core::kAddOnMask, c.addOn);
    Components({"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug"});
    // Only the core writer runs here, so any pdf section comes from it.
    registration::RegistrationContext ctx(session, core::Ctx());
    ASSERT_TRUE(registration::RunWriter(ctx, "core"));

    // A successful core writer leaves the continue flag at 1.
    EXPECT_EQ(ctx.ContinueFlag, 1);
    Sections staged = Staged();
    std::vector<std::string> manuals;
    // Reads pdf0, pdf1, ... up to the first gap, giving the manuals in the order they were staged.
    for (int n = 0; staged.count("pdf" + std::to_string(n)); ++n)
      manuals.push_back(staged["pdf" + std::to_string(n)]["path"]);
    EXPECT_EQ(manuals, c.manuals);
  }
}

TEST_F(RegistrationTest, AnAddOnAddsToTheEarlierStagingProfile) {
  Word(core::kEditionMask, kEnglish);
  // Bits 13, 15, 19, 23 and 26 of the add-on word, which give the writers SXA2Sim, MRKIITools,
  // MifareTools and MSC1210-OPI below.
  Word(core::kAddOnMask, (1u << 13) | (1u << 15) | (1u << 19) | (1u << 23) | (1u << 26));
  const std::vector<std::string> components = {
      "Version", "sxa21sim", "ccamsxa", "sxa21ph", "MRKII_1", "MRKII_2", "MRKII_3",
      "MifSim", "MifPH", "TI"};
  Components(components);
  // Loads the earlier reference into LUMO.ini before the run, as the profile an earlier
  // installation left.
  for (const auto& [section, keys] : LoadReference("addon_earlier.ini"))
    for (const auto& [key, value] : keys) p.profile.set(kLumoIni, section, key, value);
  EXPECT_TRUE(Register());

  std::vector<std::string> installed;
  for (const std::string& n : components) installed.push_back(core::LowerAscii(n) + " 1");
  EXPECT_EQ(Installed(), installed);
  EXPECT_EQ(LogLines("writer "), Lines({"core", "AddOn-Tools", "SXA2Sim", "MRKIITools",
                                        "MifareTools", "MSC1210-OPI"}));
  ExpectSections(Staged(), LoadReference("addon_staged.ini"));
  // Numbering starts again at 0: what the add-on does not write survives
  // (an emulator's "HexMonitor", a simulator's "Company", a tool's
  // nickname), what it writes empty is gone.
  ExpectSections(Final(), LoadReference("addon_final.ini"));
}

// ---- stop rules -----------------------------------------------------------------

constexpr std::uint32_t kSXASim = 1u << 0, kSXAEmu = 1u << 1, kMRKITools = 1u << 2,
                        kPdfHlp = 1u << 23;
// The core writer's components in install order; stop cases append family members to it.
const std::vector<std::string> kCore = {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4",
                                        "Version", "Lumo_5", "Debug"};

// One stop rule: the medium's words and components, the install results in turn, the writers run,
// and sections that must or must not be staged.
struct StopCase {
  const char* name;
  std::uint32_t edition, tools51, toolsST6, addOn;
  std::vector<std::string> onMedium;
  std::vector<std::string> installed;  // "<component> <result>", in turn
  std::vector<std::string> writers;
  std::vector<std::string> staged;     // sections this run staged
  std::vector<std::string> notStaged;
  std::size_t boxes;                   // 1086 on NT comes with the ST6 emulator member
};

TEST_F(RegistrationTest, TheFirstFailedComponentStopsTheRunAsTheWritersRulesSay) {
  // Takes the first list by value and appends the extra names to that copy.
  auto with = [](std::vector<std::string> a, std::initializer_list<const char*> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // In each row the failing component is the first one the writers ask for that onMedium lacks:
  // am51, samples, smxasim, Lumo_3, MRKI_2, amlkst6.
  const StopCase cases[] = {
      {"a failed member: its stopping siblings do nothing, the converters still stage, the "
       "later writers do not run",
       kLumo | kEnglish, kAM51 | kCC51 | kLK51 | (1u << 3), 0, 0,
       with(kCore, {"headers", "samples", "cc51_1", "cc51_2", "em51"}),
       with(Lines({"lumo_1", "lumo_2", "lumo_3", "lumo_4", "version", "lumo_5", "debug"}, " 1"),
            {"headers 1", "samples 1", "am51 0"}),
       Lines({"core", "8051-Tools", "AM51", "CC51 or LK51", "8051 converters"}),
       {"targets", "targetinc", "hx51", "usertool0", "dostool0", "libmgr51", "uninstall"},
       {"am51", "cc51", "lk51", "help2", "emulator0"}, 0},
      {"a family's own failed component ends it: no member runs, the converters stage nothing",
       kLumo | kEnglish, kCC51, 0, 0, with(kCore, {"headers", "cc51_1", "cc51_2"}),
       with(Lines({"lumo_1", "lumo_2", "lumo_3", "lumo_4", "version", "lumo_5", "debug"}, " 1"),
            {"headers 1", "samples 0"}),
       Lines({"core", "8051-Tools"}), {"targets", "targetinc", "uninstall"},
       {"cc51", "lk51", "hx51", "usertool0", "dostool0", "libmgr51"}, 0},
      {"a writer that does not stop stages whatever happened, but installs no more",
       kLumo | kEnglish, 0, 0, kSXASim | kSXAEmu | kPdfHlp, with(kCore, {"smxaph", "GenSXA01"}),
       with(Lines({"lumo_1", "lumo_2", "lumo_3", "lumo_4", "version", "lumo_5", "debug", "version"},
                  " 1"),
            {"smxasim 0"}),
       Lines({"core", "AddOn-Tools", "SXASim"}), {"simulator0", "pdf3"}, {"emulator0", "pdf4"},
       0},
      {"a failed core stages nothing of its own, the ST6 edition's target still comes, the "
       "add-on writer installs nothing",
       kLumoSt6 | kEnglish, 0, 0x1, kSXASim, {"Lumo_1", "Lumo_2", "Version", "smxasim"},
       {"lumo_1 1", "lumo_2 1", "lumo_3 0"}, Lines({"LUMOST6", "core", "AddOn-Tools"}),
       {"targets", "targetinc"}, {"simulator0", "st6derivatives0", "uninstall", "help0", "pdf0"},
       0},
      {"a stopping writer that fails half-way stages nothing",
       kLumo | kEnglish, 0, 0, kMRKITools | kPdfHlp, with(kCore, {"MRKI_1", "MRKI_3"}),
       with(Lines({"lumo_1", "lumo_2", "lumo_3", "lumo_4", "version", "lumo_5", "debug", "version",
                   "mrki_1"},
                  " 1"),
            {"mrki_2 0"}),
       Lines({"core", "AddOn-Tools", "MRKITools"}), {"pdf1"},
       {"targets", "amstc", "lkstc", "simulator0", "hxstarc", "libmgrstarc", "pdf2"}, 0},
      {"the ST6 family goes on after a failed member, each member under its own rule",
       kLumo | kEnglish, 0, 0x3, 0, with(kCore, {"ccst6", "st6hds2"}),
       with(Lines({"lumo_1", "lumo_2", "lumo_3", "lumo_4", "version", "lumo_5", "debug"}, " 1"),
            {"amlkst6 0"}),
       Lines({"core", "ST6 family", "AMST6 or LKST6", "CCST6", "ST6 converters", "ST6 emulators"}),
       {"hxst6", "libmgrst6", "targets", "emulator0", "help4", "pdf4"},
       {"amst6", "lkst6", "ccst6", "emulator1", "help5", "pdf5"}, 1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Word(core::kEditionMask, c.edition);
    Word(core::kTools51Mask, c.tools51);
    Word(core::kToolsST6Mask, c.toolsST6);
    Word(core::kAddOnMask, c.addOn);
    Components(c.onMedium);
    // A run with a failed component reports failure in every row.
    EXPECT_FALSE(Register());

    EXPECT_EQ(Installed(), c.installed);
    EXPECT_EQ(LogLines("writer "), c.writers);
    Sections staged = Staged();
    // Only the presence of sections is checked, not their values.
    for (const std::string& s : c.staged) EXPECT_TRUE(staged.count(s)) << s;
    for (const std::string& s : c.notStaged) EXPECT_FALSE(staged.count(s)) << s;
    EXPECT_EQ(p.ui.boxes.size(), c.boxes);
  }
}

// ---- the ST6 parallel-port driver ---------------------------------------------------

TEST_F(RegistrationTest, TheST6DriverIsOfferedOnNTAndStartedFromTheMediumWithoutWaiting) {
  // The question is asked only on NT, and the program starts only when the answer is Yes and it
  // can be started.
  const struct {
    const char* name;
    bool nt;
    std::string sourceDir;
    int answer;
    bool startFails;
    std::vector<std::string> started;
  } cases[] = {
      {"NT, Yes", true, "D:\\KIT\\DISK1\\", plat::kIdYes, false, {"D:\\KIT\\DISK1\\STMDRV\\Setup.exe"}},
      {"NT, No", true, "D:\\", plat::kIdNo, false, {}},
      {"NT, Yes, the program does not start", true, "D:\\", plat::kIdYes, true, {}},
      {"Windows 98: no question", false, "D:\\", plat::kIdYes, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Word(core::kEditionMask, kEnglish);
    Word(core::kToolsST6Mask, 0x10);  // CEIBOEMUST6 alone
    core::Ctx().IsNT = c.nt;
    core::Ctx().SourceDir = c.sourceDir;
    p.system.startFails = c.startFails;
    p.ui.answers.push_back(c.answer);
    // Each component gets a script and an empty data file under the source's English folder.
    for (const char* n : {"st6hds2", "CBEBST62", "SOFTDS62"}) {
      p.files.put(c.sourceDir + "English\\" + n + ".INS", "; here\r\n");
      p.files.put(c.sourceDir + "English\\" + n + ".DAT", "");
    }
    EXPECT_TRUE(Register());

    EXPECT_EQ(Installed(), Lines({"st6hds2 1", "cbebst62 1", "softds62 1"}));
    // One box on NT, none on Windows 98.
    ASSERT_EQ(p.ui.boxes.size(), c.nt ? 1u : 0u);
    if (c.nt) {
      EXPECT_EQ(p.ui.boxes[0].text, "#1086");
      EXPECT_EQ(p.ui.boxes[0].owner, p.ui.main);
    }
    // The started path is built from the case's source directory.
    EXPECT_EQ(p.system.started, c.started);
    // The emulators are staged whatever the answer.
    Sections staged = Staged();
    EXPECT_EQ(staged["emulator0"]["name"], "ST6-HDS2");
    EXPECT_EQ(staged["emulator2"]["name"], "SofTec-DS62");
  }
}

// ---- the patch path ------------------------------------------------------------------

TEST_F(RegistrationTest, ThePatchWriterInstallsTheOneComponentThePatchNames) {
  // Runs once with the patch component on the medium and once without.
  for (bool onMedium : {true, false}) {
    SCOPED_TRACE(onMedium ? "present" : "missing");
    Fresh();
    // The AM51 word is set, yet nothing but the patch component is installed.
    Word(core::kEditionMask, kLumo | kEnglish);  // a patch installs nothing else
    Word(core::kTools51Mask, kAM51);
    core::Ctx().PatchMask = 1;
    core::Ctx().PatchDisk = "SP2";
    if (onMedium) Components({"SP2"});
    Components(kCore);
    // InstallPatch reports whether the patch component installed, and only the patch writer runs.
    EXPECT_EQ(registration::InstallPatch(session), onMedium);
    EXPECT_EQ(LogLines("writer "), Lines({"patch"}));
    EXPECT_EQ(Installed(), Lines({onMedium ? "sp2 1" : "sp2 0"}));
    // The patch writer stages no profile sections, whether or not its component was present.
    EXPECT_TRUE(Staged().empty());
  }
}

}  // namespace
}  // namespace regtest
