// A fake machine for runs of the tool-chain registration: the medium in
// drive D: (English components), the destination C:\LUMO, the run log in
// C:\run.log, and the staging profile read back section by section.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "core/entry_counters.h"
#include "core/features.h"
#include "core/run_log.h"
#include "core/setup_context.h"
#include "registration/registration.h"

namespace regtest {

// section -> key -> value, names folded as the profile API compares them.
using Sections = std::map<std::string, std::map<std::string, std::string>>;

// A reference written by hand in tests/unit/registration_refs: "[Section]"
// lines, "Key=value" lines (the value runs to the end of the line, blanks
// included; "Key=" is a key written empty), ";" comments.
inline Sections LoadReference(const std::string& name) {
  std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/tests/unit/registration_refs/" + name);
  EXPECT_TRUE(in.good()) << name;
  Sections out;
  std::string section;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = fake::Fold(line.substr(1, line.find(']') - 1));
      out[section];
      continue;
    }
    std::size_t eq = line.find('=');
    out[section][fake::Fold(line.substr(0, eq))] = line.substr(eq + 1);
  }
  return out;
}

// The same with one section's text replaced or added (an "Overrides" block
// of a test): lines as in a reference.
inline void Merge(Sections& into, const std::string& text) {
  std::string section;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (line.empty()) continue;
    if (line[0] == '[') {
      section = fake::Fold(line.substr(1, line.find(']') - 1));
      into[section];
      continue;
    }
    std::size_t eq = line.find('=');
    into[section][fake::Fold(line.substr(0, eq))] = line.substr(eq + 1);
  }
}

// Compares section by section, so a failure names the section that differs.
inline void ExpectSections(const Sections& actual, const Sections& expected) {
  std::vector<std::string> missing, extra;
  for (const auto& [name, keys] : expected)
    if (!actual.count(name)) missing.push_back(name);
  for (const auto& [name, keys] : actual)
    if (!expected.count(name)) extra.push_back(name);
  EXPECT_EQ(missing, std::vector<std::string>{}) << "sections expected but not staged";
  EXPECT_EQ(extra, std::vector<std::string>{}) << "sections staged but not expected";
  for (const auto& [name, keys] : expected) {
    auto it = actual.find(name);
    if (it != actual.end()) {
      EXPECT_EQ(it->second, keys) << "section [" << name << "]";
    }
  }
}

class RegistrationTest : public enginetest::EngineTest {
 protected:
  static constexpr const char* kLumoIni = "C:\\WINDOWS\\LUMO.ini";

  RegistrationTest() { Arrange(); }

  // Components that are not on the medium fail: the test session cancels
  // their setup-path prompt.
  void Arrange() override {
    core::OpenRunLog("C:\\run.log");
    core::Ctx().IsNT = true;
  }

  static void Word(core::FeatureWord w, std::uint32_t value) { core::Ctx().Words[w] = value; }

  // Components whose scripts only say who they are; `dir` is "English\" or
  // "" (a tool release has no language directories).
  void Components(const std::vector<std::string>& names, const std::string& dir = "English\\") {
    for (const std::string& n : names) {
      p.files.put("D:\\" + dir + n + ".INS", "; " + n + "\r\n");
      p.files.put("D:\\" + dir + n + ".DAT", "");
    }
  }

  bool Register() { return registration::RegisterToolChains(session); }

  // What this run wrote into LUMO.ini: the last value per key, "" for a key
  // written empty.
  Sections Staged() const {
    Sections out;
    for (const auto& w : p.profile.writes)
      if (fake::Fold(w.file) == fake::Fold(kLumoIni))
        out[fake::Fold(w.section)][fake::Fold(w.key)] = w.deletes ? "" : w.value;
    return out;
  }
  // LUMO.ini as it is now (keys written empty are gone).
  Sections Final() const {
    Sections out;
    auto f = p.profile.data.find(fake::Fold(kLumoIni));
    if (f == p.profile.data.end()) return out;
    for (const auto& [section, keys] : f->second)
      if (!keys.empty()) out[section] = std::map<std::string, std::string>(keys.begin(), keys.end());
    return out;
  }

  std::vector<std::string> LogLines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::string log = p.files.get("C:\\run.log");
    std::size_t at = 0;
    while (at < log.size()) {
      std::size_t end = log.find("\r\n", at);
      std::string line = log.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return out;
  }
  std::vector<std::string> Installed() const {
    std::vector<std::string> out;
    for (const std::string& l : LogLines("component ")) out.push_back(l);
    return out;
  }
};

}  // namespace regtest
