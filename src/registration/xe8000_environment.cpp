#include "registration/xe8000_environment.h"

#include <iterator>
#include <utility>
#include <vector>

#include "core/machine_record.h"
#include "core/path_rules.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"
#include "core/unused_file.h"
#include "engine/uninstall_log.h"
#include "platform/platform.h"

namespace registration {

namespace {

constexpr const char* kEnvironmentKey = core::kSystemEnvironmentKey;
constexpr char kGccLibDir[] = "\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02";

// The lines the setup owns in AUTOEXEC.BAT; an earlier run's are dropped.
constexpr const char* kOwnSetLines[] = {"SET C816_PATH", "SET GCC_EXEC_PREFIX", "SET C816_ROOT",
                                        "SET C816_GCCLIB", "SET C816_CLIB"};

std::string SlashRoot(std::string root) {
  for (char& c : root)
    if (c == '\\') c = '/';
  return root;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The lines of a file, each without its line end ("\n", or "\r\n" as text
// mode reads it), false when it cannot be opened. The file is read as bytes:
// a zero byte or a Ctrl-Z inside a line is copied like any other, so a
// user's line is never cut, dropped or joined to its neighbour; a line of
// any length is kept whole.
bool ReadLinesAsBytes(const std::string& path, std::vector<std::string>& lines) {
  plat::FileApi& fs = plat::files();
  plat::FileId f = fs.open(path, "rb");
  if (!f) return false;
  std::string all;
  char buf[4096];
  for (std::size_t n; (n = fs.read(f, buf, sizeof buf)) > 0;) all.append(buf, n);
  fs.close(f);
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return true;
}

bool WriteLine(plat::FileId f, const std::string& line) {
  std::string text = line + "\n";
  return static_cast<bool>(plat::files().write(f, text.data(), text.size()));
}

std::string C816Path(const std::string& root, const std::string& tcl) {
  return root + "\\win32\\bin" + (tcl.empty() ? "" : ";" + tcl);
}

// A text value, read as the registry hands it out: first into a buffer of
// `size` bytes, then once more into one as large as the value says it needs.
bool ReadGrowing(plat::RegKey key, const char* name, std::size_t size, std::string& out,
                 std::uint32_t& type) {
  std::size_t needed = 0;
  plat::RegRead r = plat::reg().readText(key, name, size, out, type, needed);
  if (r == plat::RegRead::MoreData) r = plat::reg().readText(key, name, needed, out, type, needed);
  return r == plat::RegRead::Ok;
}

}  // namespace

std::string KeptTclElement(std::string_view value) {
  for (std::size_t start = 0;;) {
    std::size_t cut = value.find(';', start);
    std::string_view element =
        value.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (Contains(element, "TCL") || Contains(element, "tcl")) return std::string(element);
    if (cut == std::string_view::npos) return {};
    start = cut + 1;
  }
}

void RewriteSpecsFile(const std::string& root) {
  std::string dir = root + kGccLibDir;
  std::string specs = dir + "\\specs";
  plat::FileApi& fs = plat::files();
  std::vector<std::string> lines;
  // Without its source the old file stays as it is.
  if (!ReadLinesAsBytes(dir + "\\specs-2.txt", lines)) return;
  // The file is the installation's: in the log before it can exist.
  if (!engine::AppendUninstallLine("copy", specs)) return;

  // Written whole under the folder's scratch name first, so the old file
  // is replaced only by a complete one.
  std::string scratch = dir + "\\" + core::kStagingFileName;
  plat::FileId out = fs.open(scratch, "wt");
  if (!out) return;
  std::string slashRoot = SlashRoot(root);
  bool ok = true;
  for (std::string& line : lines) {
    std::size_t at = line.find("/coolsoft");
    if (at != std::string::npos) line.replace(at, 9, slashRoot);
    ok = WriteLine(out, line) && ok;
  }
  ok = fs.flush(out) && ok;
  fs.close(out);
  if (!ok || (fs.exists(specs) && !fs.removeFile(specs, plat::ReadOnlyFile::Leave)) ||
      !fs.rename(scratch, specs))
    fs.removeFile(scratch, plat::ReadOnlyFile::Leave);
}

void SetNtEnvironment(const std::string& root) {
  plat::RegistryApi& reg = plat::reg();
  plat::RegKey key = reg.open(plat::kLocalMachine, kEnvironmentKey, plat::RegAccess::All);
  if (!key) return;
  std::string path;
  std::uint32_t type = plat::kRegSz;
  // The type is kept: a Path of REG_EXPAND_SZ must stay expandable.
  // Each change is in the machine's record before it is made: the
  // uninstaller takes back what this setup set, and nothing else.
  if (ReadGrowing(key, "Path", 260, path, type) && !Contains(path, "%C816_PATH%")) {
    core::RecordPathElement("%C816_PATH%");
    reg.setText(key, "Path", core::Format("%s;%s;", "%C816_PATH%", path.c_str()), type);
  }
  std::string old;
  std::uint32_t oldType = plat::kRegSz;
  std::string tcl = ReadGrowing(key, "C816_PATH", 1024, old, oldType) ? KeptTclElement(old) : "";
  std::string slashRoot = SlashRoot(root);
  const std::pair<const char*, std::string> variables[] = {
      {"C816_PATH", C816Path(root, tcl)},
      {"GCC_EXEC_PREFIX", root + "\\win32\\lib\\gcc-lib\\"},
      {"C816_ROOT", slashRoot},
      {"C816_GCCLIB", slashRoot + "/win32/lib/gcc-lib/c816/egcs-2.91.02"},
      {"C816_CLIB", slashRoot + "/win32/c816/lib"},
  };
  for (const auto& [name, value] : variables) {
    core::RecordEnvironmentVariable(name, value);
    reg.setText(key, name, value, plat::kRegSz);
  }
  reg.close(key);
}

void RewriteAutoexec(const std::string& root) {
  plat::FileApi& fs = plat::files();
  std::string drive = core::SplitPath(core::Ctx().WindowsDir.view()).drive;
  std::string batch = drive + "\\autoexec.bat";
  std::string backup = drive + "\\autoexec.bak";

  // Without its backup the batch file is left as it is: the new one is
  // made from the backup, and a failed copy must not cost the old lines.
  bool existed = fs.exists(batch);
  if (existed && !fs.copy(batch, backup, true)) return;
  std::vector<std::string> lines;
  if (existed && !ReadLinesAsBytes(backup, lines)) return;

  // The new batch file is written completely beside the old one first, so
  // a full disk never leaves a cut AUTOEXEC.BAT behind; under a name no
  // other file has, so nobody's file is overwritten or removed on the way.
  std::string fresh = core::CreateUnusedFile(drive + "\\", "autoexec", ".tmp");
  if (fresh.empty()) return;
  plat::FileId out = fs.open(fresh, "wt");
  if (!out) {
    fs.removeFile(fresh, plat::ReadOnlyFile::Leave);
    return;
  }
  bool ok = true;
  std::string lastC816Path;
  for (const std::string& line : lines) {
    if (Contains(line, "SET C816_PATH")) lastC816Path = line;
    bool own = Contains(line, "SET PATH") && Contains(line, "C816_PATH");
    for (const char* set : kOwnSetLines) own = own || Contains(line, set);
    if (!own) ok = WriteLine(out, line) && ok;
  }
  std::string slashRoot = SlashRoot(root);
  const std::string added[] = {
      "SET C816_PATH=" + C816Path(root, KeptTclElement(lastC816Path)),
      "SET GCC_EXEC_PREFIX=" + root + "\\win32\\lib\\gcc-lib\\",
      "SET C816_ROOT=" + root,
      "SET C816_GCCLIB=" + slashRoot + "/win32/lib/gcc-lib/c816/egcs-2.91.02",
      "SET C816_CLIB=" + slashRoot + "/win32/c816/lib",
      "SET PATH=%C816_PATH%;%PATH%;",
  };
  for (const std::string& a : added) ok = WriteLine(out, a) && ok;
  ok = fs.flush(out) && ok;
  fs.close(out);
  // The lines are in the machine's record before the batch file holds them.
  if (ok) core::RecordBatchLines(batch, existed ? backup : std::string(), added, std::size(added));
  if (!ok || (existed && !fs.removeFile(batch, plat::ReadOnlyFile::Leave))) {
    fs.removeFile(fresh, plat::ReadOnlyFile::Leave);
    return;
  }
  if (!fs.rename(fresh, batch)) {
    // The old batch file is gone but its backup holds it.
    if (existed) fs.copy(backup, batch, true);
    fs.removeFile(fresh, plat::ReadOnlyFile::Leave);
  }
}

void PrepareXE8000Environment() {
  std::string root = core::Format("%s\\coolrcts", core::Ctx().DestDir.c_str());
  RewriteSpecsFile(root);
  if (core::Ctx().IsNT)
    SetNtEnvironment(root);
  else
    RewriteAutoexec(root);
}

}  // namespace registration
