/*
 * Finds and removes what the setup registered with Windows for one installation: the uninstall
 * entry, the application path, an entry of the system PATH, and the program group's links and
 * folders. Each removal step reports what it did to the run's Outcome as Removed, KeptOnPurpose,
 * KeptAgainstWish or FolderKept, and "missing" is reported as nothing at all. Registry keys are
 * held by Key only for the step that needs them; where a step first reads a key and then deletes
 * it, the read sits in its own block so the key is closed before the delete. SharedCounts instead
 * keeps one key open for the life of the object.
 */
#include "uninstall/windows_entries.h"

#include <set>

#include "core/text_rules.h"
#include "platform/platform.h"

namespace uninstall {

namespace {

// Key::text reads with this size in a single try; a value longer than this gives MoreData, which
// counts as no text.
constexpr std::size_t kValueSize = 1024;  // uninstall command, application path
// First buffer size of ReadTextValue, which grows it when the value is longer.
constexpr std::size_t kPathValueFirstRead = 260;

// The item name in the outcome for a machine key, e.g. "HKLM\\" followed by kAppPathKey.
std::string MachineKeyName(const char* path) { return std::string("HKLM\\") + path; }

// A registry key opened for one step, closed when the step ends.
class Key {
 public:
  // The open fills failure_ through its out parameter; key_ is 0 when the open failed.
  Key(plat::RegKey root, const char* path, plat::RegAccess access)
      : key_(plat::reg().open(root, path, access, failure_)) {}
  // Only a key that was actually opened is closed.
  ~Key() {
    if (key_) plat::reg().close(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // True only when the key was opened.
  explicit operator bool() const { return key_ != 0; }
  // The system's code of the failure when the key could not be opened.
  std::uint32_t failure() const { return failure_; }
  plat::RegKey get() const { return key_; }
  // One read: false when the key is not open or the read gives anything but Ok, including a
  // missing value, a non-text value or MoreData.
  bool text(const std::string& name, std::string& out) const {
    std::uint32_t type = 0;
    std::size_t needed = 0;
    return key_ && plat::reg().readText(key_, name, kValueSize, out, type, needed) == plat::RegRead::Ok;
  }

 private:
  // Members are initialized in declaration order, so failure_ gets its 0 before key_'s initializer
  // writes the code into it; declared after key_, its default would wipe the code out again.
  std::uint32_t failure_ = 0;  // before key_: it is filled as key_ is opened
  plat::RegKey key_;
};

// Drops one trailing backslash from each side and compares upper-cased, so "C:\\Lumo\\BIN\\"
// matches "c:\\lumo\\bin". An empty entry never matches, so the empty pieces of ";;" stay.
bool SameDirectory(std::string_view entry, std::string_view dir) {
  if (!entry.empty() && entry.back() == '\\') entry.remove_suffix(1);
  if (!dir.empty() && dir.back() == '\\') dir.remove_suffix(1);
  return !entry.empty() && core::UpperAnsi(entry) == core::UpperAnsi(dir);
}

// False as well when `value` is not a path RemovalPath accepts.
bool PointsInto(const std::string& value, const RemovalPath& destination) {
  RemovalPath p;
  return RemovalPath::Parse(value, p) && p.within(destination);
}

bool ReadPathValue(plat::RegKey key, std::string& text, std::uint32_t& type) {
  return ReadTextValue(key, "Path", text, type);
}

}  // namespace

// Up to three reads. On MoreData the next size is the reported need when larger, else double: 260
// with a need of 700 reads 700 next; with no need reported it reads 260, 520, then 1040.
bool ReadTextValue(plat::RegKey key, const std::string& name, std::string& text,
                   std::uint32_t& type) {
  std::size_t size = kPathValueFirstRead;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::size_t needed = 0;
    switch (plat::reg().readText(key, name, size, text, type, needed)) {
      case plat::RegRead::Ok: return true;
      case plat::RegRead::Missing:
      case plat::RegRead::Unreadable: return false;  // not text: left alone
      case plat::RegRead::MoreData: size = needed > size ? needed : size * 2; break;
    }
  }
  return false;  // a value that keeps growing under us: left alone
}

// Splits on ';' and remembers the last entry that matches. For "A;B;C": B gives found 2, foundEnd
// 3, erase(2, 2) leaves "A;C"; C gives found 4, foundEnd 5 at the end, erase(3, 2) leaves "A;B"; a
// lone "B" gives erase(0, 1), leaving "".
bool RemovePathEntry(std::string_view value, std::string_view dir, std::string& out) {
  std::size_t found = std::string_view::npos, foundEnd = 0;
  // The bound is <= so the piece after a trailing ';' is looked at too (it is empty and never
  // matches); after the last piece, start passes size and the loop ends.
  for (std::size_t start = 0; start <= value.size();) {
    std::size_t end = value.find(';', start);
    if (end == std::string_view::npos) end = value.size();
    if (SameDirectory(value.substr(start, end - start), dir)) {
      found = start;
      foundEnd = end;
    }
    start = end + 1;
  }
  if (found == std::string_view::npos) return false;
  std::string s(value);
  if (foundEnd < s.size()) {
    s.erase(found, foundEnd + 1 - found);  // the entry and the separator after it
  } else if (found > 0) {
    s.erase(found - 1, foundEnd - found + 1);  // the last entry and the separator before it
  } else {
    s.erase(found, foundEnd - found);
  }
  out = std::move(s);
  return true;
}

// The log named in UninstallString (the text between its first two quotes) is parsed and compared
// with `logFile`. No key or no readable command gives None.
EntryOwner UninstallEntryOwner(const RemovalPath& logFile) {
  Key key(plat::kLocalMachine, kUninstallEntryKey, plat::RegAccess::Query);
  std::string command;
  if (!key || !key.text("UninstallString", command)) return EntryOwner::None;
  // <folder>\PAVORMV.EXE "<folder>\uninst.ins": the quoted log names the installation.
  std::size_t open = command.find('"');
  // Without an opening quote, close stays npos, so the single check below covers both quotes
  // missing.
  std::size_t close = open == std::string::npos ? open : command.find('"', open + 1);
  RemovalPath named;
  if (close == std::string::npos ||
      !RemovalPath::Parse(std::string_view(command).substr(open + 1, close - open - 1), named))
    return EntryOwner::Other;  // not a command the setup writes
  return named == logFile ? EntryOwner::This : EntryOwner::Other;
}

// Opened once for queries. If the open fails, key_ is 0 and Counted is false for every file.
SharedCounts::SharedCounts() : key_(plat::reg().open(plat::kLocalMachine, kSharedDllsKey, plat::RegAccess::Query)) {}

SharedCounts::~SharedCounts() {
  if (key_) plat::reg().close(key_);
}

// The value name is the file's whole path text.
bool SharedCounts::Counted(const RemovalPath& file) const {
  return key_ && plat::reg().valueExists(key_, file.text());
}

// A value that cannot be read as four bytes counts as shared; only a count of exactly 0 does not.
bool SharedCounts::StillShared(const RemovalPath& file) const {
  if (!Counted(file)) return false;
  std::uint32_t count = 0, type = 0;
  return !plat::reg().readFourBytes(key_, file.text(), count, type) || count != 0;
}

// Candidates come from the shell's common and per-user programs folders, then from the Shell
// Folders registry values. Each is parsed, roots are skipped, the group name is appended,
// duplicates are dropped by key(), and only groups that exist are kept.
std::vector<RemovalPath> ProgramGroups() {
  std::vector<std::string> folders;
  std::string folder;
  if (plat::shell().specialFolder(plat::kCsidlCommonPrograms, folder)) folders.push_back(folder);
  if (plat::shell().specialFolder(plat::kCsidlPrograms, folder)) folders.push_back(folder);
  // Where the shell gives none, the folders it would have given.
  {
    Key common(plat::kLocalMachine, kShellFoldersKey, plat::RegAccess::Query);
    if (common.text("Common Programs", folder)) folders.push_back(folder);
    Key user(plat::kCurrentUser, kShellFoldersKey, plat::RegAccess::Query);
    if (user.text("Programs", folder)) folders.push_back(folder);
  }
  std::vector<RemovalPath> groups;
  std::set<std::string> seen;
  for (const std::string& f : folders) {
    RemovalPath p;
    if (!RemovalPath::Parse(f, p) || p.isRoot()) continue;
    RemovalPath group = p.child(kProgramGroupName);
    // insert comes first, so a folder named twice is checked for existence only once.
    if (seen.insert(group.key()).second && plat::files().exists(group.text()))
      groups.push_back(group);
  }
  return groups;
}

// Deletes the key only when it is ours. It is ours when it holds neither value, or when either its
// Path or its default value points into `destination`: with destination C:\\Lumo, a Path of
// D:\\Other with a default of C:\\Lumo\\bin\\Lumo.exe is still ours. A missing key reports
// nothing.
void RemoveAppPath(const RemovalPath& destination, Outcome& outcome) {
  std::string item = MachineKeyName(kAppPathKey);
  {
    Key key(plat::kLocalMachine, kAppPathKey, plat::RegAccess::Query);
    if (!key) return;
    std::string dir, program;
    bool hasDir = key.text("Path", dir), hasProgram = key.text("", program);
    bool ours = (!hasDir && !hasProgram) || (hasDir && PointsInto(dir, destination)) ||
                (hasProgram && PointsInto(program, destination));
    if (!ours) {
      outcome.KeptOnPurpose(item, "other-installation");
      return;
    }
  }
  // The whole tree goes. Any failure is reported as access-denied with the system's code.
  if (plat::Status r = plat::reg().deleteKey(plat::kLocalMachine, kAppPathKey, plat::KeyTree::WithSubkeys)) {
    outcome.Removed(item);
  } else {
    outcome.KeptAgainstWish(item, "access-denied", r.code());
  }
}

// The write needs full access. Without it, a query-only open tells whether the entry is there;
// only then is it reported kept, with the failure code of the first open. A missing Path value or
// entry reports nothing.
void RemovePathVariableEntry(const std::string& binDir, Outcome& outcome) {
  std::string item = "PATH " + binDir;
  std::string text, changed;
  // Overwritten by the read, so the value is written back with the type it had.
  std::uint32_t type = plat::kRegSz;
  Key key(plat::kLocalMachine, kEnvironmentKey, plat::RegAccess::All);
  if (!key) {
    // Without the right to change it, tell whether the entry is there.
    Key look(plat::kLocalMachine, kEnvironmentKey, plat::RegAccess::Query);
    if (look && ReadPathValue(look.get(), text, type) && RemovePathEntry(text, binDir, changed))
      outcome.KeptAgainstWish(item, "access-denied", key.failure());
    return;
  }
  if (!ReadPathValue(key.get(), text, type) || !RemovePathEntry(text, binDir, changed)) return;
  if (plat::Status r = plat::reg().setText(key.get(), "Path", changed, type); !r) {
    outcome.KeptAgainstWish(item, "access-denied", r.code());
    return;
  }
  outcome.Removed(item);
  // Running programs are told only after the write succeeded.
  plat::sys().broadcastEnvironmentChange();
}

// Read-only links are removed too. A link that is not there is not reported.
void RemoveLinks(const std::vector<RemovalPath>& groups, const std::vector<std::string>& names,
                 Outcome& outcome) {
  for (const RemovalPath& group : groups) {
    for (const std::string& name : names) {
      std::string link = group.child(name).text();
      plat::Status r = plat::files().removeFile(link, plat::ReadOnlyFile::Remove);
      switch (plat::RemovalOf(r)) {
        case plat::Removal::Removed: outcome.Removed(link); break;
        case plat::Removal::Missing: break;  // the user's to remove; or never made here
        case plat::Removal::InUse: outcome.KeptAgainstWish(link, "in-use", r.code()); break;
        // Any other result is reported as access-denied.
        default: outcome.KeptAgainstWish(link, "access-denied", r.code()); break;
      }
    }
  }
}

// removeDirectory takes only an empty folder, so a group goes only after its links are gone. A
// folder that still holds something is reported as FolderKept, not as a failure.
void RemoveGroupFolders(const std::vector<RemovalPath>& groups, Outcome& outcome) {
  for (const RemovalPath& group : groups) {
    std::string folder = group.text();
    plat::Status r = plat::files().removeDirectory(folder);
    switch (plat::RemovalOf(r)) {
      case plat::Removal::Removed: outcome.Removed(folder); break;
      case plat::Removal::Missing: break;
      case plat::Removal::NotEmpty: outcome.FolderKept(folder); break;
      case plat::Removal::InUse: outcome.KeptAgainstWish(folder, "in-use", r.code()); break;
      case plat::Removal::Denied: outcome.KeptAgainstWish(folder, "access-denied", r.code()); break;
    }
  }
}

// The probe open is closed before the delete. With no entry, nothing is reported.
void RemoveUninstallEntry(Outcome& outcome) {
  {
    Key key(plat::kLocalMachine, kUninstallEntryKey, plat::RegAccess::Query);
    if (!key) return;
  }
  std::string item = MachineKeyName(kUninstallEntryKey);
  if (plat::Status r = plat::reg().deleteKey(plat::kLocalMachine, kUninstallEntryKey, plat::KeyTree::WithSubkeys)) {
    outcome.Removed(item);
  } else {
    outcome.KeptAgainstWish(item, "access-denied", r.code());
  }
}

}  // namespace uninstall
