// The derivative databases of a medium: the input is HF.csv, HFST5.csv and
// HFST7.csv, split at zero bytes, imported by a full edition that carries
// every family; the CSV field and line rules, names and columns of any
// length, empty and over-long lines all meet the importers.
#include <string_view>

#include "core/setup_context.h"
#include "environment/ide_settings.h"
#include "fuzz_machine.h"

namespace {

// Keys a setup may write; a derivative name of any spelling stays below its
// family key. The levels above them exist too.
bool KeyAllowed(const std::string& folded) {
  for (std::string_view root :
       {"hklm\\software\\corvane", "hkcu\\software\\corvane", "hkcr\\.prj", "hkcr\\prjfile",
        "hklm\\software\\microsoft\\windows\\currentversion\\uninstall\\lumo",
        "hklm\\software\\microsoft\\windows\\currentversion\\app paths\\lumo.exe",
        "hklm\\software\\microsoft\\windows\\currentversion\\shareddlls"}) {
    std::string_view key(folded);
    if (key == root || (key.size() > root.size() && key.substr(0, root.size()) == root &&
                        key[root.size()] == '\\'))
      return true;
    if (root.size() > key.size() && root.substr(0, key.size()) == key && root[key.size()] == '\\')
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [hf, rest] = fuzz::SplitAtZero(data, size);
  auto [st5, st7] = fuzz::SplitAtZero(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  fuzz::Machine m;
  m.p.files.put("D:\\HF.csv", hf);
  m.p.files.put("D:\\HFST5.csv", st5);
  m.p.files.put("D:\\HFST7.csv", st7);
  m.Seeded();
  core::SetupContext& c = core::Ctx();
  c.Words[core::kEditionMask] = 0x1;         // LUMO
  c.Words[core::kTools51Mask] = 0x8;         // 8051-Tools
  c.Words[core::kToolsST5Mask] = 0x8;        // ST5-Tools
  c.Words[core::kToolsST7Mask] = 0x8;        // ST7-Tools
  c.Words[core::kAddOnMask] = 1u << 2;       // MRKITools
  environment::ConfigureEnvironment();
  m.Check();
  for (const auto& [path, key] : m.p.registry.keys)
    if (!KeyAllowed(path)) fuzz::Machine::Fail("wrote a registry key outside the setup's", path);
  for (const char* family : {"simulators", "st5derivatives", "st7derivatives"}) {
    const auto& k = m.p.registry.keys.at(std::string("hklm\\software\\corvane\\lumo\\6.1\\") + family);
    if (!k.strings.empty() || !k.dwords.empty())
      fuzz::Machine::Fail("wrote values on the family key itself:", family);
  }
  return 0;
}
