// The writers' program: every writer's rows and the order the writers run
// in. The verbs, their operands and their stop rules are described beside
// Verb (writers_program.h).
#include "registration/writers_program.h"

#include <iterator>

namespace registration {

namespace {

// Conditions the program repeats.
constexpr char kFull[] = "@full";
// Holds when RELEASE is not among the feature words. It gates the target rows of the 8051, XA and
// 80251 families and the 8051 headers and samples. The OS and monitor rows write it out joined to
// their own keyword, as in "!RELEASE&OS51", which needs RELEASE unset and OS51 set.
constexpr char kNoRelease[] = "!RELEASE";
// Gates each add-on PDF component together with the manuals it brings, e.g. Install("smxaph") and
// the SmartXA Sim manual. Without AddonPDFHLP both are skipped, while the writer's simulator or
// emulator rows still run. Several such components, smxaph, sxa21ph and MRKI_3, are named by two
// writers, and each of those writers installs them under the same condition.
constexpr char kPdfHlp[] = "AddonPDFHLP";  // the add-on manuals and their components

// The manual the Flip51 simulator stages when it is absent, unless one of
// its neighbours will or neither the 8051 nor the XA tools are installed.
constexpr char kFlipGettingStarted[] =
    "!Flip51Emu&!Risc51Sim&!Risc51Emu&!LUMOINFINEON&8051-Tools|"
    "!Flip51Emu&!Risc51Sim&!Risc51Emu&!LUMOINFINEON&XA-Tools";

// The editions as the core writer's manuals tell them apart, one test after
// another: the MRK families, then the XE tools (none of these manuals), the
// ST6 edition, then every other.
constexpr char kMrkEdition[] = "@full&MRKITools|@full&MRKIITools";
// Needs the full edition, LUMOST6 and none of the MRK or XE keywords. It negates what kMrkEdition
// needs, and kOtherEdition negates LUMOST6, so for any feature words at most one of the three
// edition tests holds and the core writer stages a single edition's manuals. A full edition with
// XE-Tools and neither MRK family meets none of the three.
constexpr char kST6Edition[] = "@full&!MRKITools&!MRKIITools&!XE-Tools&LUMOST6";
// The full editions left over: neither MRK family, no XE tools, no LUMOST6. Example: words holding
// LUMO and 8051-Tools and none of the excluded keywords stage the Tarn index, Keyboard and Lumo
// manuals, and Getting started through the second alternative of kOtherEditionGettingStarted.
constexpr char kOtherEdition[] = "@full&!MRKITools&!MRKIITools&!XE-Tools&!LUMOST6";
// kOtherEdition narrowed by ST6-Tools. It can hold only where kOtherEdition holds, and never
// together with kST6Edition, which needs LUMOST6. Example: words outside the ST6 edition that
// include ST6-Tools.
constexpr char kOtherEditionST6[] = "@full&!MRKITools&!MRKIITools&!XE-Tools&!LUMOST6&ST6-Tools";
// Two alternatives over the same exclusions: LUMOPHILIPS, or LUMO together with 8051-Tools. Words
// with 8051-Tools but neither LUMOPHILIPS nor LUMO fail both, so the core writer stages no Getting
// started manual for them.
constexpr char kOtherEditionGettingStarted[] =
    "@full&!MRKITools&!MRKIITools&!XE-Tools&!LUMOST6&LUMOPHILIPS|"
    "@full&!MRKITools&!MRKIITools&!XE-Tools&!LUMOST6&LUMO&8051-Tools";

// Each Writer row opens a writer that runs until the next Writer row, and FindWriter takes the
// first row of a name, so a second writer with that name would never run. Member rows reuse
// writers: "XA converters" belongs to both XA-Tools and 80251-Tools and runs under each one that
// runs. Paired Remove conditions keep shared entries: S51Sim removes P8WE5 only without
// MifareTools, and MifareTools only without S51Sim; the two MRK families do the same for Starc and
// its tools.
constexpr Step kProgram[] = {
    // The development environment itself.
    Writer("core", nullptr, kStops),
    Install("Lumo_1", kFull), Install("Lumo_2", kFull), Install("Lumo_3", kFull),
    Install("Lumo_4", kFull),
    Install("Version", kFull), Install("Lumo_5", "@full&!LUMOST6"), Install("Debug", kFull),
    Simulator("SIM-ST6", "ST6-Tools"), Simulator("STARTERKIT-ST6", "ST6-Tools"),
    // after both simulators: the derivative sections share their name buffer
    Call("ST6Derivatives", "ST6-Tools"),
    Call("CoreSections", kFull),
    Help("Lumo32", kFull), Help("LumoScript", kFull),
    // The edition's manuals: which ones depends on the edition and its
    // families; the XE tools leave theirs to the XE8000 writer.
    Manual("Lumo General\\Lumo", kMrkEdition),
    Manual("Lumo General\\Getting started", kMrkEdition),
    Manual("Lumo General\\Lumo", kST6Edition),
    Manual("Lumo General\\Keyboard", kST6Edition),
    Manual("Hardware Index\\Tarn Index", kOtherEdition),
    Manual("Lumo General\\Lumo", kOtherEditionST6),
    Manual("Lumo General\\Keyboard", kOtherEdition),
    Manual("Lumo General\\Lumo", kOtherEdition),
    Manual("Lumo General\\Getting started", kOtherEditionGettingStarted),

    // The ST6 edition: the core writer, then its target whatever became of it.
    Writer("LUMOST6", nullptr, kGoesOn),
    Member("core"), Target("ST6"),

    Writer("AddOn-Tools", "AddOn-Tools", kStops),
    Install("Version"),

    Writer("8051-Tools", "8051-Tools", kStops),
    Target("80C51", kNoRelease),
    Install("os51", "!RELEASE&OS51"), Manual("8051-Tools\\OS51", "!RELEASE&OS51"),
    Install("mn51", "!RELEASE&MN51"), Emulator("Old-80C51ROM-Monitor", "!RELEASE&MN51"),
    Manual("8051-Tools\\MN51", "!RELEASE&MN51"), Emulator("80C51ROM-Monitor", "!RELEASE&MN51"),
    Install("headers", kNoRelease), Install("samples", kNoRelease),
    Member("AM51"), Member("CC51 or LK51"), Member("8051 converters"),

    Writer("AM51", "AM51", kStops),
    Install("am51"), Tool("AM51"), Help("8051 Handbook", "!LUMOINFINEON"),
    Manual("8051-Tools\\AM51"),

    Writer("CC51 or LK51", "CC51|LK51", kStops),
    Install("cc51_1"), Install("cc51_2"), Tool("CC51"), Tool("LK51"), Manual("8051-Tools\\CC51"),
    Manual("8051-Tools\\LK51"),

    Writer("8051 converters", "CC51|LK51", kGoesOn),
    Tool("HX51"), UserTool("OROM"), DosTool("OROM"), Tool("LIBMGR51"),

    Writer("EM51", "EM51", kGoesOn),
    Target("80C51"), Install("em51"), Emulator("EM-7730C"), Emulator("EM-7730C-40C"),
    Help("EM-7730C-40C"),
    Manual("Hardware Index\\Hardware Index"),

    Writer("XA-Tools", "XA-Tools", kStops),
    Target("XA", kNoRelease),
    Install("osxa", "!RELEASE&OSXA"), Manual("XA-Tools\\OSXA", "!RELEASE&OSXA"),
    Install("mnxa", "!RELEASE&MNXA"), Manual("XA-Tools\\MNXA", "!RELEASE&MNXA"),
    Emulator("XAROM-Monitor", "!RELEASE&MNXA"),
    Install("headers", "!RELEASE&!8051-Tools"), Install("samples", "!RELEASE&!8051-Tools"),
    Member("AMXA"), Member("CCXA or LKXA"), Member("XA converters"),

    Writer("AMXA", "AMXA", kStops),
    Install("amxa"), Tool("AMXA"), Tool("AM51 to AMXA"), Manual("XA-Tools\\AMXA"),
    Help("XA Handbook"),

    Writer("CCXA or LKXA", "CCXA|LKXA", kStops),
    Install("ccxa_1"), Install("ccxa_2"), Install("ccxa_3"), Tool("CCXA"), Tool("LKXA"),
    Tool("ODB"), Tool("R2P"),
    Manual("XA-Tools\\CCXA"), Manual("XA-Tools\\LKXA"), Help("XA Handbook"),

    Writer("XA converters", "CCXA|LKXA", kGoesOn),
    Tool("HX16"), Tool("LIBMGRXA"),

    Writer("80251-Tools", "80251-Tools", kStops),
    Target("80C251", kNoRelease),
    Install("mn251", "!RELEASE&MN251"), Manual("80251-Tools\\MN251", "!RELEASE&MN251"),
    Emulator("80251ROM-Monitor", "!RELEASE&MN251"),
    Member("AM251"), Member("CC251 or LK251"), Member("XA converters"),

    Writer("AM251", "AM251", kStops),
    Install("am251"), Tool("AM251"), Manual("80251-Tools\\AM251"),

    Writer("CC251 or LK251", "CC251|LK251", kStops),
    Install("cc251"), Tool("CC251"), Tool("LK251"), Manual("80251-Tools\\CC251"),
    Manual("80251-Tools\\LK251"),

    Writer("ST5-Tools", "ST5-Tools", kStops),
    Install("simst5"), Install("amst5"), Install("ccst5"), Install("lkst5"),
    Target("ST5"), Tool("AMST5"), Tool("CCST5"), Tool("LKST5"), Tool("HXST5"), Tool("LIBMGRST5"),
    Simulator("SIM-ST5"),
    Tool("CodePackerST5"),
    Manual("ST5-Tools\\AMST5"), Manual("ST5-Tools\\CCST5"), Manual("ST5-Tools\\LKST5"),
    Manual("ST5-Tools\\CodePackerST5"), Manual("ST5-Tools\\Prog_man"),
    Manual("ST5-Tools\\st52f500"),
    Absent(),
    Remove("Targets", "ST5"), Remove("Tools", "AMST5"), Remove("Tools", "CCST5"),
    Remove("Simulators", "SIM-ST5"),

    Writer("ST7-Tools", "ST7-Tools", kStops),
    Install("simst7"), Install("amst7"), Install("ccst7"), Install("lkst7"), Install("Wizard"),
    Install("OpiST7"),
    Target("ST7"), Tool("AMST7"), Tool("CCST7"), Tool("LKST7"), Tool("HXST7"), Simulator("SIM-ST7"),
    Tool("CodePackerST7"),
    Emulator("EMU3_ST7"), Emulator("DVP3_ST7"),
    Manual("ST7-Tools\\Getting started ST7"), Manual("ST7-Tools\\ST7 Manual"),
    Manual("ST7-Tools\\CodePackerST7"),
    Absent(),
    Remove("Targets", "ST7"), Remove("Tools", "AMST7"), Remove("Tools", "LKST7"),
    Remove("Tools", "CCST7"),
    Remove("Tools", "LIBMGRST7"), Remove("Tools", "CodePackerST7"), Remove("Simulators", "SIM-ST7"),

    Writer("XX-Sim", "XX-Sim", kStops),
    Install("Generic"), Target("Generic"), Simulator("Generic"),
    Absent(),
    Remove("Targets", "Generic"), Remove("Simulators", "Generic"),

    Writer("80C51MX", "80C51MX", kStops),
    Install("simmx"), Install("ammx"), Install("ccmx"), Install("lkmx"),
    Target("80C51MX"), Tool("AMMX"), Tool("CCMX"), Tool("LKMX"), Simulator("P80C51MX"),
    Simulator("P80C51MX*"), Tool("HX16"),
    Tool("LIBMGRMX"),
    Manual("MX-Tools\\AM51"), Manual("MX-Tools\\CC51"), Manual("MX-Tools\\LK51"),
    Manual("MX-Tools\\8051MX"),
    Manual("MX-Tools\\MX Data Book"),
    Absent(),
    Remove("Targets", "80C51MX"), Remove("Tools", "AMMX"), Remove("Tools", "CCMX"),
    Remove("Tools", "LIBMGRMX"),
    Remove("Simulators", "P80C51MX"),

    Writer("XE8000", "XE8000|TOOLSXE", kStops),
    Install("simxe"), Install("toolsxe"), Install("monxe"), Install("docxe"),
    Target("XE8000"), Tool("AXE"), Tool("CXE"), Tool("LXE"), Tool("XELOADER"), Tool("LIBMGRX80"),
    Tool("CodePackerXE"),
    Manual("XE-Tools\\CodePackerXE"), Manual("XE-Tools\\BN728_XE_new"),
    Simulator("CoolRISC-816"), Simulator("XE88LC01"), Simulator("XE88LC03"), Simulator("XE88LC05"),
    Simulator("XE88LC06"),
    Simulator("XE88LC02"), Emulator("XE-PROSTART2"),
    Call("XE8000Environment"),
    Manual("XE-Tools\\AMXE"), Manual("XE-Tools\\CCXE"), Manual("XE-Tools\\LKXE"),
    Manual("XE-Tools\\XE8000"),
    Manual("XE-Tools\\Getting started XE"), Manual("XE-Tools\\Lumo"),
    Absent(),
    Remove("Targets", "XE8000"), Remove("Tools", "AXE"), Remove("Tools", "CXE"),
    Remove("Simulators", "XE88LC01"),
    Remove("Simulators", "XE88LC03"), Remove("Simulators", "XE88LC05"),
    Remove("Simulators", "XE88LC06"),

    // The family has no keyword of its own; every member and manual of it
    // needs a bit of the ST6 word, which is what "ST6-Tools" tests.
    Writer("ST6 family", "ST6-Tools", kGoesOn),
    Member("AMST6 or LKST6"), Member("CCST6"), Member("ST6 converters"), Member("ST6 emulators"),
    Help("ST6 Instructions", "ST6-Tools"), Manual("ST6-Tools\\CCST6", "CCST6"),

    Writer("AMST6 or LKST6", "AMST6|LKST6", kStops),
    Install("amlkst6"), Tool("AMST6"), Tool("LKST6"),
    Manual("ST6-Tools\\AMST6"), Manual("ST6-Tools\\LKST6"),
    Manual("ST6-Tools\\Bit Addendum for ST6 Tools"),

    Writer("CCST6", "CCST6", kStops),
    Install("ccst6"), Tool("CCST6"),

    Writer("ST6 converters", "AMST6|CCST6|LKST6", kGoesOn),
    Tool("HXST6"), Tool("LIBMGRST6"),

    Writer("ST6 emulators", "ST6-Tools&!RELEASE", kGoesOn),
    Install("st6hds2"), Install("CBEBST62", "CEIBOEMUST6"), Install("SOFTDS62", "CEIBOEMUST6"),
    Target("ST6"), Emulator("ST6-HDS2"),
    Call("ST6ParallelDriver"),
    Emulator("EB-ST62", "CEIBOEMUST6"), Emulator("SofTec-DS62", "CEIBOEMUST6"),
    Help("EB-ST62"), Help("Softec-DS62"),
    Manual("ST6-Tools\\EB-ST62", "CEIBOEMUST6"), Manual("ST6-Tools\\Softec-DS62", "CEIBOEMUST6"),

    Writer("SXASim", "SXASim", kGoesOn),
    Install("smxasim"), Simulator("SmartXA"),
    Install("smxaph", kPdfHlp), Manual("SmartCard\\SmartXA Sim", kPdfHlp),
    Absent(),
    Remove("Simulators", "SmartXA"),

    Writer("SXAEmu", "SXAEmu", kGoesOn),
    Install("GenSXA01"), Emulator("Ferro-SXA"),
    Install("smxaph", kPdfHlp), Manual("SmartCard\\SmartXA Emu", kPdfHlp),
    Absent(),
    Remove("Emulators", "Ferro-SXA"),

    Writer("SXA2Sim", "SXA2Sim", kGoesOn),
    Install("sxa21sim"), Install("ccamsxa"), Simulator("SmartXA2"),
    Install("sxa21ph", kPdfHlp), Manual("SmartCard\\SmartXA Sim", kPdfHlp),
    Manual("SmartCard\\SmartXA-2 ", kPdfHlp),
    Absent(),
    Remove("Simulators", "SmartXA2"),

    Writer("SXA2Emu", "SXA2Emu", kGoesOn),
    Install("GenSX201"), Emulator("Ferro-SXA2"),
    Install("sxa21ph", kPdfHlp), Manual("SmartCard\\SmartXA-2 Emu", kPdfHlp),
    Manual("SmartCard\\Boards Modification", kPdfHlp),
    Manual("SmartCard\\Interface Board", kPdfHlp),
    Absent(),
    Remove("Emulators", "Ferro-SXA2"),

    Writer("S51Sim", "S51Sim", kGoesOn),
    Install("GenS5101"), Simulator("P8WE5 (S51Sim)"),
    Absent(),
    Remove("Simulators", "P8WE5", "!MifareTools"),

    Writer("S51Emu", "S51Emu", kGoesOn),
    Install("GenS5101"), Emulator("Ferro-WE"),
    Install("GenS51PH", kPdfHlp), Manual("SmartCard\\Interface Board", kPdfHlp),
    Absent(),
    Remove("Emulators", "Ferro-WE"),

    Writer("MRKITools", "MRKITools", kStops),
    Install("MRKI_1"), Install("MRKI_2"),
    Target("Starc"), ToolNick("AMSTC"), ToolNick("LKSTC"), Simulator("StcCore (MRKITools)"),
    Simulator("MRKI"), Tool("HXSTARC"),
    Install("MRKI_3", kPdfHlp), Manual("MRKITools\\MRK Assembler AMSTC", kPdfHlp),
    Manual("MRKITools\\MRK Linker LKSTC", kPdfHlp), Manual("MRKITools\\MRK Sim", kPdfHlp),
    Tool("LIBMGRSTARC"),
    Absent(),
    Remove("Targets", "Starc", "!MRKIITools"), Remove("Tools", "AMSTC", "!MRKIITools"),
    Remove("Tools", "HXSTARC", "!MRKIITools"), Remove("Tools", "LIBMGRSTARC", "!MRKIITools"),
    Remove("Simulators", "StcCore"), Remove("Simulators", "MRKI"),

    Writer("MRKIEmu", "MRKIEmu", kGoesOn),
    Install("GenSTC01"), Emulator("GenSTC01"),
    Install("MRKI_3", kPdfHlp), Manual("MRKITools\\MRK Emu", kPdfHlp),
    Absent(),
    Remove("Emulators", "GenSTC01"),

    Writer("MRKIITools", "MRKIITools", kStops),
    Install("MRKII_1"), Install("MRKII_2"),
    TargetNick("Starc"), Tool("AMSTC"), Tool("LKSTC"), Simulator("StcCore (MRKIITools)"),
    Simulator("MRKII"), Tool("HXSTARC"),
    Tool("LIBMGRSTARC"),
    Install("MRKII_3", kPdfHlp), Manual("MRKITools\\MRK Assembler AMSTC", kPdfHlp),
    Manual("MRKITools\\MRK Linker LKSTC", kPdfHlp), Manual("MRKITools\\MRK Sim", kPdfHlp),
    Absent(),
    Remove("Targets", "Starc", "!MRKITools"), Remove("Tools", "AMSTC", "!MRKITools"),
    Remove("Tools", "HXSTARC", "!MRKITools"), Remove("Tools", "LIBMGRSTARC", "!MRKITools"),
    Remove("Simulators", "StcCore"), Remove("Simulators", "MRKII"),

    Writer("MRKIIEmu", "MRKIIEmu", kGoesOn),
    Install("GenSTC201"), Emulator("OM6713-UDDB"),
    Absent(),
    Remove("Emulators", "OM6713-UDDB"),

    Writer("MifareTools", "MifareTools", kStops),
    Install("MifSim"), Simulator("P8WE5 (MifareTools)"), Simulator("P8RF5"),
    Install("MifPH", kPdfHlp), Manual("SmartCard\\MifareProX Errata", kPdfHlp),
    Manual("SmartCard\\MifareProX SW", kPdfHlp), Manual("SmartCard\\MifareProX Emu", kPdfHlp),
    Manual("SmartCard\\Interface Board", kPdfHlp),
    Absent(),
    Remove("Simulators", "P8WE5", "!S51Sim"), Remove("Simulators", "P8RF5"),

    Writer("MifareEmu", "MifareEmu", kGoesOn),
    Install("GenMif"), Emulator("Ferro-MFProX"), Emulator("EMUMIF"),
    Manual("SmartCard\\MifareProX Errata"), Manual("SmartCard\\MifareProX SW"),
    Manual("SmartCard\\MifareProX Emu"),
    Absent(),
    Remove("Emulators", "Ferro-MFProX"),

    Writer("MicSim", "MicSim", kStops),
    Install("DEBUGMC"), Install("AMMC"), Install("CCLKMC"),
    Target("ZudarEriro"), Tool("AMMC"), Tool("CCMC"), Tool("LKMC"), Simulator("ZudarEriro"),
    Tool("HX16"), Tool("LIBMGRMC"),
    Manual("MicSim\\AMMC"), Manual("MicSim\\CCMC"), Manual("MicSim\\LKMC"),
    Manual("MicSim\\ZudarEriro"),
    Absent(),
    Remove("Targets", "ZudarEriro"), Remove("Tools", "AMMC"), Remove("Tools", "CCMC"),
    Remove("Tools", "LIBMGRMC"),
    Remove("Simulators", "ZudarEriro"),

    Writer("T8XC51FP", "T8XC51FP", kGoesOn),
    Install("t8xc51fp"), Simulator("SIM51-PDK"), Simulator("T8XC51FP1"), Emulator("EM-7730C-PDK"),
    Emulator("TEM01"),
    Absent(),
    Remove("Simulators", "T8XC51FP1"), Remove("Emulators", "EM-7730C-PDK"),
    Remove("Emulators", "TEM01"),

    Writer("PAROSSim", "PAROSSim", kGoesOn),
    Install("paros"), Simulator("SIM51-PDK"), Simulator("T8XC51FP1"),

    Writer("PAROSEmu", "PAROSEmu", kGoesOn),
    Install("parosemu"), Emulator("EM-7730C-PDK"), Emulator("TEM01"),
    Absent(),
    Remove("Emulators", "TEM01"),

    Writer("Flip51Sim", "Flip51Sim", kGoesOn),
    Install("Flip51"), Simulator("SIM51-PDK"), Simulator("FLIP51(Generic)"),
    Manual("8051-Tools\\FLIP 8051 Bank Switching"),
    Absent(),
    Manual("Lumo General\\Getting started", kFlipGettingStarted),
    Remove("Simulators", "FLIP51(Generic)"),

    Writer("Flip51Emu", "Flip51Emu", kGoesOn),

    Writer("Risc51Sim", "Risc51Sim", kGoesOn),
    Install("Risc51_1"), Install("Risc51_2"), Simulator("SIM51-PDK"), Simulator("RISC51"),
    UserTool("HexMerger"), DosTool("CvHex"),
    Manual("8051-Tools\\RISC 8051 Bank Switching"),
    Manual("8051-Tools\\RISC 8051 Tools Differential"),
    Absent(),
    Remove("Simulators", "RISC51"),

    Writer("Risc51Emu", "Risc51Emu", kGoesOn),
    Call("NotImplemented"),

    Writer("CodePacker51", "CodePacker51", kGoesOn),
    Install("CPACK51"), Tool("CodePacker51"), Help("CodePacker51"),
    Manual("8051-Tools\\CodePacker51"),

    Writer("CodePackerXA", "CodePackerXA", kGoesOn),
    Install("CPACKXA"), Tool("CodePackerXA"),

    Writer("Triscend-E5", "Triscend-E5", kGoesOn),
    Install("Trie5"), Emulator("Triscend-E5"),
    Absent(),
    Remove("Emulators", "Triscend-E5"),

    Writer("MSC1210-OPI", "MSC1210-OPI", kGoesOn),
    Install("TI"), Emulator("MSC1210-OPI"), UserTool("MSC1210_LOADER"), DosTool("MSC1210_LOADER"),
    Absent(),
    Remove("Emulators", "MSC1210-OPI"),

    Writer("UPSD-OPI", "UPSD-OPI", kGoesOn),
    Install("UPSD"), Emulator("TETHER-ST-uPSD"),
    Absent(),
    Remove("Emulators", "TETHER-ST-uPSD"),

    Writer("LPC", "LPC", kStops),
    Install("LPC900"), TargetInclude("80C51"), Emulator("ICD900"),
    Absent(),
    Remove("Emulators", "ICD900"),

    Writer("EB-XA", "EB-XA", kGoesOn),
    Install("EB-XA"), Emulator("EB-XA"),
    Absent(),
    Remove("Emulators", "EB-XA"),

    Writer("CCPP51", "CCPP51", kGoesOn),
    Install("CCPP51"), Tool("CCPP51"),

    // The patch path of the wizard: the one component the patch names.
    Writer("patch", nullptr, kStops),
    Call("PatchComponent"),
};

// Each name must equal a Writer row's name, or UnresolvedSteps reports it under "run order".
// Writers reached only through Member rows, such as AM51, the converters and the ST6 members, are
// left out, as are core, AddOn-Tools, LUMOST6 and patch. Listing a member here too would run its
// rows a second time whenever its family also runs. A writer with no rows of its own, such as
// Flip51Emu, is found and logged when its test holds but does nothing.
constexpr const char* kRunOrder[] = {
    "8051-Tools", "EM51",        "XA-Tools",     "80251-Tools",  "ST5-Tools",   "ST7-Tools",
    "XX-Sim",     "80C51MX",     "XE8000",       "ST6 family",   "SXASim",      "SXAEmu",
    "SXA2Sim",    "SXA2Emu",     "S51Sim",       "S51Emu",       "MRKITools",   "MRKIEmu",
    "MRKIITools", "MRKIIEmu",    "MifareTools",  "MifareEmu",    "MicSim",      "T8XC51FP",
    "PAROSSim",   "PAROSEmu",    "Flip51Sim",    "Flip51Emu",    "Risc51Sim",   "Risc51Emu",
    "CodePacker51", "CodePackerXA", "Triscend-E5", "MSC1210-OPI", "UPSD-OPI", "LPC",
    "EB-XA",      "CCPP51",
};
// Pins the list at 38 names, so adding or dropping a writer here means changing this count too.
// Whether each name exists is checked by UnresolvedSteps, not here.
static_assert(std::size(kRunOrder) == 38);

}  // namespace

// A view over the whole constant array, valid for the life of the program. RunWriter, FindWriter
// and UnresolvedSteps index it by position, so a writer's rows are simply those after its Writer
// row.
std::span<const Step> Program() { return kProgram; }

// A view over kRunOrder, which RunOrder in writers.cpp hands on unchanged. The names are compared
// by content against Writer rows, not by pointer.
std::span<const char* const> ProgramRunOrder() { return kRunOrder; }

}  // namespace registration
