// The "Simulators" key: the 8051 family, 80C51MX, 80C251 and XA derivatives.
#include <string_view>

#include "core/features.h"
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "environment/csv_reader.h"
#include "environment/derivatives.h"
#include "environment/fixed_paths.h"
#include "environment/publication.h"

namespace environment {

namespace {

// The edition filter, one rule a row: the first row whose keywords all hold
// (allOf) and of whose other keywords none holds (noneOf) decides.
enum class Decision { Include, Exclude, IfPhilips, IfInfineon };

// Unused keyword slots are null and are skipped, so a rule with both lists empty applies to any
// feature set.
struct EditionRule {
  const char* allOf[2];
  const char* noneOf[6];
  Decision decision;
};

// Order decides: words with AddOn-Tools and S51Sim fail the two rows before the last and reach the
// catch-all; AddOn-Tools without any simulator or emulator word stops at Exclude; no edition
// keyword and no AddOn-Tools is Include.
const EditionRule kEditionRules[] = {
    {{"LUMOPHILIPS"}, {}, Decision::IfPhilips},
    {{"LUMOINFINEON"}, {}, Decision::IfInfineon},
    {{"LUMOST6"}, {}, Decision::Include},
    {{"LUMO", "8051-Tools"}, {}, Decision::Include},
    {{"LUMO", "XA-Tools"}, {}, Decision::IfPhilips},
    {{}, {"AddOn-Tools"}, Decision::Include},
    {{}, {"SXASim", "SXA2Sim", "SXA2SimLite", "SXAEmu", "S51Sim", "S51Emu"}, Decision::Exclude},
    {{}, {}, Decision::IfPhilips},
};

bool RuleApplies(core::FeatureWords words, const EditionRule& rule) {
  for (const char* k : rule.allOf)
    if (k && !core::HasFeature(words, k)) return false;
  for (const char* k : rule.noneOf)
    if (k && core::HasFeature(words, k)) return false;
  return true;
}

// HF.csv columns.
enum Column {
  kName = 0,
  kCompany = 1,
  kIncFile = 2,
  kFamily = 11,
  kIntRam = 17,
  kGeneric = 22,
  kMicroRef = 25,
  kDllName = 27,
  kHidden = 28,
  kMicroDef = 29,
  kEditionFlags = 30,
};

std::string Field(const std::string& line, int n) {
  std::string out;
  ReadCsvField(line, n, out);
  return out;
}

// Registers the entries the edition offers, each in its subkey.
void RegisterEntries(core::FeatureWords words, const WriteKey& key,
                     const std::vector<DerivativeEntry>& list) {
  for (const DerivativeEntry& e : list) {
    // Entries the edition does not offer or whose names the key-name check rejects are skipped, as
    // is any subkey that cannot be created; the rest are still written.
    if (!IncludeForEdition(words, e.EditionFlags) || !IsDerivativeKeyName(e.Name)) continue;
    WriteKey sub = key.Create(e.Name);
    if (sub) WriteDerivativeValues(sub, e);
  }
}

}  // namespace

// The two conditional decisions test bit 0 and bit 1 of the entry's flags, so flags 0x3 pass both
// and 0x0 neither.
bool IncludeForEdition(core::FeatureWords words, std::uint16_t flags) {
  for (const EditionRule& rule : kEditionRules) {
    if (!RuleApplies(words, rule)) continue;
    switch (rule.decision) {
      case Decision::Include: return true;
      case Decision::Exclude: return false;
      case Decision::IfPhilips: return (flags & 0x1) != 0;
      case Decision::IfInfineon: return (flags & 0x2) != 0;
    }
  }
  return false;
}

void LoadDerivativeCsv(const std::string& family, const std::string& path,
                       std::vector<DerivativeEntry>& list) {
  CsvFile csv(path);
  std::string line;
  while (csv.NextLine(line)) {
    std::string target = Field(line, kFamily);
    if (!core::EqualsNoCase(target, family)) continue;
    DerivativeEntry e;
    e.Generic = Field(line, kGeneric);
    // A row without a Generic value is dropped before any other field is read.
    if (e.Generic.empty()) continue;
    e.Name = Field(line, kName);
    for (char& c : e.Name)
      if (c == ' ') c = '_';
    e.Company = Field(line, kCompany);
    std::string inc = Field(line, kIncFile);
    // Only the part from the first backslash is kept and joined after \inc, e.g. x\reg.h gives
    // \inc\reg.h; a field with no backslash leaves IncFile empty.
    std::size_t slash = inc.find('\\');
    if (slash != std::string::npos) e.IncFile = PathText("\\inc", std::string_view(inc).substr(slash));
    e.TargetName = target;
    std::string ram = Field(line, kIntRam);
    // Keeps the text before the first backslash, e.g. "256\x" gives "256"; with no backslash find
    // returns npos and the whole field is kept.
    e.IntRAMSize = ram.substr(0, ram.find('\\'));
    e.MicroRef = Field(line, kMicroRef);
    e.DllName = Field(line, kDllName);
    e.Hidden = Field(line, kHidden);
    e.MicroDef = Field(line, kMicroDef);
    std::uint32_t flags = 0;
    // An unreadable hex field counts as 0, which only an Include rule lets through; the value is
    // cut to 16 bits.
    if (!core::ScanHex32(Field(line, kEditionFlags), flags)) flags = 0;
    e.EditionFlags = static_cast<std::uint16_t>(flags);
    list.push_back(std::move(e));
  }
}

void WriteDerivativeValues(const WriteKey& key, const DerivativeEntry& e) {
  std::string_view dest = core::Ctx().DestDir.view();
  key.Text("Name", e.Name);
  // An empty DllName is still written as empty text, while IncFile and MicroDef are left out when
  // empty, so a value already in the key stays.
  key.Text("DllName", e.DllName.empty() ? std::string() : PathText(dest, e.DllName));
  key.Text("TargetName", e.TargetName);
  key.Text("MicroRef", e.MicroRef);
  key.Text("Generic", e.Generic);
  key.Text("Company", e.Company);
  key.Text("Hidden", e.Hidden);
  key.Text("IntRAMSize", e.IntRAMSize);
  if (!e.IncFile.empty()) key.Text("IncFile", PathText(dest, e.IncFile));
  if (!e.MicroDef.empty()) key.Text("MicroDef", PathText(dest, e.MicroDef));
}

bool RegisterSimulators(core::FeatureWords words) {
  WriteKey key = WriteKey::Create(plat::kLocalMachine, LumoSubkey("Simulators"));
  if (!key) return false;
  // Staged entries go in first; CSV and built-in entries written later into a subkey of the same
  // name open it and overwrite the values they set.
  PublishInto(Publication::Simulators, key);

  std::string csv = PathText(core::Ctx().SourceDir.view(), "HF.csv");
  std::vector<DerivativeEntry> list;
  LoadDerivativeCsv("80C51", csv, list);
  // Entries the edition filter turns away still count as found: the
  // built-in table stands in only for a file without 80C51 rows.
  if (list.empty())
    for (const BuiltInDerivative& row : kBuiltIn8051) list.push_back(EntryOf(row));
  RegisterEntries(words, key, list);

  list.clear();
  LoadDerivativeCsv("80C51MX", csv, list);
  RegisterEntries(words, key, list);

  list.clear();
  for (const BuiltInDerivative& row : kBuiltIn251Xa) list.push_back(EntryOf(row));
  RegisterEntries(words, key, list);
  // False only when the Simulators key itself cannot be created; failed subkeys do not change the
  // result.
  return true;
}

}  // namespace environment
