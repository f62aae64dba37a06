// What the setup registered with Windows for the installation, and the
// rules for removing it again: the uninstall entry, the application path,
// the program group's shortcuts and the directory it added to the system
// PATH. Every entry is global, so each is removed only when it still
// describes this installation: a later installation elsewhere owns them.
// The development environment's own settings stay, so a reinstallation
// finds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/shared_names.h"
#include "platform/platform.h"
#include "uninstall/outcome.h"
#include "uninstall/removal_paths.h"

namespace uninstall {

using core::kAppPathKey;
using core::kProgramGroupName;
using core::kSharedDllsKey;
using core::kShellFoldersKey;
using core::kUninstallEntryKey;
inline constexpr const char* kEnvironmentKey = core::kSystemEnvironmentKey;
// The group's link files.
inline const std::string kIdeLink = std::string(core::kIdeLinkName) + core::kLinkExtension;
inline const std::string kReferenceLink = std::string(core::kReferenceLinkName) + core::kLinkExtension;
inline const std::string kUninstallLink = std::string(core::kUninstallLinkName) + core::kLinkExtension;

// The whole text of a text value with its type, however long; false when
// there is no text value of that name.
bool ReadTextValue(plat::RegKey key, const std::string& name, std::string& text,
                   std::uint32_t& type);

// The PATH rule of the setup, undone: removes the last entry of `value`
// that is `dir` as a whole (without regard to case, one trailing backslash
// ignored) together with one separator next to it; every other byte stays.
// False, with `out` untouched, when no entry is `dir`.
bool RemovePathEntry(std::string_view value, std::string_view dir, std::string& out);

// Whose the uninstall entry is: this installation's when its command names
// this log; None when there is no entry or the entry has no command (the
// setup makes the key before it knows the command); Other otherwise.
enum class EntryOwner { None, This, Other };
EntryOwner UninstallEntryOwner(const RemovalPath& logFile);

// The shared-library counts, opened once for every file of a run: a key
// opened and closed for each file costs the server two round trips a file.
class SharedCounts {
 public:
  SharedCounts();
  ~SharedCounts();
  SharedCounts(const SharedCounts&) = delete;
  SharedCounts& operator=(const SharedCounts&) = delete;
  // Whether programs count `file` as shared (a value of its name).
  bool Counted(const RemovalPath& file) const;
  // Whether its count there has not reached zero (a value that is no count
  // says it is shared).
  bool StillShared(const RemovalPath& file) const;

 private:
  plat::RegKey key_ = 0;
};

// The "Corvane Kit 6.1" folders that exist in the programs folders of all
// users and of the current user (the setup made its group in the first it
// found, which may differ now).
std::vector<RemovalPath> ProgramGroups();

// The application path of "Lumo.exe", when it points into `destination`
// (or holds nothing at all).
void RemoveAppPath(const RemovalPath& destination, Outcome& outcome);
// The directory `binDir` from the system PATH (Windows NT only: the setup
// changes it nowhere else); running programs are told of the change.
void RemovePathVariableEntry(const std::string& binDir, Outcome& outcome);
// The link files `names` in each group.
void RemoveLinks(const std::vector<RemovalPath>& groups, const std::vector<std::string>& names,
                 Outcome& outcome);
// Each group folder, when nothing else is in it.
void RemoveGroupFolders(const std::vector<RemovalPath>& groups, Outcome& outcome);
void RemoveUninstallEntry(Outcome& outcome);

}  // namespace uninstall
