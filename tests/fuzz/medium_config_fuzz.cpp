// The medium's configuration values: each input line becomes the next
// value of the table below (feature words, add-on and patch values, the
// medium's build file, version files, an earlier installation's registry
// values), then the configuration is loaded and every step that reads it
// runs: the media check, the Presentation texts, the destination and the
// finishing files.
#include <algorithm>
#include <vector>

#include "core/setup_context.h"
#include "core/tool_names.h"
#include "engine/finishing_files.h"
#include "engine/media_check.h"
#include "engine/uninstall_log.h"
#include "fuzz_machine.h"
#include "setup/configuration.h"
#include "setup/page_rules.h"

namespace {

struct Slot {
  const char* file;  // on the medium; null: the registry
  const char* section;
  const char* key;
};

const Slot kSlots[] = {
    {"INSTLUMO.INI", "INSTALL", "CODE"},   {"INST51.INI", "INSTALL", "CODE"},
    {"INSTXA.INI", "INSTALL", "CODE"},     {"INSTST6.INI", "INSTALL", "CODE"},
    {"INSTST5.INI", "INSTALL", "CODE"},    {"INSTST7.INI", "INSTALL", "CODE"},
    {"INSTADON.INI", "INSTALL", "CODE"},   {"INSTMX.INI", "INSTALL", "CODE"},
    {"INSTXE.INI", "INSTALL", "CODE"},     {"INSTADON.INI", "INSTALL", "ADDON"},
    {"PATCH.INI", "INSTALL", "PATCH"},     {"PATCH.INI", "INSTALL", "BN"},
    {"PATCH.INI", "INSTALL", "DISK"},      {"PATCH.INI", "INSTALL", "Desc"},
    {"PATCH.INI", "INSTALL", "Dir"},       {"BUILD.INI", "BuildNumber", "BN"},
    {"BUILD.INI", "BuildNumber", "DATE"},  {"BUILD.INI", "Miscellaneous", "TARGET"},
    {"BUILD.INI", "Miscellaneous", "LOGOAVI"}, {"BUILD.INI", "Miscellaneous", "LOGOBMP"},
    {"BUILD.INI", "Miscellaneous", "DEFAULTMICRO"},
    {nullptr, "HKLM\\Software\\CORVANE\\Lumo\\6.1\\Miscellaneous", "BuildNumber"},
    {nullptr, "HKLM\\Software\\CORVANE\\Lumo\\6.1\\User Info\\Registration", "Name"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> values;
  std::string all(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at <= all.size();) {
    std::size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string v = all.substr(at, end - at);
    v.erase(std::remove(v.begin(), v.end(), '\0'), v.end());
    values.push_back(v);
    at = end + 1;
  }

  fuzz::Machine m;
  std::size_t next = 0;
  for (const Slot& s : kSlots) {
    if (next >= values.size()) break;
    const std::string& v = values[next++];
    if (v == "-") continue;  // a value the medium does not have
    if (s.file)
      m.p.profile.set(std::string("D:\\") + s.file, s.section, s.key, v);
    else
      m.p.registry.setString(s.section, s.key, v);
  }
  // The remaining lines are tool versions, one tool after another.
  for (std::size_t t = 0; next < values.size() && t < core::kToolNameCount; ++t, ++next)
    m.p.profile.set("D:\\" + engine::VersionFileFor(core::kToolNames[t]), core::kToolNames[t],
                    "VERSION", values[next]);

  m.Seeded();
  if (setup::LoadSetupConfiguration()) {
    setup::LogConfiguration();
    engine::CheckInstallationMedia(m.session);
    setup::ChoosePresentationTexts(core::Ctx());
    engine::PrepareDestination();
    engine::CopyReleaseDocuments();
    engine::WriteBuildManifest();
  }
  m.Check();
  return 0;
}
