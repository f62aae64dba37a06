#include "environment/path_variable.h"

#include <cstdint>

#include "core/machine_record.h"
#include "core/messages.h"
#include "core/shared_names.h"
#include "core/text_rules.h"
#include "environment/lumo_profile.h"
#include "environment/registry_writer.h"

namespace environment {

namespace {

constexpr const char* kEnvironmentKey = core::kSystemEnvironmentKey;
constexpr std::size_t kFirstReadSize = 260;

std::string_view WithoutTrailingBackslash(std::string_view s) {
  if (!s.empty() && s.back() == '\\') s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<std::string> PathWithDirectory(std::string_view path, std::string_view dir) {
  std::string_view wanted = WithoutTrailingBackslash(dir);
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find(';', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view entry = WithoutTrailingBackslash(path.substr(at, end - at));
    if (!entry.empty() && core::EqualsNoCase(entry, wanted)) return std::nullopt;
    at = end + 1;
  }
  std::string out(path);
  if (!out.empty() && out.back() != ';') out += ';';
  out += dir;
  out += ';';
  return out;
}

void AddIdeToSystemPath() {
  WriteKey key = WriteKey::Open(plat::kLocalMachine, kEnvironmentKey);
  if (!key) return;
  std::string path;
  std::uint32_t type = plat::kRegSz;
  std::size_t needed = 0;
  plat::RegRead read = plat::reg().readText(key.handle(), "Path", kFirstReadSize, path, type, needed);
  if (read == plat::RegRead::MoreData)
    read = plat::reg().readText(key.handle(), "Path", needed, path, type, needed);

  std::string bin;
  bool staged = ReadStagedText("PavoBin", "Default Directories", bin);
  if (read == plat::RegRead::Ok) {
    if (!staged) return;
    // Recorded before it is made: the uninstaller takes away only an entry
    // this setup added, never one the user had.
    if (std::optional<std::string> extended = PathWithDirectory(path, bin)) {
      core::RecordPathEntry(bin);
      plat::reg().setText(key.handle(), "Path", *extended, type);
    }
  } else if (read == plat::RegRead::Missing) {
    if (staged) {
      core::RecordPathEntry(bin);
      plat::reg().setText(key.handle(), "Path", bin + ";", plat::kRegSz);
    }
  } else {
    // There is a Path, but not one this step can read as text (another type,
    // or a value that kept growing): it is reported and never overwritten.
    core::Ask(core::Box::PathFailed);
  }
}

}  // namespace environment
