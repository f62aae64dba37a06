#include "environment/shortcuts.h"

#include "core/log_events.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "environment/fixed_paths.h"
#include "platform/platform.h"

namespace environment {

namespace {

using core::kShellFoldersKey;

// One link of the group: its name (also its description), the target in
// the installation directory, the working directory and the argument (both
// there too, or none); all three below the directory without a leading
// separator.
struct LinkRow {
  const char* name;
  const char* target;
  const char* workingDirectory;
  const char* quotedArgument;
};

const LinkRow kLinks[] = {
    {core::kIdeLinkName, "BIN\\Lumo.exe", "examples", nullptr},
    {core::kReferenceLinkName, "HELP\\Lumo32.Hlp", nullptr, nullptr},
    {core::kUninstallLinkName, core::kUninstallerFileName, nullptr, core::kUninstallLogName},
};

bool ReadShellFolder(plat::RegKey root, const char* name, std::string& folder) {
  plat::RegKey key = plat::reg().open(root, kShellFoldersKey, plat::RegAccess::Query);
  if (!key) return false;
  std::uint32_t type = 0;
  std::size_t needed = 0;
  bool ok = plat::reg().readText(key, name, core::kPathSize, folder, type, needed) == plat::RegRead::Ok &&
            !folder.empty();
  plat::reg().close(key);
  return ok;
}

}  // namespace

std::int32_t CreateShortcut(const std::string& target, const std::string& linkPath,
                            const std::string& description, const std::string& workingDirectory,
                            const std::string& arguments) {
  plat::ShellLink link{target, description, workingDirectory, arguments};
  return plat::shell().createShortcut(link, linkPath);
}

bool FindProgramsFolder(std::string& folder) {
  if (plat::shell().specialFolder(plat::kCsidlCommonPrograms, folder) && !folder.empty())
    return true;
  if (plat::shell().specialFolder(plat::kCsidlPrograms, folder) && !folder.empty()) return true;
  // The shell's list: without the machine's key no other source is asked.
  plat::RegKey machine = plat::reg().open(plat::kLocalMachine, kShellFoldersKey,
                                          plat::RegAccess::Query);
  if (!machine) return false;
  std::uint32_t type = 0;
  std::size_t needed = 0;
  bool found = plat::reg().readText(machine, "Common Programs", core::kPathSize, folder, type, needed) ==
                   plat::RegRead::Ok &&
               !folder.empty();
  plat::reg().close(machine);
  return found || ReadShellFolder(plat::kCurrentUser, "Programs", folder);
}

void CreateProgramGroup() {
  std::string folder;
  if (!FindProgramsFolder(folder)) return;
  std::string group = folder + "\\" + core::kProgramGroupName;
  if (!PathFits(group.size())) return;
  if (!plat::files().exists(group)) plat::files().createOpenDirectory(group);
  std::string_view dest = core::Ctx().DestDir.view();
  for (const LinkRow& row : kLinks) {
    std::string linkPath = group + "\\" + row.name + core::kLinkExtension;
    std::string target = PathText(dest, "\\", row.target);
    std::string workDir = row.workingDirectory ? PathText(dest, "\\", row.workingDirectory) : "";
    std::string argument;
    if (row.quotedArgument) {
      argument = '"';
      argument += PathText(dest, "\\", row.quotedArgument);
      argument += '"';
    }
    // A link path the shell cannot take whole is not cut into another name.
    if (!PathFits(linkPath.size())) continue;
    if (CreateShortcut(target, linkPath, row.name, workDir, argument) >= 0)
      core::Log<core::Event::Shortcut>(linkPath);
  }
}

}  // namespace environment
