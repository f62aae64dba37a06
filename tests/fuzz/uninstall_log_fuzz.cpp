// The uninstaller: the input is the uninstall log C:\LUMO\uninst.ins of an
// installation, run unattended against a machine that holds, beside the
// installation, files nobody may remove: elsewhere on C:, on another drive,
// below the system folder and a shared library the log may name. Every
// removal the program asks for must stay in the installation or straight in
// the Windows and system folders, climb nowhere, and the files it must not
// touch are all still there afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "uninstall/uninstaller.h"

namespace {

const char* const kUntouchable[] = {
    "C:\\OTHER\\DATA.TXT",        "C:\\LUMO2\\A.TXT",          "D:\\LUMO\\BIN\\X.DLL",
    "C:\\WINDOWS\\system32\\drivers\\X.SYS", "C:\\WINDOWS\\system32\\MFC42.DLL", "C:\\AUTOEXEC.BAT",
};

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "fuzz: %s %s\n", what, path.c_str());
  std::abort();
}

// The names of a path as Windows resolves them; false when one climbs.
bool Names(const std::string& path, std::vector<std::string>& names) {
  std::string folded = fake::Fold(path);
  std::size_t start = 0;
  for (;;) {
    std::size_t cut = folded.find('\\', start);
    std::string part = folded.substr(start, cut == std::string::npos ? cut : cut - start);
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    if (part.empty() && folded.substr(start, 2) == "..") return false;
    if (!part.empty()) names.push_back(part);
    if (cut == std::string::npos) return true;
    start = cut + 1;
  }
}

bool MayRemove(const std::string& path) {
  std::vector<std::string> n;
  if (!Names(path, n) || n.empty() || n[0] != "c:") return false;
  if (n.size() >= 2 && n[1] == "lumo") return true;
  // straight in the Windows folder or in its system folder
  if (n.size() == 3 && n[1] == "windows") return true;
  return n.size() == 4 && n[1] == "windows" && n[2] == "system32";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fake::FakePlatform p;
  p.system.module = "C:\\LUMO\\PAVORMV.EXE";
  p.files.put(p.system.module, "MZ");
  p.files.running.insert(fake::Fold(p.system.module));
  p.files.dirs.insert(fake::Fold("C:\\TEMP"));
  p.files.put("C:\\LUMO\\BIN\\LUMO.EXE", "MZ");
  p.files.put("C:\\LUMO\\EXAMPLES\\A\\MAIN.C", "c");
  p.files.put("C:\\WINDOWS\\LUMOHELP.HLP", "help");
  for (const char* f : kUntouchable) p.files.put(f, "keep");
  p.registry.keys[fake::Fold("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls")]
      .dwords[fake::Fold("C:\\WINDOWS\\system32\\MFC42.DLL")] = 2;
  p.files.put("C:\\LUMO\\uninst.ins", std::string(reinterpret_cast<const char*>(data), size));

  int code = uninstall::RunUninstall({"C:\\LUMO\\uninst.ins", "-SILENT"});
  if (code != uninstall::kExitRemoved && code != uninstall::kExitIncomplete)
    Fail("exit code", std::to_string(code));
  for (const std::string& path : p.files.removeCalls)
    if (!MayRemove(path)) Fail("asked to remove", path);
  for (const char* f : kUntouchable)
    if (!p.files.has(f)) Fail("removed", f);
  for (const char* d : {"C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\OTHER"})
    if (!p.files.exists(d)) Fail("removed the folder", d);
  if (p.files.openCount() != 0) Fail("a file was left open", "");
  if (p.registry.openHandles() != 0) Fail("a registry key was left open", "");
  return 0;
}
