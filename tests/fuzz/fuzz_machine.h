// A fake machine for the fuzz targets: the medium in D:\, the destination
// C:\LUMO prepared as the wizard leaves it, and the checks every input must
// pass: no file left open, nothing written outside where a medium may write.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/run.h"
#include "core/setup_context.h"
#include "platform/fake/fake_platform.h"
#include "support/fake_machine.h"
#include "support/medium_bounds.h"
#include "support/test_session.h"

namespace fuzz {

struct Machine {
  fake::FakePlatform p;
  core::Run run;
  testsupport::TestSession session;

  Machine() {
    testsupport::PrepareMachine(p);
    // Unattended: every box is answered, nothing waits for a person.
    core::Options().silent = true;
  }

  // The medium is laid out: from here on a run may only read it.
  void Seeded() {
    medium_ = p.files.files;
    mediumDirs_ = p.files.dirs;
  }

  // Aborts (a finding for the fuzzer) when the run broke a rule.
  void Check() const {
    if (p.files.openCount() != 0) Fail("a file was left open", "");
    for (const auto& [path, content] : p.files.files) {
      if (testsupport::Allowed(path)) continue;
      auto seeded = medium_.find(path);
      if (!testsupport::OnMedium(path) || seeded == medium_.end() || seeded->second != content)
        Fail("wrote outside the allowed places", path);
    }
    for (const auto& dir : p.files.dirs)
      if (!testsupport::Allowed(dir + "\\") && !mediumDirs_.count(dir))
        Fail("made a directory outside the allowed places", dir);
    if (p.registry.openHandles() != 0) Fail("a registry key was left open", "");
  }

  [[noreturn]] static void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "fuzz: %s %s\n", what, path.c_str());
    std::abort();
  }

 private:
  std::map<std::string, std::string> medium_;
  std::set<std::string> mediumDirs_;
};

// Splits the input at the first zero byte: the part before, the rest after.
inline std::pair<std::string, std::string> SplitAtZero(const std::uint8_t* data, std::size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t cut = all.find('\0');
  if (cut == std::string_view::npos) return {std::string(all), {}};
  return {std::string(all.substr(0, cut)), std::string(all.substr(cut + 1))};
}

}  // namespace fuzz
