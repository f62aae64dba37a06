// A fake machine for the fuzz targets: the medium in D:\, the destination
// C:\LUMO prepared as the wizard leaves it, and the checks every input must
// pass: no file left open, nothing written outside where a medium may write
// (watched as it happens, not only in what is left at the end).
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

  // The medium is laid out: from here on a run may only read it, and every
  // change to a path is checked as it happens: nothing is created, written,
  // cut or removed outside the destination and the Windows folder, nothing
  // at all on the medium, and outside the destination no file that was
  // there before is cut or removed. (That the log names a file before it
  // exists is the component tests' check: a SHARED file, by design, has no
  // line of its own.)
  void Seeded() {
    medium_ = p.files.files;
    mediumDirs_ = p.files.dirs;
    before_.clear();
    for (const auto& [path, content] : p.files.files) before_.insert(path);
    before_.insert(p.files.dirs.begin(), p.files.dirs.end());
    p.files.onPathOp = [this](fake::FakeFiles::PathOp op, const std::string& folded) { Observe(op, folded); };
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
  using PathOp = fake::FakeFiles::PathOp;

  static bool Below(const std::string& folded, std::string_view dir) {
    return folded.size() > dir.size() && folded.compare(0, dir.size(), dir) == 0;
  }

  void Observe(PathOp op, const std::string& folded) const {
    if (Below(folded, "d:\\")) Fail("changed the medium:", folded);
    if (!testsupport::Allowed(folded)) Fail("changed a path outside the allowed places:", folded);
    if (!Below(folded, "c:\\lumo\\") && (op == PathOp::Remove || op == PathOp::Truncate) && before_.count(folded))
      Fail("removed or cut a file it did not make:", folded);
  }

  std::map<std::string, std::string> medium_;
  std::set<std::string> mediumDirs_;
  std::set<std::string> before_;
};

// Splits the input at the first zero byte: the part before, the rest after.
inline std::pair<std::string, std::string> SplitAtZero(const std::uint8_t* data, std::size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::size_t cut = all.find('\0');
  if (cut == std::string_view::npos) return {std::string(all), {}};
  return {std::string(all.substr(0, cut)), std::string(all.substr(cut + 1))};
}

}  // namespace fuzz
