// A fake machine for the environment configuration: the medium in D:\, the
// installation in C:\LUMO, the staging profile LUMO.ini in C:\WINDOWS, and
// helpers that stage entries and read back the registry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/entry_counters.h"
#include "core/run.h"
#include "core/run_log.h"
#include "core/setup_context.h"
#include "platform/fake/fake_platform.h"

namespace envtest {

inline constexpr const char* kLumo = "HKLM\\Software\\CORVANE\\Lumo\\6.1";
// Keys several environment tests read back.
inline const std::string kDirs = std::string(kLumo) + "\\Default Directories";
inline const std::string kEnvironment = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
inline const std::string kButtons = "HKCU\\Software\\CORVANE\\Lumo\\Buttons";

// Feature bits the tests use, by word.
enum : std::uint32_t {
  kEditionLumo = 1u << 0,
  kEditionPhilips = 1u << 1,
  kEditionLumoSt6 = 1u << 2,
  kEditionRelease = 1u << 3,
  kEditionInfineon = 1u << 7,
  kAddOnSxaSim = 1u << 0,
  kAddOnMrkI = 1u << 2,
  kAddOnS51Emu = 1u << 8,
  kAddOnCodePacker51 = 1u << 17,
  kAnyTool = 1u << 3,  // a bit that names no tool: only the family's "any" keyword holds
};

class EnvironmentTest : public ::testing::Test {
 protected:
  EnvironmentTest() { Prepare(); }

  // The next case of a table: a new machine and run.
  void Fresh() {
    std::destroy_at(&run);
    std::destroy_at(&p);
    std::construct_at(&p);
    std::construct_at(&run);
    Prepare();
  }

  void Prepare() {
    core::SetupContext& c = core::Ctx();
    c.SourceDir = "D:\\";
    c.DestDir = "C:\\LUMO";
    c.WindowsDir = p.system.windowsDir;
    c.SystemDir = p.system.systemDir;
    c.IsNT = true;
    p.files.dirs.insert(fake::Fold("C:\\LUMO"));
    p.system.strings[1061] = "Pavo 6.1 Installation Program";
    p.system.strings[1084] = "Unable to create registry entries. Please, check rights.";
    p.system.strings[1089] = "Unable to write Path in registry. Please check rights.";
    core::OpenRunLog("C:\\run.log");
  }

  static void Words(std::uint32_t edition, core::FeatureWord word = core::kEditionMask,
                    std::uint32_t value = 0) {
    core::Ctx().Words[core::kEditionMask] = edition;
    if (word != core::kEditionMask) core::Ctx().Words[word] = value;
  }
  static void Word(core::FeatureWord word, std::uint32_t value) { core::Ctx().Words[word] = value; }

  std::string LumoIni() const { return p.system.windowsDir + "\\LUMO.ini"; }
  void Stage(const std::string& section, const std::string& key, const std::string& value) {
    p.profile.set(LumoIni(), section, key, value);
  }
  bool Staged(const std::string& section, const std::string& key) const {
    return p.profile.has(LumoIni(), section, key);
  }
  // A numbered section as the writers allocate it: the counter counts it.
  std::string StageEntry(const char* (*next)(), std::vector<std::pair<std::string, std::string>> keys) {
    std::string section = next();
    for (const auto& [k, v] : keys) Stage(section, k, v);
    return section;
  }

  bool HasKey(const std::string& path) const { return p.registry.hasKey(path); }
  bool HasValue(const std::string& path, const std::string& name) const {
    return p.registry.hasValue(path, name);
  }
  std::string Str(const std::string& path, const std::string& name) const {
    return HasValue(path, name) ? p.registry.getString(path, name) : "<none>";
  }
  std::uint32_t Dword(const std::string& path, const std::string& name) const {
    return p.registry.dwordOf(path, name);
  }
  // The subkeys right below a key, in the fake's (folded) spelling.
  std::vector<std::string> Subkeys(const std::string& path) const {
    std::vector<std::string> out;
    std::string prefix = fake::Fold(path) + "\\";
    for (const auto& [k, key] : p.registry.keys)
      if (k.rfind(prefix, 0) == 0 && k.find('\\', prefix.size()) == std::string::npos)
        out.push_back(k.substr(prefix.size()));
    return out;
  }
  std::vector<std::string> LogLines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::string log = p.files.get("C:\\run.log");
    for (std::size_t at = 0; at < log.size();) {
      std::size_t end = log.find("\r\n", at);
      std::string line = log.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return out;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const auto& b : p.ui.boxes) t.push_back(b.text);
    return t;
  }

  fake::FakePlatform p;
  core::Run run;
};

}  // namespace envtest
