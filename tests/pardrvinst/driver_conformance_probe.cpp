// driver_conformance_probe.exe: a test-only Windows program (never on a
// product medium) that runs the driver installer's conformance cases
// against its Win32 calls, in C:\lumo-conformance-driver, and writes one
// line a case to the file it is given:
//
//   driver_conformance_probe <log file> <driver image to load>
//
//   same <name>|<outcome>
//   differs <name>|<outcome>|<expected>
//   done <cases>
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

#include "conformance/driver_cases.h"
#include "pardrvinst/win32/win32_driver_system.h"

namespace {

class Win32DriverWorld final : public conformance::DriverWorld {
 public:
  std::string root() override { return "C:\\lumo-conformance-driver"; }
  void putFile(const std::string& path, const std::string& content) override {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(f, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(f);
  }
  explicit Win32DriverWorld(std::string image) : image_(std::move(image)) {}
  void putDriverImage(const std::string& path) override { CopyFileA(image_.c_str(), path.c_str(), FALSE); }
  std::string fileContent(const std::string& path) override {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<none>";
    char buf[256];
    DWORD got = 0;
    ReadFile(f, buf, sizeof buf, &got, nullptr);
    CloseHandle(f);
    return std::string(buf, got);
  }

 private:
  std::string image_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  pardrv::Win32DriverSystem sys(GetModuleHandleA(nullptr));
  Win32DriverWorld world(argv[2]);
  CreateDirectoryA(world.root().c_str(), nullptr);
  int n = 0;
  for (const conformance::DriverCase& c : conformance::DriverCases()) {
    ++n;
    std::string outcome = c.run(sys, world);
    bool same = outcome == c.expected;
    std::fprintf(out, "%s %s|%s%s%s\n", same ? "same" : "differs", c.name, outcome.c_str(), same ? "" : "|",
                 same ? "" : c.expected);
    std::fflush(out);
  }
  std::fprintf(out, "done %d\n", n);
  std::fclose(out);
  return 0;
}
