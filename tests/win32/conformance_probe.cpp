// conformance_probe.exe: a test-only Windows program (never on a product
// medium) that runs the platform cases of tests/conformance against the
// product's Win32 backends, each in a folder of its own below
// C:\lumo-conformance, and writes one line a case to the log:
//
//   conformance_probe -LOG=<file>
//
//   same <area>|<name>|<outcome>
//   differs <area>|<name>|<outcome>|<expected>
//   done <cases>
#include <cstdio>
#include <string>
#include <vector>

#include "conformance/platform_cases.h"
#include "probe_entry.h"

namespace {

class Win32World final : public conformance::World {
 public:
  explicit Win32World(std::string root) : root_(std::move(root)) { CreateDirectoryA(root_.c_str(), nullptr); }
  ~Win32World() override {
    for (HANDLE h : held_) CloseHandle(h);
  }
  std::string root() override { return root_; }
  void setReadOnly(const std::string& path) override {
    SetFileAttributesA(path.c_str(), GetFileAttributesA(path.c_str()) | FILE_ATTRIBUTE_READONLY);
  }
  void holdOpen(const std::string& path) override {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) held_.push_back(h);
  }

 private:
  std::string root_;
  std::vector<HANDLE> held_;
};

int Run(const std::vector<std::string>& switches, const std::vector<std::string>&) {
  std::string log;
  for (const std::string& s : switches)
    if (s.rfind("-LOG=", 0) == 0) log = s.substr(5);
  FILE* out = std::fopen(log.c_str(), "wb");
  if (!out) return 1;
  CreateDirectoryA("C:\\lumo-conformance", nullptr);
  std::string windowsDir = plat::sys().windowsDirectory(), systemDir = plat::sys().systemDirectory();
  int n = 0;
  for (const conformance::Case& c : conformance::Cases()) {
    std::string outcome;
    {
      Win32World world("C:\\lumo-conformance\\" + std::to_string(++n));
      outcome = conformance::Outcome(c, world, windowsDir, systemDir);
    }
    // Where Wine is known to differ from Windows, Wine's own outcome (or
    // Windows', where what makes Wine differ is absent).
    const char* expected = c.wine ? c.wine : c.expected;
    bool same = outcome == expected || outcome == c.expected;
    std::fprintf(out, "%s %s|%s|%s%s%s\n", same ? "same" : "differs", c.area, c.name, outcome.c_str(),
                 same ? "" : "|", same ? "" : expected);
    std::fflush(out);
  }
  std::fprintf(out, "done %d\n", n);
  std::fclose(out);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProbeMain(Run); }
