#include "registration/writers.h"

#include <string>

#include "core/features.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/profile_io.h"
#include "core/registry_paths.h"
#include "core/run_log.h"
#include "core/setup_context.h"
#include "platform/platform.h"
#include "registration/catalogue.h"
#include "registration/staging.h"
#include "registration/stale_entries.h"
#include "registration/xe8000_environment.h"

namespace registration {

namespace {

// ---- the program -------------------------------------------------------------
//
// A writer starts with a Writer step (its name, its test, whether it stops)
// and owns the steps up to the next Writer step. Steps before an Absent step
// run when the test holds; the steps after it, when it does not. A step with
// a condition runs only when that holds too.
//
// Stop rules: a writer calls the engine only while ContinueFlag is set. A
// stopping writer returns as soon as ContinueFlag is 0, so it stages nothing
// after a failed component (and nothing at all when the run had already
// failed); any other writer stages whatever happened. A failed component of
// a stopping family's own (its kernels, monitors, headers or samples) ends
// the family there, members included. Once the members run, each does under
// its own rules: a failed member does not keep its siblings from running.

enum class Verb : unsigned char {
  Writer,      // name, test; stops
  Absent,      // the steps that follow run when the test fails
  Install,     // component
  Tool,        // tool row, without its nickname
  ToolNick,    // tool row with its nickname
  Target,      // target row: every attribute it gives but the nickname
  TargetNick,  // target row with its nickname
  TargetInc,   // target row: "TargetInc" alone
  Simulator,   // simulator row id
  Emulator,    // emulator row id
  UserTool,    // user-tool row
  DosTool,     // DOS-tool row
  Pdf,         // manual
  Help,        // help file
  Member,      // member writer
  Remove,      // registry key below the Lumo key, entry
  Call,        // a step of its own (kCalls)
  Count
};

struct Step {
  Verb verb;
  const char* arg;
  const char* when = nullptr;  // condition; for Writer, the test
  const char* arg2 = nullptr;
  bool stops = false;
};

constexpr bool kStops = true;
constexpr bool kGoesOn = false;

constexpr Step Writer(const char* name, const char* test, bool stops) {
  return {Verb::Writer, name, test, nullptr, stops};
}
constexpr Step Absent() { return {Verb::Absent, nullptr}; }
constexpr Step I(const char* component, const char* when = nullptr) {
  return {Verb::Install, component, when};
}
constexpr Step T(const char* tool, const char* when = nullptr) { return {Verb::Tool, tool, when}; }
constexpr Step TN(const char* tool) { return {Verb::ToolNick, tool}; }
constexpr Step Tg(const char* target, const char* when = nullptr) {
  return {Verb::Target, target, when};
}
constexpr Step TgN(const char* target) { return {Verb::TargetNick, target}; }
constexpr Step TgInc(const char* target) { return {Verb::TargetInc, target}; }
constexpr Step S(const char* simulator, const char* when = nullptr) {
  return {Verb::Simulator, simulator, when};
}
constexpr Step E(const char* emulator, const char* when = nullptr) {
  return {Verb::Emulator, emulator, when};
}
constexpr Step U(const char* userTool) { return {Verb::UserTool, userTool}; }
constexpr Step D(const char* dosTool) { return {Verb::DosTool, dosTool}; }
constexpr Step P(const char* manual, const char* when = nullptr) {
  return {Verb::Pdf, manual, when};
}
constexpr Step H(const char* help, const char* when = nullptr) { return {Verb::Help, help, when}; }
constexpr Step M(const char* member) { return {Verb::Member, member}; }
constexpr Step R(const char* key, const char* entry, const char* when = nullptr) {
  return {Verb::Remove, key, when, entry};
}
constexpr Step C(const char* call, const char* when = nullptr) { return {Verb::Call, call, when}; }

// Conditions the program repeats.
constexpr char kFull[] = "@full";
constexpr char kNoRelease[] = "!RELEASE";
constexpr char kPdfHlp[] = "AddonPDFHLP";  // the add-on manuals and their components

// The manual the Flip51 simulator stages when it is absent, unless one of
// its neighbours will or neither the 8051 nor the XA tools are installed.
constexpr char kFlipGettingStarted[] =
    "!Flip51Emu&!Risc51Sim&!Risc51Emu&!LUMOINFINEON&8051-Tools|"
    "!Flip51Emu&!Risc51Sim&!Risc51Emu&!LUMOINFINEON&XA-Tools";

constexpr Step kProgram[] = {
    // The development environment itself.
    Writer("core", nullptr, kStops),
    I("Lumo_1", kFull), I("Lumo_2", kFull), I("Lumo_3", kFull), I("Lumo_4", kFull),
    I("Version", kFull), I("Lumo_5", "@full&!LUMOST6"), I("Debug", kFull),
    S("SIM-ST6", "ST6-Tools"), S("STARTERKIT-ST6", "ST6-Tools"),
    // after both simulators: the derivative sections share their name buffer
    C("ST6Derivatives", "ST6-Tools"),
    C("CoreSections", kFull),
    H("Lumo32", kFull), H("LumoScript", kFull),
    C("EditionManuals", kFull),

    // The ST6 edition: the core writer, then its target whatever became of it.
    Writer("LUMOST6", nullptr, kGoesOn),
    M("core"), Tg("ST6"),

    Writer("AddOn-Tools", "AddOn-Tools", kStops),
    I("Version"),

    Writer("8051-Tools", "8051-Tools", kStops),
    Tg("80C51", kNoRelease),
    I("os51", "!RELEASE&OS51"), P("8051-Tools\\OS51", "!RELEASE&OS51"),
    I("mn51", "!RELEASE&MN51"), E("Old-80C51ROM-Monitor", "!RELEASE&MN51"),
    P("8051-Tools\\MN51", "!RELEASE&MN51"), E("80C51ROM-Monitor", "!RELEASE&MN51"),
    I("headers", kNoRelease), I("samples", kNoRelease),
    M("AM51"), M("CC51 or LK51"), M("8051 converters"),

    Writer("AM51", "AM51", kStops),
    I("am51"), T("AM51"), H("8051 Handbook", "!LUMOINFINEON"), P("8051-Tools\\AM51"),

    Writer("CC51 or LK51", "CC51|LK51", kStops),
    I("cc51_1"), I("cc51_2"), T("CC51"), T("LK51"), P("8051-Tools\\CC51"), P("8051-Tools\\LK51"),

    Writer("8051 converters", "CC51|LK51", kGoesOn),
    T("HX51"), U("OROM"), D("OROM"), T("LIBMGR51"),

    Writer("EM51", "EM51", kGoesOn),
    Tg("80C51"), I("em51"), E("EM-7730C"), E("EM-7730C-40C"), H("EM-7730C-40C"),
    P("Hardware Index\\Hardware Index"),

    Writer("XA-Tools", "XA-Tools", kStops),
    Tg("XA", kNoRelease),
    I("osxa", "!RELEASE&OSXA"), P("XA-Tools\\OSXA", "!RELEASE&OSXA"),
    I("mnxa", "!RELEASE&MNXA"), P("XA-Tools\\MNXA", "!RELEASE&MNXA"),
    E("XAROM-Monitor", "!RELEASE&MNXA"),
    I("headers", "!RELEASE&!8051-Tools"), I("samples", "!RELEASE&!8051-Tools"),
    M("AMXA"), M("CCXA or LKXA"), M("XA converters"),

    Writer("AMXA", "AMXA", kStops),
    I("amxa"), T("AMXA"), T("AM51 to AMXA"), P("XA-Tools\\AMXA"), H("XA Handbook"),

    Writer("CCXA or LKXA", "CCXA|LKXA", kStops),
    I("ccxa_1"), I("ccxa_2"), I("ccxa_3"), T("CCXA"), T("LKXA"), T("ODB"), T("R2P"),
    P("XA-Tools\\CCXA"), P("XA-Tools\\LKXA"), H("XA Handbook"),

    Writer("XA converters", "CCXA|LKXA", kGoesOn),
    T("HX16"), T("LIBMGRXA"),

    Writer("80251-Tools", "80251-Tools", kStops),
    Tg("80C251", kNoRelease),
    I("mn251", "!RELEASE&MN251"), P("80251-Tools\\MN251", "!RELEASE&MN251"),
    E("80251ROM-Monitor", "!RELEASE&MN251"),
    M("AM251"), M("CC251 or LK251"), M("XA converters"),

    Writer("AM251", "AM251", kStops),
    I("am251"), T("AM251"), P("80251-Tools\\AM251"),

    Writer("CC251 or LK251", "CC251|LK251", kStops),
    I("cc251"), T("CC251"), T("LK251"), P("80251-Tools\\CC251"), P("80251-Tools\\LK251"),

    Writer("ST5-Tools", "ST5-Tools", kStops),
    I("simst5"), I("amst5"), I("ccst5"), I("lkst5"),
    Tg("ST5"), T("AMST5"), T("CCST5"), T("LKST5"), T("HXST5"), T("LIBMGRST5"), S("SIM-ST5"),
    T("CodePackerST5"),
    P("ST5-Tools\\AMST5"), P("ST5-Tools\\CCST5"), P("ST5-Tools\\LKST5"),
    P("ST5-Tools\\CodePackerST5"), P("ST5-Tools\\Prog_man"), P("ST5-Tools\\st52f500"),
    Absent(),
    R("Targets", "ST5"), R("Tools", "AMST5"), R("Tools", "CCST5"), R("Simulators", "SIM-ST5"),

    Writer("ST7-Tools", "ST7-Tools", kStops),
    I("simst7"), I("amst7"), I("ccst7"), I("lkst7"), I("Wizard"), I("OpiST7"),
    Tg("ST7"), T("AMST7"), T("CCST7"), T("LKST7"), T("HXST7"), S("SIM-ST7"), T("CodePackerST7"),
    E("EMU3_ST7"), E("DVP3_ST7"),
    P("ST7-Tools\\Getting started ST7"), P("ST7-Tools\\ST7 Manual"), P("ST7-Tools\\CodePackerST7"),
    Absent(),
    R("Targets", "ST7"), R("Tools", "AMST7"), R("Tools", "LKST7"), R("Tools", "CCST7"),
    R("Tools", "LIBMGRST7"), R("Tools", "CodePackerST7"), R("Simulators", "SIM-ST7"),

    Writer("XX-Sim", "XX-Sim", kStops),
    I("Generic"), Tg("Generic"), S("Generic"),
    Absent(),
    R("Targets", "Generic"), R("Simulators", "Generic"),

    Writer("80C51MX", "80C51MX", kStops),
    I("simmx"), I("ammx"), I("ccmx"), I("lkmx"),
    Tg("80C51MX"), T("AMMX"), T("CCMX"), T("LKMX"), S("P80C51MX"), S("P80C51MX*"), T("HX16"),
    T("LIBMGRMX"),
    P("MX-Tools\\AM51"), P("MX-Tools\\CC51"), P("MX-Tools\\LK51"), P("MX-Tools\\8051MX"),
    P("MX-Tools\\MX Data Book"),
    Absent(),
    R("Targets", "80C51MX"), R("Tools", "AMMX"), R("Tools", "CCMX"), R("Tools", "LIBMGRMX"),
    R("Simulators", "P80C51MX"),

    Writer("XE8000", "XE8000|TOOLSXE", kStops),
    I("simxe"), I("toolsxe"), I("monxe"), I("docxe"),
    Tg("XE8000"), T("AXE"), T("CXE"), T("LXE"), T("XELOADER"), T("LIBMGRX80"),
    T("CodePackerXE"),
    P("XE-Tools\\CodePackerXE"), P("XE-Tools\\BN728_XE_new"),
    S("CoolRISC-816"), S("XE88LC01"), S("XE88LC03"), S("XE88LC05"), S("XE88LC06"),
    S("XE88LC02"), E("XE-PROSTART2"),
    C("XE8000Environment"),
    P("XE-Tools\\AMXE"), P("XE-Tools\\CCXE"), P("XE-Tools\\LKXE"), P("XE-Tools\\XE8000"),
    P("XE-Tools\\Getting started XE"), P("XE-Tools\\Lumo"),
    Absent(),
    R("Targets", "XE8000"), R("Tools", "AXE"), R("Tools", "CXE"), R("Simulators", "XE88LC01"),
    R("Simulators", "XE88LC03"), R("Simulators", "XE88LC05"), R("Simulators", "XE88LC06"),

    // The family has no keyword of its own; every member and manual of it
    // needs a bit of the ST6 word, which is what "ST6-Tools" tests.
    Writer("ST6 family", "ST6-Tools", kGoesOn),
    M("AMST6 or LKST6"), M("CCST6"), M("ST6 converters"), M("ST6 emulators"),
    H("ST6 Instructions", "ST6-Tools"), P("ST6-Tools\\CCST6", "CCST6"),

    Writer("AMST6 or LKST6", "AMST6|LKST6", kStops),
    I("amlkst6"), T("AMST6"), T("LKST6"),
    P("ST6-Tools\\AMST6"), P("ST6-Tools\\LKST6"), P("ST6-Tools\\Bit Addendum for ST6 Tools"),

    Writer("CCST6", "CCST6", kStops),
    I("ccst6"), T("CCST6"),

    Writer("ST6 converters", "AMST6|CCST6|LKST6", kGoesOn),
    T("HXST6"), T("LIBMGRST6"),

    Writer("ST6 emulators", "ST6-Tools&!RELEASE", kGoesOn),
    I("st6hds2"), I("CBEBST62", "CEIBOEMUST6"), I("SOFTDS62", "CEIBOEMUST6"),
    Tg("ST6"), E("ST6-HDS2"),
    C("ST6ParallelDriver"),
    E("EB-ST62", "CEIBOEMUST6"), E("SofTec-DS62", "CEIBOEMUST6"),
    H("EB-ST62"), H("Softec-DS62"),
    P("ST6-Tools\\EB-ST62", "CEIBOEMUST6"), P("ST6-Tools\\Softec-DS62", "CEIBOEMUST6"),

    Writer("SXASim", "SXASim", kGoesOn),
    I("smxasim"), S("SmartXA"),
    I("smxaph", kPdfHlp), P("SmartCard\\SmartXA Sim", kPdfHlp),
    Absent(),
    R("Simulators", "SmartXA"),

    Writer("SXAEmu", "SXAEmu", kGoesOn),
    I("GenSXA01"), E("Ferro-SXA"),
    I("smxaph", kPdfHlp), P("SmartCard\\SmartXA Emu", kPdfHlp),
    Absent(),
    R("Emulators", "Ferro-SXA"),

    Writer("SXA2Sim", "SXA2Sim", kGoesOn),
    I("sxa21sim"), I("ccamsxa"), S("SmartXA2"),
    I("sxa21ph", kPdfHlp), P("SmartCard\\SmartXA Sim", kPdfHlp),
    P("SmartCard\\SmartXA-2 ", kPdfHlp),
    Absent(),
    R("Simulators", "SmartXA2"),

    Writer("SXA2Emu", "SXA2Emu", kGoesOn),
    I("GenSX201"), E("Ferro-SXA2"),
    I("sxa21ph", kPdfHlp), P("SmartCard\\SmartXA-2 Emu", kPdfHlp),
    P("SmartCard\\Boards Modification", kPdfHlp), P("SmartCard\\Interface Board", kPdfHlp),
    Absent(),
    R("Emulators", "Ferro-SXA2"),

    Writer("S51Sim", "S51Sim", kGoesOn),
    I("GenS5101"), S("P8WE5 (S51Sim)"),
    Absent(),
    R("Simulators", "P8WE5", "!MifareTools"),

    Writer("S51Emu", "S51Emu", kGoesOn),
    I("GenS5101"), E("Ferro-WE"),
    I("GenS51PH", kPdfHlp), P("SmartCard\\Interface Board", kPdfHlp),
    Absent(),
    R("Emulators", "Ferro-WE"),

    Writer("MRKITools", "MRKITools", kStops),
    I("MRKI_1"), I("MRKI_2"),
    Tg("Starc"), TN("AMSTC"), TN("LKSTC"), S("StcCore (MRKITools)"), S("MRKI"), T("HXSTARC"),
    I("MRKI_3", kPdfHlp), P("MRKITools\\MRK Assembler AMSTC", kPdfHlp),
    P("MRKITools\\MRK Linker LKSTC", kPdfHlp), P("MRKITools\\MRK Sim", kPdfHlp),
    T("LIBMGRSTARC"),
    Absent(),
    R("Targets", "Starc", "!MRKIITools"), R("Tools", "AMSTC", "!MRKIITools"),
    R("Tools", "HXSTARC", "!MRKIITools"), R("Tools", "LIBMGRSTARC", "!MRKIITools"),
    R("Simulators", "StcCore"), R("Simulators", "MRKI"),

    Writer("MRKIEmu", "MRKIEmu", kGoesOn),
    I("GenSTC01"), E("GenSTC01"),
    I("MRKI_3", kPdfHlp), P("MRKITools\\MRK Emu", kPdfHlp),
    Absent(),
    R("Emulators", "GenSTC01"),

    Writer("MRKIITools", "MRKIITools", kStops),
    I("MRKII_1"), I("MRKII_2"),
    TgN("Starc"), T("AMSTC"), T("LKSTC"), S("StcCore (MRKIITools)"), S("MRKII"), T("HXSTARC"),
    T("LIBMGRSTARC"),
    I("MRKII_3", kPdfHlp), P("MRKITools\\MRK Assembler AMSTC", kPdfHlp),
    P("MRKITools\\MRK Linker LKSTC", kPdfHlp), P("MRKITools\\MRK Sim", kPdfHlp),
    Absent(),
    R("Targets", "Starc", "!MRKITools"), R("Tools", "AMSTC", "!MRKITools"),
    R("Tools", "HXSTARC", "!MRKITools"), R("Tools", "LIBMGRSTARC", "!MRKITools"),
    R("Simulators", "StcCore"), R("Simulators", "MRKII"),

    Writer("MRKIIEmu", "MRKIIEmu", kGoesOn),
    I("GenSTC201"), E("OM6713-UDDB"),
    Absent(),
    R("Emulators", "OM6713-UDDB"),

    Writer("MifareTools", "MifareTools", kStops),
    I("MifSim"), S("P8WE5 (MifareTools)"), S("P8RF5"),
    I("MifPH", kPdfHlp), P("SmartCard\\MifareProX Errata", kPdfHlp),
    P("SmartCard\\MifareProX SW", kPdfHlp), P("SmartCard\\MifareProX Emu", kPdfHlp),
    P("SmartCard\\Interface Board", kPdfHlp),
    Absent(),
    R("Simulators", "P8WE5", "!S51Sim"), R("Simulators", "P8RF5"),

    Writer("MifareEmu", "MifareEmu", kGoesOn),
    I("GenMif"), E("Ferro-MFProX"), E("EMUMIF"),
    P("SmartCard\\MifareProX Errata"), P("SmartCard\\MifareProX SW"),
    P("SmartCard\\MifareProX Emu"),
    Absent(),
    R("Emulators", "Ferro-MFProX"),

    Writer("MicSim", "MicSim", kStops),
    I("DEBUGMC"), I("AMMC"), I("CCLKMC"),
    Tg("ZudarEriro"), T("AMMC"), T("CCMC"), T("LKMC"), S("ZudarEriro"), T("HX16"), T("LIBMGRMC"),
    P("MicSim\\AMMC"), P("MicSim\\CCMC"), P("MicSim\\LKMC"), P("MicSim\\ZudarEriro"),
    Absent(),
    R("Targets", "ZudarEriro"), R("Tools", "AMMC"), R("Tools", "CCMC"), R("Tools", "LIBMGRMC"),
    R("Simulators", "ZudarEriro"),

    Writer("T8XC51FP", "T8XC51FP", kGoesOn),
    I("t8xc51fp"), S("SIM51-PDK"), S("T8XC51FP1"), E("EM-7730C-PDK"), E("TEM01"),
    Absent(),
    R("Simulators", "T8XC51FP1"), R("Emulators", "EM-7730C-PDK"), R("Emulators", "TEM01"),

    Writer("PAROSSim", "PAROSSim", kGoesOn),
    I("paros"), S("SIM51-PDK"), S("T8XC51FP1"),

    Writer("PAROSEmu", "PAROSEmu", kGoesOn),
    I("parosemu"), E("EM-7730C-PDK"), E("TEM01"),
    Absent(),
    R("Emulators", "TEM01"),

    Writer("Flip51Sim", "Flip51Sim", kGoesOn),
    I("Flip51"), S("SIM51-PDK"), S("FLIP51(Generic)"), P("8051-Tools\\FLIP 8051 Bank Switching"),
    Absent(),
    P("Lumo General\\Getting started", kFlipGettingStarted),
    R("Simulators", "FLIP51(Generic)"),

    Writer("Flip51Emu", "Flip51Emu", kGoesOn),

    Writer("Risc51Sim", "Risc51Sim", kGoesOn),
    I("Risc51_1"), I("Risc51_2"), S("SIM51-PDK"), S("RISC51"), U("HexMerger"), D("CvHex"),
    P("8051-Tools\\RISC 8051 Bank Switching"), P("8051-Tools\\RISC 8051 Tools Differential"),
    Absent(),
    R("Simulators", "RISC51"),

    Writer("Risc51Emu", "Risc51Emu", kGoesOn),
    C("NotImplemented"),

    Writer("CodePacker51", "CodePacker51", kGoesOn),
    I("CPACK51"), T("CodePacker51"), H("CodePacker51"), P("8051-Tools\\CodePacker51"),

    Writer("CodePackerXA", "CodePackerXA", kGoesOn),
    I("CPACKXA"), T("CodePackerXA"),

    Writer("Triscend-E5", "Triscend-E5", kGoesOn),
    I("Trie5"), E("Triscend-E5"),
    Absent(),
    R("Emulators", "Triscend-E5"),

    Writer("MSC1210-OPI", "MSC1210-OPI", kGoesOn),
    I("TI"), E("MSC1210-OPI"), U("MSC1210_LOADER"), D("MSC1210_LOADER"),
    Absent(),
    R("Emulators", "MSC1210-OPI"),

    Writer("UPSD-OPI", "UPSD-OPI", kGoesOn),
    I("UPSD"), E("TETHER-ST-uPSD"),
    Absent(),
    R("Emulators", "TETHER-ST-uPSD"),

    Writer("LPC", "LPC", kStops),
    I("LPC900"), TgInc("80C51"), E("ICD900"),
    Absent(),
    R("Emulators", "ICD900"),

    Writer("EB-XA", "EB-XA", kGoesOn),
    I("EB-XA"), E("EB-XA"),
    Absent(),
    R("Emulators", "EB-XA"),

    Writer("CCPP51", "CCPP51", kGoesOn),
    I("CCPP51"), T("CCPP51"),

    // The patch path of the wizard: the one component the patch names.
    Writer("patch", nullptr, kStops),
    C("PatchComponent"),
};
constexpr std::size_t kProgramSize = std::size(kProgram);

constexpr const char* kRunOrder[] = {
    "8051-Tools", "EM51",        "XA-Tools",     "80251-Tools",  "ST5-Tools",   "ST7-Tools",
    "XX-Sim",     "80C51MX",     "XE8000",       "ST6 family",   "SXASim",      "SXAEmu",
    "SXA2Sim",    "SXA2Emu",     "S51Sim",       "S51Emu",       "MRKITools",   "MRKIEmu",
    "MRKIITools", "MRKIIEmu",    "MifareTools",  "MifareEmu",    "MicSim",      "T8XC51FP",
    "PAROSSim",   "PAROSEmu",    "Flip51Sim",    "Flip51Emu",    "Risc51Sim",   "Risc51Emu",
    "CodePacker51", "CodePackerXA", "Triscend-E5", "MSC1210-OPI", "UPSD-OPI", "LPC",
    "EB-XA",      "CCPP51",
};
static_assert(std::size(kRunOrder) == 38);

// ---- conditions ------------------------------------------------------------------

bool TermHolds(std::string_view term) {
  bool negated = !term.empty() && term.front() == '!';
  if (negated) term.remove_prefix(1);
  bool set = term == "@full" ? core::IsFullEdition() : core::HasFeature(term) != 0;
  return set != negated;
}

bool AllHold(std::string_view terms) {
  for (std::size_t start = 0;;) {
    std::size_t cut = terms.find('&', start);
    if (!TermHolds(terms.substr(start, cut == std::string_view::npos ? cut : cut - start)))
      return false;
    if (cut == std::string_view::npos) return true;
    start = cut + 1;
  }
}

// ---- the interpreter -------------------------------------------------------------

// What one writer's run works with.
struct WriterRun {
  RegistrationContext& ctx;
  const Step& head;
};

void DoInstall(WriterRun& run, const Step& s) {
  run.ctx.Install(s.arg);  // only while the run goes on
}

// Catalogue rows are found by name; the program is checked to name only
// rows that exist (UnresolvedSteps), so a miss stages nothing.
void DoTool(WriterRun&, const Step& s) {
  if (const ToolRow* t = FindTool(s.arg)) StageTool(*t, s.verb == Verb::ToolNick);
}

void DoTarget(WriterRun&, const Step& s) {
  const TargetRow* t = FindTarget(s.arg);
  if (!t) return;
  unsigned attributes = s.verb == Verb::TargetNick  ? kTargetWithNickName
                        : s.verb == Verb::TargetInc ? kTargetIncOnly
                                                    : kTargetAttributes;
  StageTarget(*t, attributes);
}

const EntryKind& KindOf(Verb v) {
  switch (v) {
    case Verb::Simulator: return kSimulators;
    case Verb::Emulator: return kEmulators;
    case Verb::UserTool: return kUserTools;
    default: return kDosTools;
  }
}

void DoEntry(WriterRun&, const Step& s) {
  const EntryKind& kind = KindOf(s.verb);
  if (const EntryRow* row = FindEntry(kind, s.arg)) StageEntry(kind, *row);
}

void DoPdf(WriterRun&, const Step& s) {
  if (const DocRow* d = FindDoc(kManuals, s.arg)) StagePdf(*d);
}

void DoHelp(WriterRun&, const Step& s) {
  if (const DocRow* d = FindDoc(kHelpFiles, s.arg)) StageHelp(*d);
}

void DoMember(WriterRun& run, const Step& s) {
  RunWriter(run.ctx, s.arg);
}

void DoRemove(WriterRun&, const Step& s) {
  RemoveStaleEntry(std::string(core::kLumoKey) + "\\" + s.arg, s.arg2);
}

// ---- the steps of their own --------------------------------------------------------

void StageST6DerivativeSections(WriterRun&) { StageST6Derivatives(); }

void StageCoreSections(WriterRun& run) {
  const std::string dest = core::Ctx().DestDir.str();
  core::WriteLumoProfile("Path", "Uninstall",
                          dest + "\\PAVORMV.EXE \"" + dest + "\\uninst.ins\"");
  core::WriteLumoProfile("Last Project", "Project", "NUL");
  const char* dirs[][2] = {{"PavoBin", "\\Bin"},
                           {"PavoInc", "\\Inc"},
                           {"PavoLib", "\\Lib"},
                           {"PavoCCLib", "\\Lib\\CCLib"},
                           {"PavoHelp", "\\Help"}};
  for (const auto& d : dirs) core::WriteLumoProfile(d[0], "Default Directories", dest + d[1]);
  plat::ui().repaint(run.ctx.MainWindow());
  plat::ui().setFocus(run.ctx.MainWindow());
}

// The manuals of the edition: which ones depends on the edition and its
// families, in this order of tests.
void StageEditionManuals(WriterRun&) {
  auto pdf = [](const char* name) {
    if (const DocRow* d = FindDoc(kManuals, name)) StagePdf(*d);
  };
  using core::HasFeature;
  if (HasFeature("MRKITools") || HasFeature("MRKIITools")) {
    pdf("Lumo General\\Lumo");
    pdf("Lumo General\\Getting started");
  } else if (HasFeature("XE-Tools")) {
    // the XE8000 writer stages its own
  } else if (HasFeature("LUMOST6")) {
    pdf("Lumo General\\Lumo");
    pdf("Lumo General\\Keyboard");
  } else {
    pdf("Hardware Index\\Tarn Index");
    if (HasFeature("ST6-Tools")) pdf("Lumo General\\Lumo");
    pdf("Lumo General\\Keyboard");
    if (HasFeature("LUMOPHILIPS") || (HasFeature("LUMO") && HasFeature("8051-Tools"))) {
      pdf("Lumo General\\Lumo");
      pdf("Lumo General\\Getting started");
    } else {
      pdf("Lumo General\\Lumo");
    }
  }
}

void PrepareXE8000(WriterRun&) { PrepareXE8000Environment(); }

// The ST6 emulator needs a kernel driver on Windows NT; its installer is on
// the medium and is left to run on its own.
void OfferParallelDriver(WriterRun&) {
  if (!core::Ctx().IsNT) return;
  if (core::Ask(core::Box::ParallelDriver) != plat::kIdYes) return;
  core::PathParts source = core::SplitPath(core::Ctx().SourceDir.view());
  plat::sys().startProgram(source.drive + source.dir + "STMDRV\\Setup.exe");
}

void ShowNotImplemented(WriterRun&) { core::AskWithText(core::Box::NotImplemented, "No yet implemented"); }

void InstallPatchComponent(WriterRun& run) { run.ctx.Install(core::Ctx().PatchDisk.view()); }

struct CallRow {
  const char* name;
  void (*handler)(WriterRun&);
};
constexpr CallRow kCalls[] = {
    {"ST6Derivatives", StageST6DerivativeSections},
    {"CoreSections", StageCoreSections},
    {"EditionManuals", StageEditionManuals},
    {"XE8000Environment", PrepareXE8000},
    {"ST6ParallelDriver", OfferParallelDriver},
    {"NotImplemented", ShowNotImplemented},
    {"PatchComponent", InstallPatchComponent},
};

const CallRow* FindCall(std::string_view name) {
  for (const CallRow& c : kCalls)
    if (name == c.name) return &c;
  return nullptr;
}

void DoCall(WriterRun& run, const Step& s) {
  if (const CallRow* c = FindCall(s.arg)) c->handler(run);
}

void DoNothing(WriterRun&, const Step&) {}

// One handler per verb, in the order of Verb.
using Handler = void (*)(WriterRun&, const Step&);
constexpr Handler kHandlers[] = {
    DoNothing,  // Writer: never dispatched
    DoNothing,  // Absent: never dispatched
    DoInstall, DoTool,  DoTool,  DoTarget, DoTarget, DoTarget, DoEntry, DoEntry,
    DoEntry,   DoEntry, DoPdf,   DoHelp,   DoMember, DoRemove, DoCall,
};
static_assert(std::size(kHandlers) == static_cast<std::size_t>(Verb::Count));

std::size_t FindWriter(std::string_view name) {
  for (std::size_t i = 0; i < kProgramSize; ++i)
    if (kProgram[i].verb == Verb::Writer && name == kProgram[i].arg) return i;
  return kProgramSize;
}

}  // namespace

bool ConditionHolds(const char* condition) {
  if (!condition || !*condition) return true;
  std::string_view text(condition);
  for (std::size_t start = 0;;) {
    std::size_t cut = text.find('|', start);
    if (AllHold(text.substr(start, cut == std::string_view::npos ? cut : cut - start))) return true;
    if (cut == std::string_view::npos) return false;
    start = cut + 1;
  }
}

std::vector<std::string> UnknownConditionWords(std::string_view condition) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= condition.size()) {
    std::size_t cut = condition.find_first_of("|&", start);
    if (cut == std::string_view::npos) cut = condition.size();
    std::string_view term = condition.substr(start, cut - start);
    if (!term.empty() && term.front() == '!') term.remove_prefix(1);
    if (term != "@full" && !core::IsKnownKeyword(term)) out.emplace_back(term);
    start = cut + 1;
  }
  return out;
}

bool RunWriter(RegistrationContext& ctx, std::string_view name) {
  std::size_t at = FindWriter(name);
  if (at == kProgramSize) return false;
  const Step& head = kProgram[at];
  bool present = ConditionHolds(head.when);
  if (present) core::LogLine("writer " + std::string(head.arg));
  WriterRun run{ctx, head};
  bool absentPart = false;
  bool membersRun = false;
  for (std::size_t i = at + 1; i < kProgramSize && kProgram[i].verb != Verb::Writer; ++i) {
    const Step& s = kProgram[i];
    if (s.verb == Verb::Absent) {
      absentPart = true;
      continue;
    }
    if (absentPart == present || !ConditionHolds(s.when)) continue;
    // A stopping writer goes no further once the run has failed, unless a
    // member of its own failed: the later members answer for themselves.
    bool memberAfterMember = s.verb == Verb::Member && membersRun;
    if (head.stops && !ctx.ContinueFlag && !memberAfterMember) break;
    if (s.verb == Verb::Member) membersRun = true;
    kHandlers[static_cast<std::size_t>(s.verb)](run, s);
  }
  return true;
}

std::span<const char* const> RunOrder() { return kRunOrder; }

std::vector<std::string> UnresolvedSteps() {
  std::vector<std::string> out;
  const char* writer = "";
  for (const Step& s : kProgram) {
    bool found = true;
    switch (s.verb) {
      case Verb::Writer: writer = s.arg; break;
      case Verb::Tool:
      case Verb::ToolNick: found = FindTool(s.arg) != nullptr; break;
      case Verb::Target:
      case Verb::TargetNick:
      case Verb::TargetInc: found = FindTarget(s.arg) != nullptr; break;
      case Verb::Simulator:
      case Verb::Emulator:
      case Verb::UserTool:
      case Verb::DosTool: found = FindEntry(KindOf(s.verb), s.arg) != nullptr; break;
      case Verb::Pdf: found = FindDoc(kManuals, s.arg) != nullptr; break;
      case Verb::Help: found = FindDoc(kHelpFiles, s.arg) != nullptr; break;
      case Verb::Member: found = FindWriter(s.arg) != kProgramSize; break;
      case Verb::Call: found = FindCall(s.arg) != nullptr; break;
      default: break;
    }
    if (!found) out.push_back(std::string(writer) + ": " + s.arg);
    if (s.when)
      for (const std::string& word : UnknownConditionWords(s.when))
        out.push_back(std::string(writer) + ": condition word " + word);
  }
  for (const char* name : kRunOrder)
    if (FindWriter(name) == kProgramSize) out.push_back(std::string("run order: ") + name);
  return out;
}

}  // namespace registration
