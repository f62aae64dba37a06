/*
 * Holds the fixed tables that registration writes out: tool sections, targets, simulators,
 * emulators, user and DOS tools, manuals, help files and ST6 derivatives. Each table is exported
 * as a span, or as an EntryKind that pairs a section name with its column names and rows. Cells
 * are kept as text, and many of them are paths under the installation directory that begin with a
 * backslash. Lookups scan a table in order and return the first exact match or null. ExpandCell
 * turns a cell into its final text against the destination and Windows directories.
 */
#include "registration/catalogue.h"

#include "core/text_rules.h"

namespace registration {

namespace {

// Besides a leading backslash, this is the only prefix ExpandCell rewrites. Of the rows here, only
// the MSC1210_LOADER user tool path carries it.
constexpr char kWindowsDirTag[] = "<WindowsDir>";

// ---- tool sections ---------------------------------------------------------
// name, interface library, source extensions, object extensions, linker, nickname
constexpr ToolRow kToolRows[] = {
    {"AM51", "\\Bin\\am51v32.dll", "*.a51;*.x51;*.inc;*.src", "*.obj", "0", nullptr},
    {"CC51", "\\Bin\\cc51v32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LK51", "\\Bin\\lk51v32.dll", "*.obj", "*.aof", "1", nullptr},
    {"HX51", "\\Bin\\hx51v32.dll", "*.aof", "*.hex", "0", nullptr},
    {"LIBMGR51", "\\Bin\\lib51v32.dll", "", "", "0", nullptr},
    {"AMXA", "\\Bin\\amxav32.dll", "*.axa;*.x51;*.inc;*.src", "*.obj", "0", nullptr},
    {"AM51 to AMXA", "\\Bin\\am512axa.dll", "*.a51", "*.axa", "0", nullptr},
    {"CCXA", "\\Bin\\ccxav32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LKXA", "\\Bin\\lkxav32.dll", "*.obj", "*.aof", "1", nullptr},
    {"ODB", "\\Bin\\odbxav32.dll", "*.aof", "*.dbg", "0", nullptr},
    {"R2P", "\\Bin\\omf2pant.dll", "*.aof", "*.abs", "0", nullptr},
    {"HX16", "\\Bin\\hx16v32.dll", "*.aof", "*.hex", "0", nullptr},
    {"LIBMGRXA", "\\Bin\\libxav32.dll", "", "", "0", nullptr},
    {"AM251", "\\Bin\\am25v32.dll", "*.251;*.inc", "*.obj", "0", nullptr},
    {"CC251", "\\Bin\\cc25v32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LK251", "\\Bin\\lk25v32.dll", "*.obj", "*.aof", "1", nullptr},
    {"AMST6", "\\Bin\\ams6v32.dll", "*.st6;*.asm;*.inc;*.src", "*.obj", "0", nullptr},
    {"LKST6", "\\Bin\\lks6v32.dll", "*.obj", "*.aof", "1", nullptr},
    {"CCST6", "\\Bin\\ccs6v32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"HXST6", "\\Bin\\hxst6v32.dll", "*.aof", "*.hex", "0", nullptr},
    {"LIBMGRST6", "\\Bin\\libs6v32.dll", "", "", "0", nullptr},
    {"AMSTC", "\\Bin\\amscv32.dll", "*.stc;*.inc", "*.obj", "0", "MRK Assembler (AMSTC)"},
    {"LKSTC", "\\Bin\\lkscv32.dll", "*.obj", "*.aof", "1", "MRK Linker (LKSTC)"},
    {"HXSTARC", "\\Bin\\hxstcv32.dll", "*.aof", "*.hex", "0", nullptr},
    {"LIBMGRSTARC", "\\Bin\\lib51v32.dll", "", "", "0", nullptr},
    {"AMMC", "\\Bin\\ammcv32.dll", "*.mic;*.inc;*.src", "*.obj", "0", nullptr},
    {"CCMC", "\\Bin\\ccmcv32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LKMC", "\\Bin\\lkmcv32.dll", "*.obj", "*.aof", "1", nullptr},
    {"LIBMGRMC", "\\Bin\\lib51v32.dll", "", "", "0", nullptr},
    {"AMMX", "\\Bin\\ammxv32.dll", "*.a51;*.inc", "*.obj", "0", nullptr},
    {"CCMX", "\\Bin\\ccmxv32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LKMX", "\\Bin\\lkmxv32.dll", "*.obj", "*.aof", "1", nullptr},
    {"LIBMGRMX", "\\Bin\\libxav32.dll", "", "", "0", nullptr},
    {"AXE", "\\coolrcts\\win32\\Bin\\axev32.dll", "*.s", "*.o", "0", nullptr},
    {"CXE", "\\coolrcts\\win32\\Bin\\cxev32.dll", "*.c;*.h", "*.o", "0", nullptr},
    {"LXE", "\\coolrcts\\win32\\Bin\\lxev32.dll", "*.o", "*.axe", "1", nullptr},
    {"XELOADER", "\\coolrcts\\win32\\Bin\\loaderxe.dll", "*.axe;*.hex", "*.axe", "3", nullptr},
    {"LIBMGRX80", "\\coolrcts\\win32\\Bin\\libmgrxe.dll", "", "", "0", nullptr},
    {"CodePackerXE", "\\Bin\\cpackx80.dll", "*.axe", "*.axe", "2", nullptr},
    {"CodePacker51", "\\Bin\\cpack51.dll", "*.aof", "*.aof", "2", nullptr},
    {"CCPP51", "\\Bin\\ccpp51.dll", "*.cpp;*.h", "*.obj", "0", nullptr},
    {"AMST5", "\\Bin\\amst5v32.dll", "*.st5;*.asm;*.src;*.inc", "*.obj", "0", nullptr},
    {"CCST5", "\\Bin\\ccs5v32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LKST5", "\\Bin\\lks5v32.dll", "*.obj", "*.aof", "1", nullptr},
    {"HXST5", "\\Bin\\hxst5v32.dll", "*.aof", "*.hex", "0", nullptr},
    {"LIBMGRST5", "\\Bin\\libs5v32.dll", "*.obj", "*.aof", "0", nullptr},
    {"CodePackerST5", "\\Bin\\cpackst5.dll", "*.aof", "*.aof", "2", nullptr},
    {"AMST7", "\\Bin\\amst7v32.dll", "*.st7;*.asm;*.src;*.inc", "*.obj", "0", nullptr},
    {"CCST7", "\\Bin\\ccs7v32.dll", "*.c;*.h", "*.obj", "0", nullptr},
    {"LKST7", "\\Bin\\lks7v32.dll", "*.obj", "*.aof", "1", nullptr},
    {"HXST7", "\\Bin\\hxst7v32.dll", "*.aof", "*.hex", "0", nullptr},
    // the second pattern has no dot, and is kept so
    {"CodePackerST7", "\\Bin\\cpackst7.dll", "*.aof;*elf;*.cos", "*.aof;*elf;*.cos", "2", nullptr},
    {"CodePackerXA", "\\Bin\\cpackxa.dll", "*.aof", "*.aof", "2", nullptr},
};

// ---- targets -----------------------------------------------------------------
#define INC(sub) "%LUMODIR%\\Inc;%LUMODIR%\\Inc\\" sub

// Targets, TargetInc, TargetLib, NickName, TargetWizard, TargetWizardData,
// TargetWizardLib, LinkerSKE
constexpr TargetRow kTargetRows[] = {
    {"80C51", {"\\Bin\\target51.dll", INC("51")}},
    {"XA", {"\\Bin\\targetxa.dll", INC("xa")}},
    {"80C251", {"\\Bin\\target25.dll", INC("51")}},
    {"ST6", {"\\Bin\\targets6.dll", INC("ST6")}},
    {"Starc", {"\\Bin\\targetsc.dll", INC("MRK"), nullptr, "MRK- I & II families"}},
    {"ZudarEriro", {"\\Bin\\targetmc.dll", INC("MC")}},
    {"80C51MX", {"\\Bin\\targetmx.dll", INC("MX")}},
    {"XE8000",
     {"\\Bin\\targetxe.dll",
      "%LUMODIR%\\coolrcts\\win32\\Templates;%LUMODIR%\\coolrcts\\win32\\c816\\include",
      "%LUMODIR%\\coolrcts\\win32\\c816\\lib;%LUMODIR%\\coolrcts\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02"}},
    {"ST5", {"\\Bin\\targets5.dll", INC("ST5")}},
    {"ST7",
     {"\\Bin\\targets7.dll", INC("ST7"), nullptr, nullptr, "\\wizard\\st7\\WIZ-St7.vox",
      "\\wizard\\st7\\Data", "\\wizard\\st7\\ST7_Lib", "\\Inc\\ST7\\"}},
    {"Generic", {"\\Bin\\target000.dll"}},
};
#undef INC

// ---- simulators ----------------------------------------------------------------
constexpr const char* kSimulatorColumns[] = {"DllName", "TargetName", "Company", "Hidden",
                                             "IntRAMSize", "2ndGeneration", "MicroRef", "FirmSys"};
// Expands to a simulator row with no id, the given name, the XE8000 target and its library, Hidden
// set to No, and one extra IncFile pair. The six XE rows below differ only in name, and each is
// found by that name.
#define XE_SIM(name) \
  {nullptr, name, {"\\Bin\\dv93sx80.dll", "XE8000", nullptr, "No", "", "", "", ""}, {{"IncFile", "\\inc\\regxe.h"}}}
// A row with an id is found only by that id, and a row without one by its name. This keeps apart
// the two P8WE5 rows and the two StcCore rows that share a name; a lookup of plain "P8WE5" finds
// neither. MicroRef holds another row's name, such as "StcCore" or "SIM51-PDK". The second P8WE5
// row leaves its last three cells null where the first has empty text.
constexpr EntryRow kSimulatorRows[] = {
    // id, Name, {DllName, TargetName, Company, Hidden, IntRAMSize, 2ndGeneration, MicroRef, FirmSys}, other
    {nullptr, "SIM-ST6", {"\\Bin\\dv93sst6.dll", "ST6", nullptr, "No", "", "", "", ""}},
    {nullptr, "STARTERKIT-ST6", {"\\Bin\\dv93sst6.dll", "ST6", nullptr, "No", "", "", "", ""}},
    {nullptr, "SmartXA", {"\\Bin\\dv93ssxa.dll", "XA", nullptr, "No", "", "No", "", ""}},
    {nullptr, "SmartXA2", {"\\Bin\\dv93sx2g.dll", "XA", nullptr, "No", "", "Extended", "", ""},
     {{"MicroDef", "\\sim\\sxa2.sim"}}},
    {"P8WE5 (S51Sim)", "P8WE5", {"\\Bin\\simp8we5.dll", "80C51", "Philips", "No", "256", "", "", ""}},
    {"StcCore (MRKITools)", "StcCore", {"\\Bin\\dv93sstc.dll", "Starc", nullptr, "Yes", "", "", "", ""}},
    {nullptr, "MRKI", {"\\Bin\\dv93sst2.dll", "Starc", nullptr, "No", "", "", "StcCore", ""}},
    {"StcCore (MRKIITools)", "StcCore", {"\\Bin\\dv93ss2c.dll", "Starc", nullptr, "Yes", "", "", "", ""}},
    {nullptr, "MRKII",
     {"\\Bin\\dv93st2x.dll", "Starc", nullptr, "No", "", "", "StcCore", "\\Bin\\FirmSys.Bin"}},
    {"P8WE5 (MifareTools)", "P8WE5",
     {"\\Bin\\simp8we5.dll", "80C51", "Philips", "No", "256", nullptr, nullptr, nullptr}},
    {nullptr, "P8RF5", {"\\Bin\\dv93smif.dll", "80C51", "Philips", "No", "256", "", "P8WE5", ""}},
    {nullptr, "ZudarEriro", {"\\Bin\\dv93sins.dll", "ZudarEriro", nullptr, "No", "", "", "", ""}},
    {nullptr, "P80C51MX", {"\\Bin\\dv93smx.dll", "80C51MX", "Philips", "No", "", "", "", ""}},
    {nullptr, "P80C51MX*", {"\\Bin\\dv93smx.dll", "80C51", "Philips", "No", "", "", "", ""}},
    XE_SIM("CoolRISC-816"),
    XE_SIM("XE88LC01"),
    XE_SIM("XE88LC03"),
    XE_SIM("XE88LC05"),
    XE_SIM("XE88LC06"),
    XE_SIM("XE88LC02"),
    {nullptr, "SIM51-PDK", {"\\Bin\\dv93s201.dll", "80C51", nullptr, "Yes", "", "", "", ""}},
    {nullptr, "T8XC51FP1", {"\\Bin\\dv93sprs.dll", "80C51", "Atmel", "No", "256", "", "SIM51-PDK", ""}},
    {nullptr, "FLIP51(Generic)",
     {"\\Bin\\dv93sflp.dll", "80C51", "Dolphin", "No", "256", "", "SIM51-PDK", ""}},
    {nullptr, "RISC51", {"\\Bin\\dv93ssan.dll", "80C51", nullptr, "No", "256", "", "SIM51-PDK", ""}},
    {nullptr, "SIM-ST5", {"\\Bin\\dv93sst5.dll", "ST5", nullptr, "No", "", "", "", ""}},
    {nullptr, "Generic", {"\\Bin\\dv93s000.dll", "Generic", nullptr, "No", "", "", "", ""}},
    {nullptr, "SIM-ST7", {"\\Bin\\dv93sst7.dll", "ST7", nullptr, "No", "", "", "", ""}},
};
#undef XE_SIM

// ---- emulators -------------------------------------------------------------------
constexpr const char* kEmulatorColumns[] = {"DllName", "TargetName", "DllDrvCom", "Hidden",
                                            "2ndGeneration", "MaxTrace", "DllConf", "MicroRef"};
// A plain emulator: library, target, communication driver, hidden; the rest empty.
#define EMU(name, dll, target, drv, hidden) \
  {nullptr, name, {dll, target, drv, hidden, "", "", "", ""}}
// EMU rows leave 2ndGeneration, MaxTrace, DllConf and MicroRef as empty text, never null. The rows
// written out in full set one of those cells or add extra pairs such as HexMonitor and Filter.
// Several emulators share a library and differ only in the driver in DllDrvCom: five rows use
// OPI_51.dll, spelled in two letter cases.
constexpr EntryRow kEmulatorRows[] = {
    // id, Name, {DllName, TargetName, DllDrvCom, Hidden, 2ndGeneration, MaxTrace, DllConf, MicroRef}, other
    EMU("Old-80C51ROM-Monitor", "\\Bin\\dv93m250.dll", "80C51", "", "No"),
    EMU("80C51ROM-Monitor", "\\Bin\\OPI_51.dll", "80C51", "\\Bin\\TARNdrv.dll", "No"),
    {nullptr, "ICD900", {"\\bin\\opi_51.dll", "80C51", "\\Bin\\LPC2drv.dll", "No", "", "", "", ""},
     {{"HexMonitor", "\\bin\\Rommonit.hex"}, {"Filter", "LPC9"}}},
    EMU("EM-7730C", "\\Bin\\dv93e250.dll", "80C51", "", "Yes"),
    EMU("EM-7730C-40C", "\\Bin\\dv93e252.dll", "80C51", "", "No"),
    EMU("XAROM-Monitor", "\\Bin\\dv93m225.dll", "XA", "", "No"),
    EMU("80251ROM-Monitor", "\\Bin\\dv93m215.dll", "80C251", "", "No"),
    {nullptr, "ST6-HDS2",
     {"\\Bin\\dv93est6.dll", "ST6", "\\Bin\\st6hds.dll", "No", "", "1024", "\\Bin\\st6conf.dll", ""}},
    {nullptr, "EB-ST62", {"\\Bin\\dv93est6.dll", "ST6", "\\Bin\\cbebst62.dll", "No", "", "2048", "", ""}},
    {nullptr, "SofTec-DS62",
     {"\\Bin\\dv93est6.dll", "ST6", "\\Bin\\sftds62x.dll", "No", "", "0", "\\Bin\\ds62xcfg.dll", ""}},
    EMU("Ferro-SXA", "\\Bin\\dv93esxa.dll", "XA", "", "No"),
    {nullptr, "Ferro-SXA2", {"\\Bin\\dv93esx2.dll", "XA", "", "No", "Extended", "", "", ""}},
    EMU("Ferro-WE", "\\Bin\\dv93es51.dll", "80C51", "", "No"),
    EMU("GenSTC01", "\\Bin\\dv93estc.dll", "Starc", "", "No"),
    {nullptr, "OM6713-UDDB", {"\\Bin\\opi_stc2.dll", "Starc", "\\Bin\\stc2drv.dll", "No", "", "0", "", ""}},
    {nullptr, "Ferro-MFProX", {"\\Bin\\dv93smif.dll", "80C51", "", "No", "", "", "", "EMUMIF"}},
    EMU("EMUMIF", "\\Bin\\dv93emif.dll", "80C51", "", "Yes"),
    EMU("XE-PROSTART2", "\\Bin\\opi_x80.dll", "XE8000", "\\Bin\\x80drv.dll", "No"),
    EMU("EM-7730C-PDK", "\\Bin\\dv93e251.dll", "80C51", "", "Yes"),
    {nullptr, "TEM01", {"\\Bin\\dv93sprs.dll", "80C51", "", "Yes", "", "", "", "EM-7730C-PDK"}},
    EMU("Triscend-E5", "\\Bin\\opi_51.dll", "80C51", "\\Bin\\trie5drv.dll", "No"),
    EMU("MSC1210-OPI", "\\Bin\\opi_51.dll", "80C51", "\\Bin\\MSC1210drv.dll", "No"),
    {nullptr, "TETHER-ST-uPSD", {"\\Bin\\opi_51.dll", "80C51", "\\Bin\\upsddrv.dll", "No", "", "", "", ""},
     {{"Filter", "UPSD"}}},
    EMU("EB-XA", "\\Bin\\opi_xa.dll", "XA", "\\Bin\\ebxadrv.dll", "No"),
    EMU("EMU3_ST7", "\\Bin\\opi_st7.dll", "ST7", "\\Bin\\emu3_st7.dll", "No"),
    EMU("DVP3_ST7", "\\Bin\\opi_st7.dll", "ST7", "\\Bin\\dvp3_st7.dll", "No"),
};
#undef EMU

// ---- user tools and DOS tools ------------------------------------------------------
constexpr const char* kUserToolColumns[] = {"Linker", "Object extensions", "Path",
                                            "Source extensions", "MicroFilter"};
// Path goes through ExpandCell: "\BIN\OROM.exe" with destDir C:\Tools gives C:\Tools\BIN\OROM.exe,
// while the loader's <WindowsDir> path lands under the Windows directory. The OROM row leaves
// MicroFilter null.
constexpr EntryRow kUserToolRows[] = {
    {nullptr, "OROM", {"0", "*.*", "\\BIN\\OROM.exe", "*.aof", nullptr}},
    {nullptr, "MSC1210_LOADER", {"0", "*.tst", "<WindowsDir>\\download.exe", "*.aof", "MSC*"}},
    {nullptr, "HexMerger", {"0", "", "\\Examples\\RISC51\\Mn51\\BankTest\\CvHex.exe", "", nullptr}},
};

constexpr const char* kDosToolColumns[] = {"Command line", "Filter", "To Filter", "To Prompt"};
// The command lines keep their brace placeholders as plain text. ExpandCell returns them
// unchanged, since none starts with a backslash or the Windows tag.
constexpr EntryRow kDosToolRows[] = {
    {nullptr, "OROM", {"{NODE} /AOF /115", "", "0", "1"}},
    {nullptr, "MSC1210_LOADER", {"/F{NODE3}.hex /X11 /P1", "", "0", "1"}},
    {nullptr, "CvHex", {"{NODE1}", "", "", ""}},
};

// ---- manuals and help files ----------------------------------------------------------
constexpr DocRow kManualRows[] = {
    {"Lumo General\\Lumo", "\\DOC\\LUMO.PDF"},
    {"Lumo General\\Getting started", "\\DOC\\GETSTART.PDF"},
    {"Lumo General\\Keyboard", "\\DOC\\KEYB_CV.PDF"},
    {"Hardware Index\\Tarn Index", "\\DOC\\TARNIx.PDF"},
    {"8051-Tools\\AM51", "\\DOC\\AM51.PDF"},
    {"8051-Tools\\CC51", "\\DOC\\CC51.PDF"},
    {"8051-Tools\\LK51", "\\DOC\\LK51.PDF"},
    {"8051-Tools\\OS51", "\\DOC\\OS51.PDF"},
    {"8051-Tools\\MN51", "\\DOC\\MN51.PDF"},
    {"Hardware Index\\Hardware Index", "\\DOC\\HardIx.PDF"},
    {"XA-Tools\\AMXA", "\\DOC\\AMXA.PDF"},
    {"XA-Tools\\CCXA", "\\DOC\\CCXA.PDF"},
    {"XA-Tools\\LKXA", "\\DOC\\LKXA.PDF"},
    {"XA-Tools\\OSXA", "\\DOC\\OSXA.PDF"},
    {"XA-Tools\\MNXA", "\\DOC\\MNXA.PDF"},
    {"80251-Tools\\AM251", "\\DOC\\AM251.PDF"},
    {"80251-Tools\\CC251", "\\DOC\\CC251.PDF"},
    {"80251-Tools\\LK251", "\\DOC\\LK251.PDF"},
    {"80251-Tools\\MN251", "\\DOC\\MN251.PDF"},
    {"ST6-Tools\\EB-ST62", "\\DOC\\EBST62.PDF"},
    {"ST6-Tools\\Softec-DS62", "\\DOC\\DS62X.PDF"},
    {"ST6-Tools\\AMST6", "\\DOC\\AMST6.PDF"},
    {"ST6-Tools\\LKST6", "\\DOC\\LKST6.PDF"},
    {"ST6-Tools\\Bit Addendum for ST6 Tools", "\\DOC\\BITADD.PDF"},
    {"ST6-Tools\\CCST6", "\\DOC\\CCST6.PDF"},
    {"SmartCard\\SmartXA Sim", "\\DOC\\SMXASIM.PDF"},
    {"SmartCard\\SmartXA Emu", "\\DOC\\GENSXA01.PDF"},
    {"SmartCard\\SmartXA-2 ", "\\DOC\\SXA2.PDF"},  // staged with its blank; read back through the profile API, it has none
    {"SmartCard\\SmartXA-2 Emu", "\\DOC\\GENSXA2.PDF"},
    {"SmartCard\\Boards Modification", "\\DOC\\sx2modif.pdf"},
    {"SmartCard\\Interface Board", "\\DOC\\CARD.PDF"},
    {"MRKITools\\MRK Assembler AMSTC", "\\DOC\\AMSTC.PDF"},
    {"MRKITools\\MRK Linker LKSTC", "\\DOC\\LKSTC.PDF"},
    {"MRKITools\\MRK Sim", "\\DOC\\stc_tool.PDF"},
    {"MRKITools\\MRK Emu", "\\DOC\\GENSTC01.PDF"},
    {"SmartCard\\MifareProX Errata", "\\DOC\\ERRATAMF.PDF"},
    {"SmartCard\\MifareProX SW", "\\DOC\\SWMIF.PDF"},
    {"SmartCard\\MifareProX Emu", "\\DOC\\GENMIF.PDF"},
    {"MicSim\\AMMC", "\\DOC\\AMMC.PDF"},
    {"MicSim\\CCMC", "\\DOC\\CCMC.PDF"},
    {"MicSim\\LKMC", "\\DOC\\LKMC.PDF"},
    {"MicSim\\ZudarEriro", "\\DOC\\MICROCRY.PDF"},
    {"MX-Tools\\AM51", "\\DOC\\AM51.PDF"},
    {"MX-Tools\\CC51", "\\DOC\\CC51.PDF"},
    {"MX-Tools\\LK51", "\\DOC\\LK51.PDF"},
    {"MX-Tools\\8051MX", "\\DOC\\MX.PDF"},
    {"MX-Tools\\MX Data Book", "\\DOC\\P87C51MX2_1.PDF"},
    {"XE-Tools\\CodePackerXE", "\\DOC\\CPACKXE.PDF"},
    {"XE-Tools\\BN728_XE_new", "\\DOC\\BN728_XE_new.pdf"},
    {"XE-Tools\\AMXE", "\\DOC\\as.PDF"},
    {"XE-Tools\\CCXE", "\\DOC\\gcc.PDF"},
    {"XE-Tools\\LKXE", "\\DOC\\ld.PDF"},
    {"XE-Tools\\XE8000", "\\DOC\\XE8000.PDF"},
    {"XE-Tools\\Getting started XE", "\\doc\\Getting_Started_XE.pdf"},
    {"XE-Tools\\Lumo", "\\doc\\Lumo.pdf"},
    {"8051-Tools\\FLIP 8051 Bank Switching", "\\DOC\\BNKSWI.PDF"},
    {"8051-Tools\\RISC 8051 Bank Switching", "\\DOC\\BNKSWI.PDF"},
    {"8051-Tools\\RISC 8051 Tools Differential", "\\DOC\\RISC51DI.PDF"},
    {"8051-Tools\\CodePacker51", "\\DOC\\CPACK51.PDF"},
    {"ST5-Tools\\AMST5", "\\DOC\\AMST5.PDF"},
    {"ST5-Tools\\CCST5", "\\DOC\\CCST5.PDF"},
    {"ST5-Tools\\LKST5", "\\DOC\\LKST5.PDF"},
    {"ST5-Tools\\CodePackerST5", "\\DOC\\CPACKST5.PDF"},
    {"ST5-Tools\\Prog_man", "\\DOC\\PROG_MAN.PDF"},
    {"ST5-Tools\\st52f500", "\\DOC\\st52f500.PDF"},
    {"ST7-Tools\\Getting started ST7", "\\DOC\\GETSTARTST7.PDF"},
    {"ST7-Tools\\ST7 Manual", "\\DOC\\ST7-Manual.PDF"},
    {"ST7-Tools\\CodePackerST7", "\\DOC\\CPACKST7.PDF"},
};

// Found with FindDoc(kHelpFiles, name). The name in the first cell must match exactly, letter case
// included.
constexpr DocRow kHelpRows[] = {
    {"Lumo32", "\\Help\\LUMO32.HLP"},
    {"LumoScript", "\\Help\\LSCRIPT.HLP"},
    {"8051 Handbook", "\\Help\\51BOOK.HLP"},
    {"EM-7730C-40C", "\\Help\\EM51.HLP"},
    {"XA Handbook", "\\Help\\XABOOK.HLP"},
    {"EB-ST62", "\\Help\\CBEBST62.HLP"},
    {"Softec-DS62", "\\Help\\DS62XCFG.HLP"},
    {"ST6 Instructions", "\\Help\\ST6INS.HLP"},
    {"CodePacker51", "\\Help\\CPACK51.HLP"},
};

// ---- ST6 derivatives -------------------------------------------------------------------
constexpr char kRes0B[] = "0B00h-0B9Fh;0FA0h-0FEFh;0FF8h-0FFBh";
// Shared by every row whose CodeStart is 0800, so a change here reaches each of them.
constexpr char kRes08[] = "0800h-087Fh;0FA0h-0FEFh;0FF8h-0FFBh";
constexpr char kRes00[] = "0000h-007Fh;0FA0h-0FEFh;0FF8h-0FFBh";
// Each reserved list starts at its rows' CodeStart (0B00, 0800 or 0000). The Ext list adds two
// more ranges, and every row using it has CodeSize 8192, as every 8192 row uses it.
constexpr char kRes00Ext[] = "0000h-007Fh;0FA0h-0FEFh;0FF8h-0FFBh;1000h-100Fh;1800h-180Fh";

// Name, DRBRMask, DRBRAddr, CodeStart, CodeReserved, CodeSize, DataStart, DataSize
constexpr ST6DerivativeRow kST6DerivativeRows[] = {
    {"ST6200C", "00", "0CB", "0B00", kRes0B, "1024", "84", "64"},
    {"ST6201C", "00", "0CB", "0800", kRes08, "1824", "84", "64"},
    {"ST6203C", "00", "0CB", "0B00", kRes0B, "1024", "84", "64"},
    {"ST6208C", "00", "0CB", "0B00", kRes0B, "1024", "84", "64"},
    {"ST6209C", "00", "0CB", "0B00", kRes0B, "1024", "84", "64"},
    {"ST6210C", "00", "0CB", "0800", kRes08, "1824", "84", "64"},
    {"ST6215C", "00", "0CB", "0800", kRes08, "1824", "84", "64"},
    {"ST6218C", "18", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6220C", "00", "0CB", "0000", kRes00, "3872", "84", "60"},
    {"ST6225C", "00", "0CB", "0000", kRes00, "3872", "84", "60"},
    {"ST6228C", "18", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6230B", "1B", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6232B", "1B", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6240B", "1B", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6242B", "08", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6246B", "1B", "0CB", "0000", kRes00, "3872", "00", "128"},
    {"ST6252C", "11", "0E8", "0800", kRes08, "1824", "00", "128"},
    {"ST6253C", "13", "0E8", "0800", kRes08, "1824", "00", "128"},
    {"ST6255C", "13", "0E8", "0000", kRes00, "3872", "00", "128"},
    {"ST6260C", "13", "0E8", "0000", kRes00, "3872", "00", "128"},
    {"ST6262C", "11", "0E8", "0800", kRes08, "1824", "00", "128"},
    {"ST6263C", "13", "0E8", "0800", kRes08, "1824", "00", "128"},
    {"ST6265C", "13", "0E8", "0000", kRes00, "3872", "00", "128"},
    {"ST6280B", "7B", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
    {"ST6285B", "7B", "0CB", "0000", kRes00Ext, "8192", "00", "192"},
};

// Scans in order and returns the first row whose name equals name exactly, letter case included,
// or null. Every row's name must be non-null, since it is compared as text. A name read back
// without the trailing blank of "SmartCard\SmartXA-2 " therefore misses that row.
template <typename Row>
const Row* FindByName(std::span<const Row> rows, std::string_view name) {
  for (const Row& r : rows)
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

// The same names in the same order as the cell comment above kTargetRows, so index i names the
// section for a target's i-th cell.
const char* const kTargetAttributeSections[kTargetAttributeCount] = {
    "Targets", "TargetInc", "TargetLib", "NickName",
    "TargetWizard", "TargetWizardData", "TargetWizardLib", "LinkerSKE",
};

// These spans view tables of static storage, so they stay valid for the whole run. A tool row
// holds name, library, source and object extensions, linker and nickname. Library managers other
// than LIBMGRST5 leave both extension lists empty, and only AMSTC and LKSTC have a nickname.
const std::span<const ToolRow> kTools(kToolRows);
// Cells left out of a target's braces are null, so "Generic" has only its library. INC("51") joins
// at compile time into %LUMODIR%\Inc;%LUMODIR%\Inc\51, which ExpandCell returns unchanged; 80C51
// and 80C251 both use it.
const std::span<const TargetRow> kTargets(kTargetRows);
// Section name, column names, their count (eight, from std::size) and the rows, whose cells follow
// kSimulatorColumns in order.
const EntryKind kSimulators{"Simulator", kSimulatorColumns, std::size(kSimulatorColumns),
                            kSimulatorRows};
const EntryKind kEmulators{"Emulator", kEmulatorColumns, std::size(kEmulatorColumns),
                           kEmulatorRows};
const EntryKind kUserTools{"UserTool", kUserToolColumns, std::size(kUserToolColumns),
                           kUserToolRows};
const EntryKind kDosTools{"DosTool", kDosToolColumns, std::size(kDosToolColumns), kDosToolRows};
// Names are backslash-separated group and title. Several names share one file, such as the two
// bank-switching entries on \DOC\BNKSWI.PDF, and AM51, CC51 and LK51 listed under both 8051-Tools
// and MX-Tools.
const std::span<const DocRow> kManuals(kManualRows);
const std::span<const DocRow> kHelpFiles(kHelpRows);
// Each row carries only the values that differ between parts; the constant cells below apply to
// every derivative.
const std::span<const ST6DerivativeRow> kST6Derivatives(kST6DerivativeRows);
// DllName and TargetName equal those of the SIM-ST6 simulator row. The other five are fixed at
// "No" or empty text.
const KeyCell kST6DerivativeConstants[7] = {
    {"Hidden", "No"}, {"DllName", "\\Bin\\dv93sst6.dll"}, {"TargetName", "ST6"},
    {"MicroRef", ""}, {"FirmSys", ""}, {"IntRAMSize", ""}, {"2ndGeneration", ""},
};

const ToolRow* FindTool(std::string_view name) { return FindByName(kTools, name); }
// Matches the row name, such as "80C51", not the library in its first cell.
const TargetRow* FindTarget(std::string_view name) { return FindByName(kTargets, name); }
// Takes the table to search, so one function serves both manuals and help files.
const DocRow* FindDoc(std::span<const DocRow> docs, std::string_view name) {
  return FindByName(docs, name);
}

// Compares id with the row's id, or with its name when the id is null. Looking up "SIM-ST6" finds
// that row by name, while the first P8WE5 row needs "P8WE5 (S51Sim)". The first match wins.
const EntryRow* FindEntry(const EntryKind& kind, std::string_view id) {
  for (const EntryRow& r : kind.rows)
    if (id == (r.id ? r.id : r.name)) return &r;
  return nullptr;
}

std::string ExpandCell(Cell cell, const CellRoots& roots) {
  // A null cell becomes empty text, the same as an empty cell.
  std::string_view v(cell ? cell : "");
  // "\Bin\am51v32.dll" with destDir C:\Tools gives C:\Tools\Bin\am51v32.dll.
  if (!v.empty() && v.front() == '\\') return std::string(roots.destDir) + std::string(v);
  // The tag is 12 characters, its sizeof minus the terminator. "<WindowsDir>\download.exe" with
  // windowsDir C:\Windows gives C:\Windows\download.exe.
  if (v.substr(0, sizeof kWindowsDirTag - 1) == kWindowsDirTag)
    return std::string(roots.windowsDir) + std::string(v.substr(sizeof kWindowsDirTag - 1));
  // Anything else comes back as it is, such as "*.c;*.h" or "{NODE} /AOF /115".
  return std::string(v);
}

}  // namespace registration
