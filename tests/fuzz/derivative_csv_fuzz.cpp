// The derivative databases of a medium: the input is HF.csv, HFST5.csv and
// HFST7.csv, split at zero bytes, imported by a full edition that carries
// every family; the CSV field and line rules, names and columns of any
// length, empty and over-long lines all meet the importers. What the files
// say may only reach the keys below the derivative families' keys: every
// other key, the family keys themselves included, ends exactly as it does
// with empty files, value for value (texts, counts and raw data).
#include <map>
#include <string>
#include <string_view>

#include "core/setup_context.h"
#include "environment/ide_settings.h"
#include "fuzz_machine.h"

namespace {

using Keys = std::map<std::string, fake::FakeRegistry::Key>;

constexpr const char* kFamilies[] = {"hklm\\software\\corvane\\lumo\\6.1\\simulators",
                                     "hklm\\software\\corvane\\lumo\\6.1\\st5derivatives",
                                     "hklm\\software\\corvane\\lumo\\6.1\\st7derivatives"};

// Strictly below one of the families' keys.
bool BelowAFamily(std::string_view folded) {
  for (std::string_view family : kFamilies)
    if (folded.size() > family.size() + 1 && folded.substr(0, family.size()) == family &&
        folded[family.size()] == '\\')
      return true;
  return false;
}

bool SameValues(const fake::FakeRegistry::Key& a, const fake::FakeRegistry::Key& b) {
  return a.strings == b.strings && a.dwords == b.dwords && a.types == b.types && a.bytes == b.bytes &&
         a.nullDacl == b.nullDacl;
}

// Imports the three files on a new machine and hands its registry to `check`.
template <typename Check>
void Import(const std::string& hf, const std::string& st5, const std::string& st7, Check check) {
  fuzz::Machine m;
  m.p.files.put("D:\\HF.csv", hf);
  m.p.files.put("D:\\HFST5.csv", st5);
  m.p.files.put("D:\\HFST7.csv", st7);
  m.Seeded();
  core::SetupContext& c = core::Ctx();
  c.Words[core::kEditionMask] = 0x1;    // LUMO
  c.Words[core::kTools51Mask] = 0x8;    // 8051-Tools
  c.Words[core::kToolsST5Mask] = 0x8;   // ST5-Tools
  c.Words[core::kToolsST7Mask] = 0x8;   // ST7-Tools
  c.Words[core::kAddOnMask] = 1u << 2;  // MRKITools
  environment::ConfigureEnvironment();
  m.Check();
  check(m.p.registry.keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Keys baseline = [] {
    Keys keys;
    Import("", "", "", [&](const Keys& k) { keys = k; });
    return keys;
  }();
  auto [hf, rest] = fuzz::SplitAtZero(data, size);
  auto [st5, st7] = fuzz::SplitAtZero(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  Import(hf, st5, st7, [](const Keys& after) {
    for (const auto& [path, key] : after) {
      if (BelowAFamily(path)) continue;
      auto was = baseline.find(path);
      if (was == baseline.end()) fuzz::Machine::Fail("made a key outside the derivative families':", path);
      if (!SameValues(key, was->second)) fuzz::Machine::Fail("changed a key outside the derivatives:", path);
    }
    for (const auto& [path, key] : baseline)
      if (!BelowAFamily(path) && !after.count(path)) fuzz::Machine::Fail("a key went missing:", path);
  });
  return 0;
}
