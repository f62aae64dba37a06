// The derivative databases: the columns of HF.csv, the edition filter, and
// the key tree each importer leaves for a small medium.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "environment/derivatives.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

// A CSV line with the given columns filled and every other one empty.
std::string CsvLine(const std::map<int, std::string>& columns, int count = 31) {
  // Joins count columns with commas and fills the listed ones: {{0,"a"},{2,"c"}} with count 3
  // gives "a,,c".
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i) line += ',';
    auto it = columns.find(i);
    if (it != columns.end()) line += it->second;
  }
  return line;
}

// Two lines that the CSV reader skips before the rows.
const std::string kHeaders = "Name,Maker,Include\r\nheader two\r\n";

// Builds a 31-column HF.csv row that the loader keeps for its family, with column 11 as the
// family, column 22 as the generic and column 30 as the flags.
std::string HfLine(const std::string& name, const std::string& family,
                   const std::string& flags = "1", const std::string& generic = "8xC52") {
  return CsvLine({{0, name}, {1, "Philips"}, {2, "inc\\reg52.h"}, {11, family}, {17, "256"},
                  {22, generic}, {25, "_1052_0"}, {27, ""}, {28, "No"}, {29, ""}, {30, flags}});
}

// Name blanks become underscores; the include field keeps the text from its first backslash,
// prefixed with "\\inc"; RAM size loses leading blanks and stops at a backslash; Hidden keeps its
// trailing blank. The family matches regardless of case, and TargetName keeps the row's spelling.
// Rows with an empty column 22, fewer than 23 columns or another family are dropped.
TEST_F(EnvironmentTest, HfCsvColumnsBecomeEntries) {
  p.files.put("D:\\HF.csv",
              kHeaders +
                  CsvLine({{0, "P8xC 552"}, {1, "Philips"}, {2, "c\\inc\\reg552.h"}, {11, "80c51"},
                           {17, " 256\\ext"}, {22, "8xC552*"}, {25, "_552_1"}, {27, "\\bin\\s.dll"},
                           {28, "No "}, {29, "\\sim\\p.sim"}, {30, "0001"}}) + "\r\n" +
                  HfLine("NoGeneric", "80C51", "1", "") + "\r\n" +       // column 22 empty
                  CsvLine({{0, "Short"}, {11, "80C51"}}, 20) + "\r\n" +  // fewer than 23 columns
                  HfLine("Mx", "80C51MX") + "\r\n" +
                  CsvLine({{0, "Plain"}, {2, "reg51.h"}, {11, "80C51"}, {22, "8051"}}));
  std::vector<DerivativeEntry> list;
  LoadDerivativeCsv("80C51", "D:\\HF.csv", list);
  // Only "P8xC 552" and "Plain" remain: "Mx" is family 80C51MX, which does not match the whole
  // field 80C51.
  ASSERT_EQ(list.size(), 2u);
  const DerivativeEntry& e = list[0];
  EXPECT_EQ(e.Name, "P8xC_552");
  EXPECT_EQ(e.Company, "Philips");
  EXPECT_EQ(e.IncFile, "\\inc\\inc\\reg552.h");
  EXPECT_EQ(e.TargetName, "80c51");
  EXPECT_EQ(e.IntRAMSize, "256");
  EXPECT_EQ(e.Generic, "8xC552*");
  EXPECT_EQ(e.MicroRef, "_552_1");
  EXPECT_EQ(e.DllName, "\\bin\\s.dll");
  EXPECT_EQ(e.Hidden, "No ");
  EXPECT_EQ(e.MicroDef, "\\sim\\p.sim");
  EXPECT_EQ(e.EditionFlags, 0x1);
  EXPECT_EQ(list[1].Name, "Plain");
  EXPECT_EQ(list[1].IncFile, "");  // no backslash: no include file
  EXPECT_EQ(list[1].EditionFlags, 0);

  list.clear();
  // The same file with the MX family now keeps only the MX row.
  LoadDerivativeCsv("80C51MX", "D:\\HF.csv", list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Name, "Mx");
}

// The first rule whose edition or tool condition holds decides. Philips needs flag 0x1 and is
// tried before Infineon, which needs 0x2, so 0xC fails. ST6, LUMO with 8051 tools, LUMO alone and
// the release edition take every row. LUMO with XA tools only needs 0x1, as do the simulator
// add-ons; another add-on takes none.
TEST(EnvironmentRules, IncludeForEditionFollowsTheFirstRuleThatApplies) {
  const struct {
    const char* what;
    std::uint32_t edition, tools51, toolsXA, addOn;
    std::uint16_t flags;
    bool included;
  } cases[] = {
      {"Philips edition, Philips row", kEditionPhilips, 0, 0, 0, 0x1, true},
      {"Philips edition, Infineon row", kEditionPhilips, kAnyTool, 0, 0, 0x2, false},
      {"Philips before Infineon", kEditionPhilips | kEditionInfineon, 0, 0, 0, 0x2, false},
      {"Infineon edition, Infineon row", kEditionInfineon, 0, 0, 0, 0x2, true},
      {"Infineon edition, 80C251 row", kEditionInfineon, 0, 0, 0, 0xC, false},
      {"ST6 edition takes all", kEditionLumoSt6, 0, 0, 0, 0x0, true},
      {"LUMO with 8051 tools takes all", kEditionLumo, kAnyTool, kAnyTool, 0, 0x0, true},
      {"LUMO with XA tools, no Philips bit", kEditionLumo, 0, kAnyTool, 0, 0x8, false},
      {"LUMO with XA tools, Philips bit", kEditionLumo, 0, kAnyTool, 0, 0x1, true},
      {"LUMO alone", kEditionLumo, 0, 0, 0, 0x0, true},
      {"no add-on", kEditionRelease, 0, 0, 0, 0x0, true},
      {"simulator add-on, no Philips bit", 0, 0, 0, kAddOnS51Emu, 0x2, false},
      {"simulator add-on, Philips bit", 0, 0, 0, kAddOnSxaSim, 0x1, true},
      {"other add-on", 0, 0, 0, kAddOnMrkI, 0x1, false},
  };
  for (const auto& c : cases) {
    // All words start at zero, so only the four words set below take part.
    std::uint32_t words[core::kFeatureWordCount] = {};
    words[core::kEditionMask] = c.edition;
    words[core::kTools51Mask] = c.tools51;
    words[core::kToolsXAMask] = c.toolsXA;
    words[core::kAddOnMask] = c.addOn;
    EXPECT_EQ(IncludeForEdition(words, c.flags), c.included) << c.what;
  }
}

// Works on the Simulators family key under kLumo.
class SimulatorsTest : public EnvironmentTest {
 protected:
  const std::string key = std::string(kLumo) + "\\Simulators";
  std::size_t SubkeyCount() const { return Subkeys(key).size(); }
};

// Rows come from three places: staged sections, HF.csv rows of the 8051 families, and built-in
// 80C251 and XA rows.
TEST_F(SimulatorsTest, StagedSectionsCsvRowsAndBuiltInRows) {
  Words(kEditionLumo, core::kTools51Mask, kAnyTool);
  StageEntry(core::NextSimulatorSection,
             {{"Name", "p80c51mx*"}, {"DllName", "C:\\LUMO\\Bin\\simmx.dll"}, {"FirmSys", "fw"}});
  // A staged section with no Name, or an empty one, creates no key.
  StageEntry(core::NextSimulatorSection, {{"DllName", "no name: skipped"}});
  StageEntry(core::NextSimulatorSection, {{"Name", ""}, {"DllName", "empty name: skipped"}});
  p.files.put("D:\\HF.csv", kHeaders + HfLine("P8xC52", "80C51") + "\r\n" + HfLine("P89C669", "80C51MX") +
                                "\r\n" + HfLine("Other", "XA") + "\r\n");
  ASSERT_TRUE(RegisterSimulators(core::Ctx().Words));

  // The staged section: values as staged, absent ones not written, the
  // MX name shortened in its value only.
  std::string mx = key + "\\p80c51mx*";
  // The key keeps the staged name; the Name value is upper-cased and loses its trailing '*'.
  EXPECT_EQ(Str(mx, "Name"), "P80C51MX");
  EXPECT_EQ(Str(mx, "DllName"), "C:\\LUMO\\Bin\\simmx.dll");
  EXPECT_EQ(Str(mx, "FirmSys"), "fw");
  EXPECT_FALSE(HasValue(mx, "Company"));
  EXPECT_FALSE(HasValue(key, "DllName"));  // nothing on the family key itself

  // A file row, its paths below the installation directory.
  std::string row = key + "\\P8xC52";
  EXPECT_EQ(Str(row, "Name"), "P8xC52");
  EXPECT_EQ(Str(row, "DllName"), "");
  EXPECT_EQ(Str(row, "IncFile"), "C:\\LUMO\\inc\\reg52.h");
  EXPECT_FALSE(HasValue(row, "MicroDef"));
  EXPECT_EQ(Str(row, "Generic"), "8xC52");
  EXPECT_EQ(Str(row, "IntRAMSize"), "256");
  EXPECT_EQ(Str(row, "Hidden"), "No");
  EXPECT_TRUE(HasKey(key + "\\P89C669"));
  EXPECT_FALSE(HasKey(key + "\\Other"));
  // The file has 80C51 rows: no built-in 8051 row; the 80C251/XA rows always.
  EXPECT_FALSE(HasKey(key + "\\P8x51"));
  EXPECT_EQ(Str(key + "\\XA-G3", "IncFile"), "C:\\LUMO\\inc\\regXAG3.h");
  EXPECT_EQ(Str(key + "\\83C251-SB", "TargetName"), "80C251");
  // One staged key, two CSV rows (P8xC52 and P89C669) and five built-in 80C251/XA rows.
  EXPECT_EQ(SubkeyCount(), 1u + 2u + 5u);
  // Each row key is created with a null DACL.
  EXPECT_TRUE(p.registry.keys.at(fake::Fold(row)).nullDacl);
}

TEST_F(SimulatorsTest, BuiltInTableStandsInForAFileWithout80C51Rows) {
  Words(kEditionLumo, core::kTools51Mask, kAnyTool);
  p.files.put("D:\\HF.csv", kHeaders + HfLine("P89C669", "80C51MX"));
  ASSERT_TRUE(RegisterSimulators(core::Ctx().Words));
  // With no 80C51 row in the file, the 38 built-in 8051 rows stand in, next to the MX row and the
  // five 80C251/XA rows.
  EXPECT_EQ(SubkeyCount(), 38u + 1u + 5u);
  std::string aduc = key + "\\ADuC812";
  EXPECT_EQ(Str(aduc, "DllName"), "C:\\LUMO\\bin\\simADuCxx.dll");
  EXPECT_EQ(Str(aduc, "MicroDef"), "C:\\LUMO\\sim\\aduc812.sim");
  EXPECT_EQ(Str(aduc, "Company"), "Analog Device");
  EXPECT_EQ(Str(key + "\\P8xC752*", "IntRAMSize"), "64");

  // No file at all: the same table. Rows the edition turns away do not
  // count as missing rows: a file of Philips rows under the Infineon
  // edition registers none of them and no built-in row either.
  Fresh();
  Words(kEditionInfineon);
  // The Infineon edition keeps 12 of the 38 built-in rows and gets no 80C251 or XA rows.
  ASSERT_TRUE(RegisterSimulators(core::Ctx().Words));
  EXPECT_EQ(SubkeyCount(), 12u);  // the Infineon rows of the 38; no 80C251 or XA row
  EXPECT_TRUE(HasKey(key + "\\SAB-C517A*"));

  Fresh();
  Words(kEditionInfineon);
  p.files.put("D:\\HF.csv", kHeaders + HfLine("P8xC52", "80C51", "1"));
  ASSERT_TRUE(RegisterSimulators(core::Ctx().Words));
  // The Philips-flagged row is filtered out, yet its presence in the file still suppresses the
  // built-in table, so no key is made.
  EXPECT_EQ(SubkeyCount(), 0u);
}

// ST5 and ST7 rows have 18 columns: name in 0, include in 3, family in 9, simulator file in 16 and
// Hidden in 17.
TEST_F(EnvironmentTest, St5AndSt7KeysFromTheirFiles) {
  auto line = [](const std::string& name, const std::string& family) {
    return CsvLine({{0, name}, {3, "inc\\" + name + ".h"}, {9, family}, {16, "\\sim\\" + name + ".sim"},
                    {17, "No"}},
                   18);
  };
  // "ST72" names family ST7 in the ST5 file and is dropped; "st5" matches regardless of case.
  p.files.put("D:\\HFST5.csv", kHeaders + line("ST 52", "st5") + "\r\n" + line("ST72", "ST7"));
  // A name that holds a backslash would name another key, not one below
  // the family's: such a row is no derivative.
  p.files.put("D:\\HFST7.csv", kHeaders + line("ST72 1", "ST7") + "\r\n" + CsvLine({{9, "ST7"}}, 18) + "\r\n" +
                                   line("\\inc\\0", "ST7") + "\r\n" + line("A\\B", "ST7"));
  ImportSt5Derivatives();
  ImportSt7Derivatives();

  std::string st5 = std::string(kLumo) + "\\ST5Derivatives";
  EXPECT_EQ(Subkeys(st5), std::vector<std::string>{"st 52"});  // blanks kept
  std::string e5 = st5 + "\\ST 52";
  EXPECT_EQ(Str(e5, "Name"), "ST 52");
  EXPECT_EQ(Str(e5, "Hidden"), "No");
  // MicroDef is the installation directory plus column 16; DllName is fixed for each family.
  EXPECT_EQ(Str(e5, "MicroDef"), "C:\\LUMO\\sim\\ST 52.sim");
  EXPECT_EQ(Str(e5, "DllName"), "C:\\LUMO\\Bin\\dv93sst5.dll");
  EXPECT_EQ(Str(e5, "TargetName"), "ST5");
  for (const char* empty : {"MicroRef", "FirmSys", "IntRAMSize", "2ndGeneration"})
    EXPECT_EQ(Str(e5, empty), "") << empty;
  // The ST5 import writes no IncFile, whereas ST7 writes column 3 as it stands, with no directory
  // added.
  EXPECT_FALSE(HasValue(e5, "IncFile"));

  std::string st7 = std::string(kLumo) + "\\ST7Derivatives";
  EXPECT_EQ(Subkeys(st7), std::vector<std::string>{"st72 1"});  // a line without a name is no key
  // No key under the ST7 family except the family key and "ST72 1": the nameless row and the rows
  // with backslashes created nothing.
  for (const auto& [path, k] : p.registry.keys)
    EXPECT_TRUE(path.rfind(fake::Fold(st7), 0) != 0 || path == fake::Fold(st7) || path == fake::Fold(st7 + "\\ST72 1"))
        << path;
  EXPECT_EQ(Str(st7 + "\\ST72 1", "IncFile"), "inc\\ST72 1.h");
  EXPECT_EQ(Str(st7 + "\\ST72 1", "DllName"), "C:\\LUMO\\Bin\\dv93sst7.dll");

  // Without a file the family key is still made, empty.
  Fresh();
  ImportSt5Derivatives();
  EXPECT_TRUE(HasKey(std::string(kLumo) + "\\ST5Derivatives"));
  EXPECT_TRUE(Subkeys(std::string(kLumo) + "\\ST5Derivatives").empty());
}

TEST_F(EnvironmentTest, StcDerivativesNestedKeys) {
  // The STC rows come from built-in data, not a file; each derivative has RamSegs, IndRegs and
  // InterruptSegs subkeys with a count value and one segN subkey per entry.
  RegisterStcDerivatives();
  std::string stc = std::string(kLumo) + "\\STCDerivatives";
  EXPECT_EQ(Subkeys(stc), (std::vector<std::string>{"pcf7941", "pcf7942"}));
  std::string d = stc + "\\PCF7942";
  EXPECT_EQ(Str(d, "Name"), "PCF7942");
  EXPECT_EQ(Str(d, "Family"), "MRKI");
  EXPECT_EQ(Str(d, "IncFile"), "C:\\LUMO\\Inc\\mrk\\regPCF7942.inc");
  EXPECT_EQ(Str(d, "IndirectIncFile"), "");
  EXPECT_EQ(Str(d, "ROMLibFile"), "");
  EXPECT_EQ(Str(stc + "\\PCF7941", "ROMLibFile"), "C:\\LUMO\\Inc\\mrk\\romlibPCF7941.inc");
  EXPECT_EQ(Str(d, "DescFile"), "C:\\LUMO\\Bin\\mrk\\PCF7942.txt");
  EXPECT_EQ(Dword(d, "CodeSize"), 0x1000u);
  EXPECT_EQ(Dword(d, "BitStart"), 0x200u);
  EXPECT_EQ(Dword(d, "RAMSize"), 0x40u);
  EXPECT_EQ(Dword(d, "ROM1_EROM0"), 1u);
  EXPECT_EQ(Dword(d, "EEPROMSIZE"), 0x200u);
  EXPECT_EQ(Dword(stc + "\\PCF7941", "Code"), 0xE0u);
  // The count value matches the seven subkeys seg0 to seg6.
  EXPECT_EQ(Dword(d + "\\RamSegs", "NbSegRAM"), 7u);
  EXPECT_EQ(Subkeys(d + "\\RamSegs").size(), 7u);
  EXPECT_EQ(Dword(d + "\\RamSegs\\seg6", "Address"), 0x40u);
  EXPECT_EQ(Dword(d + "\\RamSegs\\seg1", "Size"), 0x4u);
  EXPECT_EQ(Dword(d + "\\IndRegs", "NbIndRegs"), 0u);
  EXPECT_TRUE(Subkeys(d + "\\IndRegs").empty());
  EXPECT_EQ(Dword(d + "\\InterruptSegs", "NbIntVect"), 7u);
  EXPECT_EQ(Dword(d + "\\InterruptSegs\\seg3", "Address"), 0x8u);
  // The whole 80-byte name field, zero-padded, as the data of a REG_SZ.
  const auto& name = p.registry.keys.at(fake::Fold(d + "\\InterruptSegs\\seg0")).bytes.at("name");
  // "INT0 reserved" is 13 characters, so 67 zero bytes fill the 80-byte field that is stored as
  // REG_SZ data.
  EXPECT_EQ(name.first, plat::kRegSz);
  EXPECT_EQ(name.second, std::string("INT0 reserved") + std::string(80 - 13, '\0'));
  EXPECT_EQ(Str(d, "Hidden"), "No");
  EXPECT_EQ(Str(d, "DllName"), "C:\\LUMO\\Bin\\dv93sst2.dll");
  EXPECT_EQ(Str(d, "TargetName"), "Starc");
  EXPECT_EQ(Str(d, "MicroRef"), "");
  EXPECT_EQ(Str(d, "FirmSys"), "");
}

}  // namespace
