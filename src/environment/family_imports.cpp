// The ST5 and ST7 families from the medium's CSV files.
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "environment/csv_reader.h"
#include "environment/derivatives.h"
#include "environment/fixed_paths.h"

namespace environment {

namespace {

// Describes one imported family: its subkey below the environment's key, the CSV file in the
// source directory, the upper-case column-9 text that selects lines, and the DLL path every entry
// of the family gets.
struct FamilyImport {
  const char* key;
  const char* csvFile;
  const char* family;  // column 9 of the lines to use
  const char* dllName;
  bool withIncFile;  // column 3 becomes "IncFile"
};

const FamilyImport kSt5 = {"ST5Derivatives", "HFST5.csv", "ST5", "\\Bin\\dv93sst5.dll", false};
const FamilyImport kSt7 = {"ST7Derivatives", "HFST7.csv", "ST7", "\\Bin\\dv93sst7.dll", true};

void Import(const FamilyImport& f) {
  const core::SetupContext& c = core::Ctx();
  // The key exists afterwards even when the file does not.
  WriteKey key = WriteKey::Create(plat::kLocalMachine, LumoSubkey(f.key));
  if (!key) return;
  CsvFile csv(PathText(c.SourceDir.view(), f.csvFile));
  std::string line, family, name, field;
  while (csv.NextLine(line)) {
    ReadCsvField(line, 9, family);
    // UpperAnsi makes the match case-insensitive, so "st7" selects ST7 lines; the wanted text must
    // therefore be upper-case.
    if (core::UpperAnsi(family) != f.family) continue;
    ReadCsvField(line, 0, name);
    // A line whose name fails IsDerivativeKeyName, or whose subkey cannot be created, is skipped
    // without a report, and the later lines still run.
    if (!IsDerivativeKeyName(name)) continue;
    WriteKey sub = key.Create(name);
    if (!sub) continue;
    sub.Text("Name", name);
    ReadCsvField(line, 17, field);
    sub.Text("Hidden", field);
    ReadCsvField(line, 16, field);
    // Column 16 and the DLL name are joined to DestDir through PathText, which cuts the result at
    // 260 characters.
    sub.Text("MicroDef", PathText(c.DestDir.view(), field));
    if (f.withIncFile) {
      ReadCsvField(line, 3, field);
      sub.Text("IncFile", field);
    }
    sub.Text("DllName", PathText(c.DestDir.view(), f.dllName));
    sub.Text("TargetName", f.family);
    for (const char* empty : {"MicroRef", "FirmSys", "IntRAMSize", "2ndGeneration"}) sub.Text(empty, "");
  }
}

}  // namespace

void ImportSt5Derivatives() { Import(kSt5); }
void ImportSt7Derivatives() { Import(kSt7); }

}  // namespace environment
