// The publication loops, as data: each kind names its registry key, where
// its entries come from and which staged keys become which values; one
// interpreter copies them.
#include "environment/publication.h"

#include <cstdlib>
#include <string>

#include "core/entry_counters.h"
#include "core/text_rules.h"
#include "core/tool_names.h"
#include "environment/fixed_paths.h"
#include "environment/lumo_profile.h"

namespace environment {

namespace {

enum class Conv {
  Text,          // the staged text
  OneChar,       // its first character only
  DecimalDword,  // REG_DWORD from decimal text
  EntryName,     // the entry's own name, not a staged key
};

// One value: staged key (or, for attribute sections, the section) -> value.
struct ValueCopy {
  const char* source;
  const char* value;
  Conv conv = Conv::Text;
  std::size_t size = kStagedTextSize;
};

enum class Entries {
  Counted,     // "<word>%d" for n below the run's count of that kind
  Numbered,    // "<word>%d" for n below a fixed count
  NameList,    // one section per fixed name, the subkey named after it
  Attributes,  // one key per fixed name in each attribute section
};

enum class NameRule {
  Plain,       // the subkey and "Name" are the staged name
  GroupPath,   // the staged name is a key path; "Name" is what follows its first backslash
  MxAlias,     // "P80C51MX*" is stored as "P80C51MX" (the subkey keeps the name read)
};

enum class Extra { None, DataInfo };

struct PublicationRow {
  Publication kind;
  plat::RegKey root = plat::kLocalMachine;
  const char* key;         // below the environment's key, or a full path below the root
  bool belowLumo = true;
  Entries entries;
  const char* word = nullptr;                   // section names "<word>%d"
  int core::EntryCounters::*counter = nullptr;  // Counted
  int fixedCount = 0;                           // Numbered
  const char* const* names = nullptr;           // NameList, Attributes
  std::size_t nameCount = 0;
  const char* presence = nullptr;  // Attributes: the section whose key says a name is staged
  const ValueCopy* values;
  std::size_t valueCount;
  NameRule nameRule = NameRule::Plain;
  Extra extra = Extra::None;
  bool keepExisting = false;  // an existing subkey is left as it is
};

const ValueCopy kSimulatorValues[] = {
    {"Name", "Name"},       {"DllName", "DllName"},       {"TargetName", "TargetName"},
    {"MicroRef", "MicroRef"}, {"FirmSys", "FirmSys"},     {"Company", "Company"},
    {"Generic", "Generic"}, {"Hidden", "Hidden"},         {"IntRAMSize", "IntRAMSize"},
    {"2ndGeneration", "2ndGeneration"}, {"IncFile", "IncFile"}, {"MicroDef", "MicroDef"},
};

const ValueCopy kEmulatorValues[] = {
    {"Name", "Name"},           {"DllName", "DllName"},     {"TargetName", "TargetName"},
    {"MicroRef", "MicroRef"},   {"Hidden", "Hidden"},       {"DllDrvCom", "DllDrvCom"},
    {"2ndGeneration", "2ndGeneration"}, {"IncFile", "IncFile"}, {"MicDef", "MicDef"},
    {"HexMonitor", "HexMonitor"}, {"Filter", "Filter"},     {"DllConf", "DllConf"},
    {"MaxTrace", "MaxTrace", Conv::DecimalDword},
};

const ValueCopy kNamePathValues[] = {{"Name", "Name"}, {"Path", "Path"}};

const ValueCopy kST6Values[] = {
    {"Name", "Name"},           {"DRBRMask", "DRBRMask"},   {"DRBRAddr", "DRBRAddr"},
    {"CodeStart", "CodeStart"}, {"CodeReserved", "CodeReserved"}, {"CodeSize", "CodeSize"},
    {"DataStart", "DataStart"}, {"DataSize", "DataSize"},   {"DllName", "DllName"},
    {"TargetName", "TargetName"}, {"MicroRef", "MicroRef"}, {"Hidden", "Hidden"},
    {"2ndGeneration", "2ndGeneration"},
};

// For targets the source is the attribute section, read at the target's name.
const ValueCopy kTargetValues[] = {
    {nullptr, "Name", Conv::EntryName},
    {"Targets", "DllName"},
    {"NickName", "NickName"},
    {"TargetInc", "TargetInc"},
    {"TargetLib", "TargetLib"},
    {"TargetWizard", "TargetWizard"},
    {"TargetWizardData", "TargetWizardData"},
    {"TargetWizardLib", "TargetWizardLib"},
    {"LinkerSKE", "LinkerSKE"},
};

const ValueCopy kToolValues[] = {
    {"Name", "Name"},
    {"NickName", "NickName"},
    {"Path", "Path"},
    {"Source extensions", "Source extensions"},
    {"Object extensions", "Object extensions"},
    {"Linker", "Linker", Conv::OneChar},
};

const ValueCopy kUserToolValues[] = {
    {"Name", "Name"},
    {"Path", "Path"},
    {"Source extensions", "Source extensions"},
    {"Object extensions", "Object extensions"},
    {"Linker", "Linker", Conv::OneChar},
    {"MicroFilter", "MicroFilter"},
};

const ValueCopy kDosToolValues[] = {
    {"Name", "Name"},
    {"Command line", "Command line"},
    {"Filter", "Filter", Conv::Text, 256},
    {"To Filter", "To Filter", Conv::Text, 256},
    {"To Prompt", "To Prompt", Conv::OneChar},
};

template <std::size_t N>
constexpr std::size_t Count(const ValueCopy (&)[N]) {
  return N;
}

using C = core::EntryCounters;
#define VALUES(table) .values = table, .valueCount = Count(table)

const PublicationRow kPublications[] = {
    {.kind = Publication::Simulators, .key = "Simulators", .entries = Entries::Counted,
     .word = "Simulator", .counter = &C::simulators, VALUES(kSimulatorValues),
     .nameRule = NameRule::MxAlias},
    {.kind = Publication::Emulators, .key = "Emulators", .entries = Entries::Counted,
     .word = "Emulator", .counter = &C::emulators, VALUES(kEmulatorValues),
     .extra = Extra::DataInfo},
    {.kind = Publication::Help, .key = "HLP", .entries = Entries::Counted, .word = "Help",
     .counter = &C::helps, VALUES(kNamePathValues)},
    {.kind = Publication::Pdf, .key = "PDF-DOC", .entries = Entries::Counted, .word = "Pdf",
     .counter = &C::pdfs, VALUES(kNamePathValues), .nameRule = NameRule::GroupPath},
    {.kind = Publication::ST6Derivatives, .key = "ST6Derivatives", .entries = Entries::Numbered,
     .word = "ST6Derivatives", .fixedCount = 25, VALUES(kST6Values)},
    {.kind = Publication::Targets, .key = "Targets", .entries = Entries::Attributes,
     .names = core::kTargetNames, .nameCount = core::kTargetNameCount, .presence = "Targets",
     VALUES(kTargetValues)},
    {.kind = Publication::Tools, .key = "Tools", .entries = Entries::NameList,
     .names = core::kToolNames, .nameCount = core::kToolNameCount, VALUES(kToolValues)},
    {.kind = Publication::UserTools, .key = "UserTools", .entries = Entries::Counted,
     .word = "UserTool", .counter = &C::userTools, VALUES(kUserToolValues)},
    {.kind = Publication::DosTools, .root = plat::kCurrentUser,
     .key = "Software\\CORVANE\\Dos Tools", .belowLumo = false, .entries = Entries::Counted,
     .word = "DosTool", .counter = &C::dosTools, VALUES(kDosToolValues), .keepExisting = true},
};
#undef VALUES

const PublicationRow& RowOf(Publication kind) {
  for (const PublicationRow& row : kPublications)
    if (row.kind == kind) return row;
  std::abort();  // every kind has its row
}

// A decimal text as atol reads it, kept modulo 2^32.
std::uint32_t DecimalValue(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

std::uint32_t HexValue(const std::string& text) {
  std::uint32_t v = 0;
  return core::ScanHex32(text, v) ? v : 0;
}

// An emulator's data information: RAM size and up to five segments.
void PublishDataInfo(const WriteKey& entry, const std::string& section) {
  std::string text;
  if (!ReadLumoProfile("DataInfoRAMSIZE", section, text)) return;
  WriteKey info = entry.Create("DataInfo");
  if (!info) return;
  info.Dword("RAMSIZE", HexValue(text));
  for (int k = 0; k < 5; ++k) {
    std::string count;
    if (!ReadLumoProfile(core::Format("DataInfoSeg%dNb", k), section, count)) continue;
    WriteKey seg = info.Create(core::Format("Seg%d", k));
    if (!seg) continue;
    seg.Dword("Size", HexValue(count));
    std::string addr;
    if (ReadLumoProfile(core::Format("DataInfoSeg%dAddr", k), section, addr))
      seg.Dword("Addr", HexValue(addr));
  }
}

void CopyValue(const PublicationRow& row, const ValueCopy& v, const WriteKey& entry,
               const std::string& section, const std::string& entryName,
               const std::string& stagedName) {
  std::string text;
  if (v.conv == Conv::EntryName) {
    entry.Text(v.value, entryName);
    return;
  }
  bool present = row.entries == Entries::Attributes
                     ? ReadLumoProfile(entryName, v.source, text, v.size)
                     : ReadLumoProfile(v.source, section, text, v.size);
  if (!present) return;
  if (std::string_view(v.value) == "Name") {
    if (row.nameRule == NameRule::GroupPath) {
      std::size_t slash = stagedName.find('\\');
      if (slash != std::string::npos) text = stagedName.substr(slash + 1);
    } else if (row.nameRule == NameRule::MxAlias && core::EqualsNoCase(text, "P80C51MX*")) {
      text = "P80C51MX";
    }
  }
  switch (v.conv) {
    case Conv::Text: entry.Text(v.value, text); break;
    case Conv::OneChar: entry.Text(v.value, text.substr(0, 1)); break;
    case Conv::DecimalDword: entry.Dword(v.value, DecimalValue(text)); break;
    case Conv::EntryName: break;
  }
}

// One entry: its subkey, when the entry is staged, and its values.
void PublishEntry(const PublicationRow& row, const WriteKey& key, const std::string& section,
                  const std::string& fixedName) {
  std::string staged;
  std::string subkey;
  if (row.entries == Entries::Attributes) {
    if (!ReadLumoProfile(fixedName, row.presence, staged)) return;
    subkey = fixedName;
  } else {
    // An empty name would name the kind's key itself.
    if (!ReadStagedText("Name", section, staged)) return;
    subkey = row.entries == Entries::NameList ? fixedName : staged;
  }
  if (row.keepExisting && key.HasSubkey(subkey)) return;
  WriteKey entry = key.Create(subkey);
  if (!entry) return;
  for (std::size_t i = 0; i < row.valueCount; ++i)
    CopyValue(row, row.values[i], entry, section, subkey, staged);
  if (row.extra == Extra::DataInfo) PublishDataInfo(entry, section);
}

}  // namespace

void PublishInto(Publication kind, const WriteKey& key) {
  const PublicationRow& row = RowOf(kind);
  switch (row.entries) {
    case Entries::Counted:
    case Entries::Numbered: {
      int count = row.entries == Entries::Counted ? core::Counters().*row.counter : row.fixedCount;
      for (int n = 0; n < count; ++n)
        PublishEntry(row, key, row.word + std::to_string(n), std::string());
      break;
    }
    case Entries::NameList:
    case Entries::Attributes:
      for (std::size_t i = 0; i < row.nameCount; ++i)
        PublishEntry(row, key, row.names[i], row.names[i]);
      break;
  }
}

bool Publish(Publication kind) {
  const PublicationRow& row = RowOf(kind);
  WriteKey key = WriteKey::Create(row.root, row.belowLumo ? LumoSubkey(row.key) : row.key);
  if (!key) return false;
  PublishInto(kind, key);
  return true;
}

}  // namespace environment
