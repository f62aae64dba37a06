// The built-in derivative tables, as the environment has always known them.
#include "environment/derivatives.h"

namespace environment {

// Name, Generic, Company, MicroRef, TargetName, edition flags, internal RAM,
// IncFile, DllName, MicroDef.
const BuiltInDerivative kBuiltIn8051[38] = {
    {"P8x51", "8051", "Philips", "_51_0", "80C51", 0x1, "128", "\\inc\\reg51.h", "", ""},
    {"P8x52", "8052", "Philips", "_52_0", "80C51", 0x1, "256", "\\inc\\reg52.h", "", ""},
    {"P8xC51", "8xC51", "Philips", "_1051_0", "80C51", 0x1, "128", "\\inc\\reg51.h", "", ""},
    {"P8xC52", "8xC52", "Philips", "_1052_0", "80C51", 0x1, "256", "\\inc\\reg52.h", "", ""},
    {"P8xC54", "8xC52", "Philips", "_1052_0", "80C51", 0x1, "256", "\\inc\\reg52.h", "", ""},
    {"P8xC58", "8xC52", "Philips", "_1052_0", "80C51", 0x1, "256", "\\inc\\reg52.h", "", ""},
    {"TS8xC51", "8xC51", "Atmel", "_1051_0", "80C51", 0x8, "128", "\\inc\\reg51.h", "", ""},
    {"TS8xC52", "8xC52", "Atmel", "_1052_0", "80C51", 0x8, "256", "\\inc\\reg52.h", "", ""},
    {"TS8xC54", "8xC52", "Atmel", "_1052_0", "80C51", 0x8, "256", "\\inc\\reg52.h", "", ""},
    {"TS8xC58", "8xC52", "Atmel", "_1052_0", "80C51", 0x8, "256", "\\inc\\reg52.h", "", ""},
    {"SAB-C501G", "8xC52", "Infineon", "_1052_0", "80C51", 0x2, "256", "\\inc\\reg52.h", "", ""},
    {"8xC154", "8xC154", "Atmel", "_154_0", "80C51", 0x8, "256", "\\inc\\reg154.h", "", ""},
    {"P8xC51FA", "8xC51Fx", "Philips", "_152_0", "80C51", 0x1, "256", "\\inc\\reg51fx.h", "", ""},
    {"P8xC51FB", "8xC51Fx", "Philips", "_152_0", "80C51", 0x1, "256", "\\inc\\reg51fx.h", "", ""},
    {"P8xC51FC", "8xC51Fx", "Philips", "_152_0", "80C51", 0x1, "256", "\\inc\\reg51fx.h", "", ""},
    {"DS80C320", "DS80C320", "Dallas", "_320_0", "80C51", 0x10, "256", "\\inc\\reg320.h", "", ""},
    {"DS80C323", "DS80C320", "Dallas", "_320_0", "80C51", 0x10, "256", "\\inc\\reg320.h", "", ""},
    {"80515", "80515", "Infineon", "_515_2", "80C51", 0x2, "256", "\\inc\\reg515.h", "", ""},
    {"SAB-C515", "C515", "Infineon", "_10515_2", "80C51", 0x2, "256", "\\inc\\reg515.h", "", ""},
    {"SAB-C515A*", "C515A", "Infineon", "_5150_2", "80C51", 0x2, "256", "\\inc\\reg515A.h", "", ""},
    {"SAB-C515C*", "C515C*", "Infineon", "_5015_2", "80C51", 0x2, "256", "\\inc\\reg515C.h", "", ""},
    {"SAB-C513*", "C513*", "Infineon", "_5013_2", "80C51", 0x2, "256", "\\inc\\reg52.h", "", ""},
    {"SAB-C504*", "C504*", "Infineon", "_5004_2", "80C51", 0x2, "256", "\\inc\\reg504.h", "", ""},
    {"SAB-C509*", "C509*", "Infineon", "_5009_2", "80C51", 0x2, "256", "\\inc\\reg509.h", "", ""},
    {"SAB-C517", "80C517", "Infineon", "_517_2", "80C51", 0x2, "256", "\\inc\\reg517.h", "", ""},
    {"SAB-C517A*", "C517A*", "Infineon", "_5170_2", "80C51", 0x2, "256", "\\inc\\reg517A.h", "", ""},
    {"SAB-C505C*", "C505C*", "Infineon", "_5005_2", "80C51", 0x2, "256", "\\inc\\reg505.h", "", ""},
    {"SAB-C505CA*", "83C505CA*", "Infineon", "_5006_2", "80C51", 0x2, "256", "\\inc\\reg505.h", "", ""},
    {"P8xC528*", "8xC528*", "Philips", "_528_1", "80C51", 0x1, "256", "\\inc\\reg528.h", "", ""},
    {"P8xC524*", "8xC528*", "Philips", "_528_1", "80C51", 0x1, "256", "\\inc\\reg528.h", "", ""},
    {"P8xC592*", "8xC592*", "Philips", "_592_1", "80C51", 0x1, "256", "\\inc\\reg592.h", "", ""},
    {"P8xC451", "8xC451", "Philips", "_451_1", "80C51", 0x1, "128", "\\inc\\reg451.h", "", ""},
    {"P8xC552*", "8xC552*", "Philips", "_552_1", "80C51", 0x1, "256", "\\inc\\reg552.h", "", ""},
    {"P8xC652*", "8xC652*", "Philips", "_652_1", "80C51", 0x1, "256", "\\inc\\reg652.h", "", ""},
    {"P8xC752*", "80C752*", "Philips", "_752_1", "80C51", 0x1, "64", "\\inc\\reg752.h", "", ""},
    {"P8xC851", "8xC851", "Philips", "_851_1", "80C51", 0x1, "128", "\\inc\\reg851.h", "", ""},
    {"T89C51CC01", "T89C51CC01", "Atmel", "SIM51-PDK", "80C51", 0x8, "256", "\\inc\\regcc01.h",
     "\\bin\\simcc01.dll", "\\sim\\t89C51cc01.sim"},
    {"ADuC812", "ADuC812", "Analog Device", "SIM51-PDK", "80C51", 0x8, "256", "\\inc\\aduc812.h",
     "\\bin\\simADuCxx.dll", "\\sim\\aduc812.sim"},
};

// Five rows in the same column order as kBuiltIn8051: one with TargetName "80C251" and four with
// "XA", none naming a DllName or MicroDef. The count 5 is also spelled in the extern declaration
// in derivatives.h, so a new row needs both sizes changed; an initializer longer than the array
// does not compile.
const BuiltInDerivative kBuiltIn251Xa[5] = {
    {"83C251-SB", "83C251-SB", "Intel", "_251_3", "80C251", 0xC, "256", "\\inc\\reg251.h", "", ""},
    {"XA-C3", "XA-C3", "Philips", "_6_4", "XA", 0x1, "256", "\\inc\\regXAC3.h", "", ""},
    {"XA-G49", "XA-G49", "Philips", "_9_4", "XA", 0x1, "256", "\\inc\\regXAG49.h", "", ""},
    {"XA-G3", "XA-G3", "Philips", "_3_4", "XA", 0x1, "256", "\\inc\\regXAG3.h", "", ""},
    {"XA-S3", "XA-S3", "Philips", "_5_4", "XA", 0x1, "256", "\\inc\\regXAS3.h", "", ""},
};

// Turns one built-in row into the same entry form the CSV imports produce. Every const char*
// column is copied into its own std::string, so the entry does not depend on the table's storage.
// An empty column such as "" becomes an empty string, not an absent value. Only Hidden is not
// taken from the row.
DerivativeEntry EntryOf(const BuiltInDerivative& row) {
  DerivativeEntry e;
  e.Name = row.name;
  e.Generic = row.generic;
  e.Company = row.company;
  // MicroRef is copied as text; the last two rows of kBuiltIn8051 use "SIM51-PDK" rather than the
  // underscore-number form the other rows share.
  e.MicroRef = row.microRef;
  e.TargetName = row.targetName;
  // DllName and MicroDef are empty for every row except the T89C51CC01 and ADuC812 rows of
  // kBuiltIn8051, which name a DLL below "\bin" and a ".sim" file below "\sim".
  e.DllName = row.dllName;
  // The flags pass over unchanged as uint16. IncludeForEdition decides from them whether an
  // edition offers the derivative, so a wrong bit here changes which editions list the row.
  e.EditionFlags = row.flags;
  // The tables have no Hidden column, so every built-in entry carries "No"; the ST5 and ST7
  // imports instead take Hidden from column 17 of their CSV line.
  e.Hidden = "No";
  // IntRAMSize stays decimal text, for example "256" or "64", and is not converted to a number
  // here.
  e.IntRAMSize = row.intRamSize;
  // IncFile keeps its leading backslash, as in "\inc\reg51.h". No directory is put in front of it
  // here, so it stays relative to the installation directory.
  e.IncFile = row.incFile;
  e.MicroDef = row.microDef;
  return e;
}

// Name, Family, IncFile, IndirectIncFile, ROMLibFile, DescFile; CodeSize,
// CodeStart, DataStart, IDataStart, BitStart, RAMSize; RAM segments;
// ROM1_EROM0, EEPROMSIZE; indirect registers; interrupt vectors; Code.
const StcDerivative kStcDerivatives[2] = {
    {"PCF7942", "MRKI", "mrk\\regPCF7942.inc", "", "", "mrk\\PCF7942.txt",
     0x1000, 0x0, 0x40, 0x40, 0x200, 0x40,
     7, {{0x0, 0xA}, {0xF, 0x4}, {0x14, 0x4}, {0x19, 0x2}, {0x1C, 0x2}, {0x1F, 0xC}, {0x40, 0x40}},
     1, 0x200,
     0, {},
     7, {{"INT0 reserved", 0x2}, {"Timer Overflow", 0x4}, {"Interval Timer", 0x6}, {"Wake Up", 0x8},
         {"EEPROM", 0xA}, {"Demodulator", 0xC}, {"INT6 reserved", 0xE}},
     0x0},
    {"PCF7941", "MRKII", "mrk\\regPCF7941.inc", "", "mrk\\romlibPCF7941.inc", "mrk\\PCF7941.txt",
     0xFFF, 0x0, 0x40, 0x40, 0x200, 0x80,
     6, {{0x0, 0xC}, {0x10, 0x1}, {0x12, 0xC}, {0x1F, 0xD}, {0x2D, 0x3}, {0x40, 0x80}},
     0, 0x200,
     0, {},
     7, {{"LF-Field Detect", 0x2}, {"Port", 0x4}, {"Timer 0", 0x6}, {"T1 Capture", 0x8},
         {"T1 Compare", 0xA}, {"INT5 reserved", 0xC}, {"INT6 reserved", 0xE}},
     0xE0},
};

}  // namespace environment
