// Staged LUMO.ini values flowing into the registry: the input is the
// staging profile the writers leave in the Windows directory, published by
// a full edition on Windows NT with every numbered section of this run
// allocated. Whatever it stages: no key outside the setup's (the product's,
// the Windows entries it owns, the association, the machine's environment),
// no file changed outside the destination and the Windows folder (watched
// as it happens), no shared-library count made or lowered, the machine's
// Path keeps what it held at its front, and a user's existing DOS-tool key
// stays as it was.
#include <string>
#include <string_view>

#include "core/entry_counters.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "environment/ide_settings.h"
#include "fuzz_machine.h"

namespace {

const std::string kEnvironment = std::string("HKLM\\") + core::kSystemEnvironmentKey;
const std::string kSharedDlls = std::string("HKLM\\") + core::kSharedDllsKey;
const std::string kUserTool = "HKCU\\Software\\CORVANE\\Dos Tools\\Mine";

bool Within(std::string_view key, std::string_view root) {
  return key == root || (key.size() > root.size() && key.substr(0, root.size()) == root && key[root.size()] == '\\') ||
         (root.size() > key.size() && root.substr(0, key.size()) == key && root[key.size()] == '\\');
}

bool KeyAllowed(const std::string& folded) {
  for (std::string_view root :
       {"hklm\\software\\corvane", "hkcu\\software\\corvane", "hkcr\\.prj", "hkcr\\prjfile",
        "hklm\\software\\microsoft\\windows\\currentversion\\uninstall\\lumo",
        "hklm\\software\\microsoft\\windows\\currentversion\\app paths\\lumo.exe",
        "hklm\\software\\microsoft\\windows\\currentversion\\shareddlls",
        "hklm\\system\\currentcontrolset\\control\\session manager\\environment"})
    if (Within(folded, root)) return true;
  return false;
}

// The profile's text as GetPrivateProfileString would find it: "[section]"
// lines and "key=value" lines below them.
void Stage(fake::FakePlatform& p, const std::string& text) {
  std::string file = p.system.windowsDir + "\\LUMO.ini", section;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string::npos) {
      section = line.substr(1, line.find(']') - 1);
    } else if (line.find('=') != std::string::npos && !section.empty()) {
      p.profile.set(file, section, line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Machine m;
  core::SetupContext& c = core::Ctx();
  c.Words[core::kEditionMask] = 0x1;      // LUMO
  c.Words[core::kTools51Mask] = 0x8;      // 8051-Tools
  c.Words[core::kToolsST6Mask] = 0x1;     // ST6-Tools
  c.Words[core::kAddOnMask] = 1u << 17;   // CodePacker51
  c.IsNT = true;
  core::EntryCounters& n = core::Counters();
  n.simulators = n.emulators = n.userTools = n.dosTools = n.pdfs = n.helps = 4;
  Stage(m.p, std::string(reinterpret_cast<const char*>(data), size));
  m.p.registry.setString(kEnvironment, "Path", "C:\\WINDOWS;C:\\TOOLS");
  m.p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\A.DLL")] = 3;
  m.p.registry.setString(kUserTool, "Name", "Mine");
  m.p.registry.setString(kUserTool, "Command line", "keep");
  const auto toolBefore = m.p.registry.keys.at(fake::Fold(kUserTool)).strings;

  m.Seeded();
  environment::ConfigureEnvironment();
  m.Check();

  for (const auto& [path, key] : m.p.registry.keys)
    if (!KeyAllowed(path)) fuzz::Machine::Fail("wrote a registry key outside the setup's:", path);
  const auto& counts = m.p.registry.keys.at(fake::Fold(kSharedDlls));
  if (counts.dwords.size() != 1 || !counts.strings.empty() || !counts.bytes.empty())
    fuzz::Machine::Fail("made a shared-library count", "");
  if (counts.dwords.begin()->second < 3) fuzz::Machine::Fail("lowered a shared-library count", "");
  if (m.p.registry.getString(kEnvironment, "Path").rfind("C:\\WINDOWS;C:\\TOOLS", 0) != 0)
    fuzz::Machine::Fail("Path lost what it held:", m.p.registry.getString(kEnvironment, "Path"));
  if (m.p.registry.keys.at(fake::Fold(kUserTool)).strings != toolBefore)
    fuzz::Machine::Fail("changed a user's DOS tool", "");
  return 0;
}
