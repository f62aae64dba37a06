/*
 * Writes the machine-wide registry entries for the installed environment from values staged in the
 * LUMO profile: the uninstall entry, the application path, shared library counts and the .prj file
 * class. Each function creates its own key and returns quietly, writing nothing, when the key or a
 * required staged value is missing.
 */
#include "environment/windows_entries.h"

#include <string>

#include "core/profile_io.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "environment/lumo_profile.h"
#include "environment/registry_writer.h"

namespace environment {

namespace {

std::string SharedKeyName(int n) { return "Shared" + std::to_string(n); }

}  // namespace

void WriteUninstallEntry(const std::string& ideProgram) {
  WriteKey key = WriteKey::Create(plat::kLocalMachine, core::kUninstallEntryKey);
  std::string command;
  // Both the key and the staged uninstall command must be present before any value is written.
  if (!key || !ReadLumoProfile("Path", "Uninstall", command)) return;
  key.Text("DisplayName", "Pavo 6.1");
  key.Text("UninstallString", command);
  const std::string dest = core::Ctx().DestDir.str();
  key.Text("Publisher", "Corvane");
  key.Text("InstallLocation", dest);
  key.Text("DisplayIcon", ideProgram.empty() ? dest + "\\" + core::kUninstallerFileName : ideProgram);
  key.Text("QuietUninstallString", command + " -SILENT");
  key.Dword("NoModify", 1);
  key.Dword("NoRepair", 1);
}

void WriteApplicationPath(const std::string& ideProgram) {
  WriteKey key =
      WriteKey::Create(plat::kLocalMachine, core::kAppPathKey);
  std::string bin;
  if (!key || !ReadLumoProfile("PavoBin", "Default Directories", bin)) return;
  // The empty name sets the key's default value, which holds the program itself.
  key.Text("", ideProgram);
  key.Text("Path", bin);
}

void UpdateSharedLibraryCounts(bool earlierInstallation) {
  if (earlierInstallation) {
    std::string path;
    // Indices run Shared0, Shared1 and so on, stopping at the first that cannot be read, so a gap
    // ends the list.
    for (int n = 0; ReadLumoProfile(SharedKeyName(n), "Shared Dlls", path); ++n)
      core::WriteLumoProfile(SharedKeyName(n), "Shared Dlls", "");
    return;
  }
  WriteKey counts = WriteKey::Create(plat::kLocalMachine, core::kSharedDllsKey);
  if (!counts) return;
  std::string path;
  for (int n = 0; ReadLumoProfile(SharedKeyName(n), "Shared Dlls", path); ++n) {
    std::uint32_t count = 0;
    std::uint32_t type = 0;
    // A library without a readable four-byte count is skipped, not given a first one.
    if (!plat::reg().readFourBytes(counts.handle(), path, count, type)) continue;
    ++count;
    std::string data;
    // Little-endian, e.g. a count of 258 becomes the bytes 02 01 00 00, written back with the type
    // it was read with.
    for (int i = 0; i < 4; ++i) data += static_cast<char>((count >> (8 * i)) & 0xFF);
    counts.Bytes(path, type, data);
  }
}

void WriteProjectAssociation(const std::string& ideProgram) {
  const std::pair<const char*, std::string> rows[] = {
      {".prj", "prjfile"},
      {"prjfile", "Lumo project file"},
      {"prjfile\\DefaultIcon", ideProgram + ",2"},
      {"prjfile\\shell\\open\\command", "\"" + ideProgram + "\" \"%1\""},
  };
  for (const auto& [path, value] : rows) {
    WriteKey key = WriteKey::Create(plat::kClassesRoot, path);
    if (key) key.Text("", value);
  }
}

}  // namespace environment
