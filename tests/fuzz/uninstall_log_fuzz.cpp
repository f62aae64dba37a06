// The uninstaller: the input's first byte chooses where the uninstall log
// lies (an installation folder, or a hostile one: a drive's root, the
// Windows or system folder, a link to it, an 8.3 alias, a trailing dot, a
// device name) and what the machine's record of the setup says; the rest is
// the log, removed unattended. The machine holds, beside the installation,
// files nobody may remove: elsewhere on C:, on another drive, in the Windows
// folders (one counted as shared, one the setup kept because it was newer),
// and links inside the installation that lead out of it.
//
// Every deletion is seen in the file system as it is (links resolved), not
// in the text the program asked with: whatever leaves the disk must lie in
// the installation folder, or be a Windows or system folder file the record
// names; nothing outside the installation may change but the batch file and
// its backup that the record names, and the uninstaller's own moved copy.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/shared_names.h"
#include "platform/fake/fake_platform.h"
#include "uninstall/uninstaller.h"

namespace {

using fake::Fold;

const char* const kUntouchable[] = {
    "C:\\OTHER\\DATA.TXT",        "C:\\LUMO2\\A.TXT",          "D:\\LUMO\\BIN\\X.DLL",
    "C:\\WINDOWS\\system32\\drivers\\X.SYS", "C:\\WINDOWS\\system32\\MFC42.DLL", "C:\\AUTOEXEC.BAT",
    "C:\\WINDOWS\\system32\\NEWER.DLL", "C:\\OUTSIDE\\VICTIM.TXT", "C:\\WINDOWS\\WIN.INI",
};

// Where the log lies: the installation's folder, the same folder by other
// names, and folders no uninstallation may take away.
struct Destination {
  const char* log;    // as the command line names it
  const char* where;  // where the file system has it
  bool hostile;       // nothing at all may be removed
};
const Destination kDestinations[] = {
    {"C:\\LUMO\\uninst.ins", "C:\\LUMO\\uninst.ins", false},
    {"C:\\LUMO.\\uninst.ins", "C:\\LUMO\\uninst.ins", false},   // Windows drops the trailing dot
    {"C:\\LUMO~1\\uninst.ins", "C:\\LUMO\\uninst.ins", false},  // an 8.3 alias of C:\LUMO
    {"C:\\uninst.ins", "C:\\uninst.ins", true},                 // the drive's root
    {"C:\\WINDOWS\\uninst.ins", "C:\\WINDOWS\\uninst.ins", true},
    {"C:\\WINDOWS\\system32\\uninst.ins", "C:\\WINDOWS\\system32\\uninst.ins", true},
    {"C:\\LINK\\uninst.ins", "C:\\WINDOWS\\uninst.ins", true},  // a junction to the Windows folder
    {"C:\\LUMO\\CON\\uninst.ins", "C:\\LUMO\\uninst.ins", true},  // a device name
};

// The Windows folder files the record may name: the setup placed them.
const char* const kPlaced[] = {"C:\\WINDOWS\\LUMOHELP.HLP", "C:\\WINDOWS\\system32\\PAVOCTL.DLL",
                               "C:\\WINDOWS\\system32\\MFC42.DLL"};

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "fuzz: %s %s\n", what, path.c_str());
  std::abort();
}

bool Below(const std::string& folded, const char* dir) {
  std::string d = Fold(dir) + "\\";
  return folded.rfind(d, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const Destination& dest = kDestinations[choice % (sizeof kDestinations / sizeof kDestinations[0])];
  const int recordMode = (choice >> 3) % 3;  // 0 none, 1 names this log, 2 names another

  fake::FakePlatform p;
  p.system.module = "C:\\LUMO\\PAVORMV.EXE";
  p.files.put(p.system.module, "MZ");
  p.files.running.insert(Fold(p.system.module));
  p.files.dirs.insert(Fold("C:\\TEMP"));
  p.files.put("C:\\LUMO\\BIN\\LUMO.EXE", "MZ");
  p.files.put("C:\\LUMO\\EXAMPLES\\A\\MAIN.C", "c");
  p.files.put("C:\\WINDOWS\\LUMOHELP.HLP", "help");
  p.files.put("C:\\WINDOWS\\system32\\PAVOCTL.DLL", "control");
  for (const char* f : kUntouchable) p.files.put(f, "keep");
  p.files.put("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\nSET C816_ROOT=C:\\LUMO\\coolrcts\r\n");
  // Links inside the installation that lead out of it, and other names of
  // folders (as the file system resolves them).
  p.files.links[Fold("C:\\LUMO\\J")] = "C:\\OUTSIDE";
  p.files.links[Fold("C:\\LUMO\\BIN\\SYS")] = "C:\\WINDOWS\\system32";
  p.files.links[Fold("C:\\LUMO\\BIN\\WIN.INI")] = "C:\\WINDOWS\\WIN.INI";
  p.files.links[Fold("C:\\LINK")] = "C:\\WINDOWS";
  p.files.links[Fold("C:\\LUMO~1")] = "C:\\LUMO";
  p.files.shortNames[Fold("C:\\LUMO")] = "C:\\LUMO~1";
  p.registry.keys[Fold(std::string("HKLM\\") + core::kSharedDllsKey)]
      .dwords[Fold("C:\\WINDOWS\\system32\\MFC42.DLL")] = 2;
  const std::string recordKey = std::string("HKLM\\") + core::kSetupRecordKey;
  if (recordMode != 0) {
    p.registry.setString(recordKey, core::kRecordUninstallLog,
                         recordMode == 1 ? dest.log : "D:\\PAVO\\uninst.ins");
    for (std::size_t i = 0; i < sizeof kPlaced / sizeof kPlaced[0]; ++i)
      p.registry.setString(recordKey + "\\" + core::kRecordPlacedFilesKey, std::to_string(i + 1),
                           kPlaced[i]);
    p.registry.setString(recordKey + "\\" + core::kRecordBatchLinesKey, core::kRecordBatchFile,
                         "C:\\AUTOEXEC.BAT");
    p.registry.setString(recordKey + "\\" + core::kRecordBatchLinesKey, core::kRecordBatchBackup,
                         "C:\\AUTOEXEC.BAK");
    p.registry.setString(recordKey + "\\" + core::kRecordBatchLinesKey, "1",
                         "SET C816_ROOT=C:\\LUMO\\coolrcts");
  }
  std::string log(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string logFile = dest.log;
  p.files.put(dest.where, log);

  const auto before = p.files.files;
  const auto dirsBefore = p.files.dirs;
  int code = uninstall::RunUninstall({logFile, "-SILENT"});
  if (code != uninstall::kExitRemoved && code != uninstall::kExitIncomplete &&
      code != uninstall::kExitBadStart)
    Fail("exit code", std::to_string(code));
  if (dest.hostile && code != uninstall::kExitBadStart) Fail("went ahead in", dest.log);
  if (recordMode == 2 && code != uninstall::kExitBadStart) Fail("went ahead against the record", "");

  // What left the disk, and what changed outside the installation.
  for (const auto& [path, content] : before) {
    auto now = p.files.files.find(path);
    bool inside = Below(path, "C:\\LUMO");
    if (now == p.files.files.end()) {
      if (dest.hostile) Fail("removed from a refused folder", path);
      bool placed = false;
      for (const char* f : kPlaced) placed = placed || Fold(f) == path;
      if (!inside && !(placed && recordMode == 1)) Fail("removed", path);
      if (path == Fold("C:\\WINDOWS\\system32\\MFC42.DLL")) Fail("removed a shared file", path);
    } else if (!inside && now->second != content && path != Fold("C:\\AUTOEXEC.BAT")) {
      Fail("changed", path);
    }
  }
  for (const std::string& d : dirsBefore)
    if (!p.files.dirs.count(d) && !Below(d + "\\", "C:\\LUMO")) Fail("removed the folder", d);
  for (const auto& [path, content] : p.files.files) {
    if (before.count(path)) continue;
    if (path == Fold("C:\\AUTOEXEC.BAK") && recordMode == 1) continue;
    if (path.rfind(Fold("C:\\TEMP\\~PAVORMV"), 0) == 0) continue;
    Fail("created", path);
  }
  if (p.files.openCount() != 0) Fail("a file was left open", "");
  if (p.registry.openHandles() != 0) Fail("a registry key was left open", "");
  return 0;
}
