#include "uninstall/uninstaller.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "core/log_events.h"
#include "core/messages.h"
#include "core/run.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"
#include "platform/platform.h"
#include "uninstall/machine_record.h"
#include "uninstall/outcome.h"
#include "uninstall/windows_entries.h"

namespace uninstall {

namespace {

constexpr std::uint16_t kFrenchLanguageId = 1036;
// Files the engine writes while it works and removes when it is done.
constexpr const char* kExtractionFile = core::kExtractionFileName;  // in the installation folder
constexpr const char* kProbeFile = core::kProbeFileName;            // in the installation folder
constexpr const char* kStagingFile = core::kStagingFileName;        // beside the file being installed
// The version library copies each file to a temporary "VER<hex>.TMP" of
// the folder it installs to (as GetTempFileName names it) before it takes
// the file's name; a setup stopped then leaves that copy behind.
bool IsVersionLibraryCopy(const std::string& name) {
  if (name.size() < 8 || name.size() > 11) return false;
  if (!core::EqualsNoCase(name.substr(0, 3), "VER") ||
      !core::EqualsNoCase(name.substr(name.size() - 4), ".TMP"))
    return false;
  for (std::size_t i = 3; i + 4 < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
// How many items the closing message names before it only counts the rest.
constexpr std::size_t kItemsNamed = 10;

bool IsSwitch(const std::string& arg) {
  return arg.size() >= 2 && (arg[0] == '-' || arg[0] == '/');
}

std::string SwitchName(const std::string& arg) {
  std::string name = core::UpperAscii(arg.substr(0, arg.find_first_of("=:", 1)));
  name[0] = '-';
  return name;
}

// ---- the plan ----

const char* CheckFile(const RemovalPath& p, const RemovalPath& destination, const Machine& m) {
  if (!p.sameRoot(destination)) return "other-drive";
  if (p.within(destination) && p.depth() > destination.depth()) return nullptr;
  // The setup puts files of "WINDIR" and "WINSYS" lines straight into
  // these two folders, never below them.
  RemovalPath dir = p.parent();
  if ((!m.windowsDir.empty() && dir == m.windowsDir) || (!m.systemDir.empty() && dir == m.systemDir))
    return nullptr;
  return "outside";
}

const char* CheckDirectory(const RemovalPath& p, const RemovalPath& destination) {
  if (!p.sameRoot(destination)) return "other-drive";
  return p.within(destination) ? nullptr : "outside";
}

// Appends `p` unless a path of the same key is there already.
void AddOnce(std::vector<RemovalPath>& list, std::set<std::string>& seen, const RemovalPath& p) {
  if (seen.insert(p.key()).second) list.push_back(p);
}

bool SamePath(const RemovalPath& a, const RemovalPath& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  // One may be written with short names (C:\PROGRA~1), the other not.
  std::string sa, sb;
  return plat::files().shortPath(a.text(), sa) && plat::files().shortPath(b.text(), sb) &&
         core::UpperAnsi(sa) == core::UpperAnsi(sb);
}

std::string LastName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// A name that is its own short (8.3) name: at most eight characters, a dot
// and three more, of those a short name may hold.
bool IsShortName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string_view::npos ||
      (dot != std::string_view::npos && ext.empty()))
    return false;
  for (std::string_view part : {base, ext})
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) &&
          std::string_view("_-~!#$%&'()@^`{}").find(c) == std::string_view::npos)
        return false;
  return true;
}

// The forms a folder goes by: as written, its short form and where the file
// system really puts it (a link may lead anywhere).
std::vector<RemovalPath> FormsOf(const RemovalPath& dir) {
  std::vector<RemovalPath> forms;
  if (dir.empty()) return forms;
  forms.push_back(dir);
  std::string text;
  RemovalPath p;
  if (plat::files().shortPath(dir.text(), text) && RemovalPath::Parse(text, p)) forms.push_back(p);
  if (plat::files().finalPath(dir.text(), text) && RemovalPath::Parse(text, p)) forms.push_back(p);
  return forms;
}

// A drive's root, the Windows or system folder, or a folder above them:
// the whole drive or the system would count as "inside the installation".
bool NeverAnInstallationFolder(const RemovalPath& folder, const Machine& m) {
  std::vector<RemovalPath> forms = FormsOf(folder);
  for (const RemovalPath& f : forms) {
    if (f.isRoot()) return true;
    for (const RemovalPath* system : {&m.windowsDir, &m.systemDir})
      for (const RemovalPath& s : FormsOf(*system))
        if (s.within(f)) return true;
  }
  return false;
}

// ---- removing ----

// Where the file system really puts a path, parsed; empty when it cannot
// tell (nothing there, or a system without final paths).
RemovalPath RealPlace(const RemovalPath& p) {
  std::string final;
  RemovalPath real;
  if (p.empty() || !plat::files().finalPath(p.text(), final)) return real;
  if (!RemovalPath::Parse(final, real)) RemovalPath::Parse("?:\\", real);  // somewhere it cannot name
  return real;
}

class Remover {
 public:
  Remover(const Plan& plan, const Machine& machine, const MachineRecord& record, Outcome& outcome)
      : plan_(plan), machine_(machine), record_(record), outcome_(outcome) {
    // Taken before anything is removed.
    realDestination_ = RealPlace(plan.destination);
    realWindows_ = RealPlace(machine.windowsDir);
    realSystem_ = RealPlace(machine.systemDir);
  }

  // The text of a path says nothing of links: a folder of the installation
  // may be a junction, a symbolic link or a mount point that leads out of
  // it. A path is followed only when no level between the installation
  // folder and it is one, and when its real place is in the installation's
  // real place.
  bool Contained(const RemovalPath& p) { return NoLinkOnTheWay(p) && RealPlaceWithin(p, realDestination_, false); }

  // The levels alone. A file removed through RemoveInPlace needs no more:
  // its real place is asked on the handle that deletes it (asking it
  // before as well would open every file twice).
  bool NoLinkOnTheWay(const RemovalPath& p) {
    if (!p.within(plan_.destination)) return false;
    for (std::size_t depth = plan_.destination.depth() + 1; depth <= p.depth(); ++depth) {
      RemovalPath level = p;
      while (level.depth() > depth) level = level.parent();
      auto known = levels_.find(level.key());
      bool link = known != levels_.end() ? known->second
                                         : (levels_[level.key()] = plat::files().isReparsePoint(level.text()));
      if (link) return false;
    }
    return true;
  }

  void ListedFile(const RemovalPath& file) {
    if (!NoLinkOnTheWay(file)) {
      outcome_.Refused(file.text(), "unsafe-path");
      return;
    }
    if (shared_.Counted(file)) {
      // Kept either way; one that leads out of the installation says so.
      if (RealPlaceWithin(file, realDestination_, false)) {
        outcome_.KeptOnPurpose(file.text(), "shared");
      } else {
        outcome_.Refused(file.text(), "unsafe-path");
      }
      return;
    }
    Delete(file, realDestination_, false);
  }

  // A file straight in the Windows or the system folder: the log names it
  // before the version library decides, which may keep a newer file that
  // was there, so only the machine's record says whether this installation
  // placed it. Other programs may have come to count it as shared since.
  void SystemFile(const RemovalPath& file) {
    if (!record_.present || !RecordNamesFile(record_, file)) {
      outcome_.KeptOnPurpose(file.text(), "not-recorded");
      return;
    }
    if (shared_.StillShared(file)) {
      outcome_.KeptOnPurpose(file.text(), "shared");
      return;
    }
    const RemovalPath& folder = file.parent() == machine_.windowsDir ? realWindows_ : realSystem_;
    if (plat::files().isReparsePoint(file.text()) || !RealPlaceWithin(file, folder, true)) {
      outcome_.Refused(file.text(), "unsafe-path");
      return;
    }
    Delete(file, folder, true);
  }

  void ScratchFile(const RemovalPath& file) {
    if (!NoLinkOnTheWay(file)) {
      if (plat::files().exists(file.text())) outcome_.Refused(file.text(), "unsafe-path");
      return;
    }
    bool refused = false;
    plat::Status r = RemoveInPlace(file, realDestination_, false, refused);
    if (refused) {
      outcome_.Refused(file.text(), "unsafe-path");
    } else if (r) {
      outcome_.Removed(file.text());
    } else if (plat::RemovalOf(r) != plat::Removal::Missing) {
      Failed(file.text(), r);
    }
  }

  // The uninstaller's own file. Windows keeps a running program's file,
  // but lets it be renamed (on Windows NT): it moves out of the
  // installation, to the temporary folder or the drive's root, and is
  // deleted when Windows next starts.
  void OwnFile(const RemovalPath& file) {
    if (!SamePath(file, machine_.ownImage) || !Contained(file)) {
      ListedFile(file);
      return;
    }
    plat::Status r = RemoveFile(file);
    if (r) {
      outcome_.Removed(file.text());
      return;
    }
    if (plat::RemovalOf(r) == plat::Removal::Missing) {
      outcome_.Missing(file.text());
      return;
    }
    std::string aside;
    if (MoveAside(file, aside)) {
      outcome_.Removed(file.text());
      if (plat::Status later = plat::files().removeAtRestart(aside)) {
        core::Log<core::Event::AtRestart>(aside);
      } else {
        outcome_.KeptOnPurpose(aside, "access-denied", later.code());
      }
    } else if (plat::files().removeAtRestart(file.text())) {
      // Windows 95 and 98 rename no running program: the file goes at the
      // next start, its folder stays.
      outcome_.KeptOnPurpose(file.text(), "at-restart");
    } else {
      Failed(file.text(), r);
    }
  }

  void Folder(const RemovalPath& dir) {
    // Never a drive's root, nor the Windows folders or a folder above them.
    if (dir.isRoot() || (!machine_.windowsDir.empty() && machine_.windowsDir.within(dir)) ||
        (!machine_.systemDir.empty() && machine_.systemDir.within(dir)))
      return;
    if (!Contained(dir)) {
      if (plat::files().exists(dir.text())) outcome_.Refused(dir.text(), "unsafe-path");
      return;
    }
    plat::Status r = plat::files().removeDirectory(dir.text());
    switch (plat::RemovalOf(r)) {
      case plat::Removal::Removed: outcome_.Removed(dir.text()); break;
      case plat::Removal::Missing: break;
      case plat::Removal::NotEmpty: outcome_.FolderKept(dir.text()); break;
      case plat::Removal::InUse:
      case plat::Removal::Denied: Failed(dir.text(), r); break;
    }
  }

 private:
  // Removes the file when the file system has it in `base`'s real place
  // (straight in it with `straight`), asked again on the deleting handle.
  plat::Status RemoveInPlace(const RemovalPath& file, const RemovalPath& base, bool straight,
                             bool& refused) {
    return plat::files().removeFileAt(
        file.text(),
        [&](const std::string& final) {
          RemovalPath real;
          return !base.empty() && RemovalPath::Parse(final, real) &&
                 (straight ? real.parent() == base : real.within(base));
        },
        refused);
  }

  void Delete(const RemovalPath& file, const RemovalPath& base, bool straight) {
    bool refused = false;
    plat::Status r = RemoveInPlace(file, base, straight, refused);
    if (refused) {
      outcome_.Refused(file.text(), "unsafe-path");
    } else if (r) {
      outcome_.Removed(file.text());
    } else if (plat::RemovalOf(r) == plat::Removal::Missing) {
      outcome_.Missing(file.text());
    } else {
      Failed(file.text(), r);
    }
  }

  // True when the file system puts `p` below `base`'s real place (straight
  // in it with `straight`), or cannot tell where either is.
  bool RealPlaceWithin(const RemovalPath& p, const RemovalPath& base, bool straight) {
    RemovalPath real = RealPlace(p);
    if (real.empty()) return true;  // nothing there, or no way to ask
    if (base.empty()) return false;
    return straight ? real.parent() == base : real.within(base);
  }

  // A read-only file goes all the same (the product's files may come from a
  // CD-ROM); a folder named as a file is left as it is.
  static plat::Status RemoveFile(const RemovalPath& file) {
    return plat::files().removeFile(file.text(), plat::ReadOnlyFile::Remove);
  }

  void Failed(const std::string& item, const plat::Status& r) {
    outcome_.KeptAgainstWish(item, plat::RemovalOf(r) == plat::Removal::InUse ? "in-use" : "access-denied", r.code());
  }

  bool MoveAside(const RemovalPath& file, std::string& aside) {
    RemovalPath temp;
    RemovalPath place;
    if (RemovalPath::Parse(plat::sys().tempDirectory(), temp) && temp.sameRoot(file) &&
        !temp.within(plan_.destination)) {
      place = temp;
    } else {
      RemovalPath::Parse(file.root() + "\\", place);
    }
    if (place.empty()) return false;
    for (int n = 0; n < 100; ++n) {
      RemovalPath target = place.child("~PAVORMV" + std::to_string(n) + ".TMP");
      if (plat::files().exists(target.text())) continue;
      if (!plat::files().rename(file.text(), target.text())) return false;
      aside = target.text();
      return true;
    }
    return false;
  }

  const Plan& plan_;
  const Machine& machine_;
  const MachineRecord& record_;
  Outcome& outcome_;
  SharedCounts shared_;
  RemovalPath realDestination_, realWindows_, realSystem_;
  std::map<std::string, bool> levels_;  // levels looked at: whether each is a link
};

// The kept folders that hold no other kept folder: where the user's files are.
std::vector<std::string> InnermostFolders(const std::vector<std::string>& folders) {
  std::vector<RemovalPath> paths;
  for (const std::string& f : folders) {
    RemovalPath p;
    if (RemovalPath::Parse(f, p)) paths.push_back(p);
  }
  std::vector<std::string> out;
  for (const RemovalPath& p : paths) {
    bool holdsAnother = std::any_of(paths.begin(), paths.end(), [&](const RemovalPath& q) {
      return q.depth() > p.depth() && q.within(p);
    });
    if (!holdsAnother) out.push_back(p.text());
  }
  return out;
}

std::string ItemList(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < kItemsNamed; ++i) text += items[i] + "\n";
  if (items.size() > kItemsNamed)
    text += core::Str(core::Text::UninstallMoreItems,
                      {static_cast<unsigned long>(items.size() - kItemsNamed)}) + "\n";
  return text;
}

int Finish(int code) {
  core::Log<core::Event::Exit>(code);
  return code;
}

void Remove(const Plan& plan, const Machine& machine, const MachineRecord& record,
            Outcome& outcome) {
  Remover remover(plan, machine, record, outcome);
  for (const Plan::Refused& r : plan.refused) outcome.Refused(r.path, r.why);

  // The entries are Windows-wide: they go only when they still describe
  // this installation, read before anything of it is removed.
  EntryOwner owner = UninstallEntryOwner(plan.logFile);
  std::vector<RemovalPath> groups = ProgramGroups();
  if (owner == EntryOwner::Other) {
    for (const RemovalPath& g : groups) outcome.KeptOnPurpose(g.text(), "other-installation");
    outcome.KeptOnPurpose(std::string("HKLM\\") + kUninstallEntryKey, "other-installation");
    groups.clear();
  }

  for (const RemovalPath& f : plan.files) remover.ListedFile(f);
  for (const RemovalPath& f : plan.systemFiles) remover.SystemFile(f);
  for (const RemovalPath& f : plan.scratchFiles) remover.ScratchFile(f);
  auto versionLibraryCopies = [&](const RemovalPath& dir) {
    if (!remover.Contained(dir)) return;  // its folder says so when its turn comes
    std::vector<std::string> names;
    plat::files().listDirectory(dir.text(), names);
    for (const std::string& name : names)
      if (IsVersionLibraryCopy(name)) remover.ScratchFile(dir.child(name));
  };
  for (const RemovalPath& d : plan.directories) versionLibraryCopies(d);
  versionLibraryCopies(plan.destination);
  RemoveAppPath(plan.destination, outcome);
  if (!record.present) {
    // An installation older than the record: its setup added the folder to
    // Path only when it was missing, and said nothing.
    if (machine.isNT) RemovePathVariableEntry(plan.destination.child("Bin").text(), outcome);
  } else if (!record.pathEntry.empty()) {
    RemovalPath entry;
    if (RemovalPath::Parse(record.pathEntry, entry) && entry.within(plan.destination)) {
      RemovePathVariableEntry(record.pathEntry, outcome);
    } else {
      outcome.KeptOnPurpose("PATH " + record.pathEntry, "outside");
    }
  }
  UndoEnvironment(record, plan.destination, outcome);
  UndoBatchLines(record, outcome);
  RemoveLinks(groups, {kIdeLink, kReferenceLink}, outcome);

  // What it takes to run the uninstallation again stays while anything
  // stays that a second run could remove.
  if (!outcome.worthRetrying()) {
    for (const RemovalPath& f : plan.ownFiles) remover.OwnFile(f);
    if (owner != EntryOwner::Other) RemoveUninstallEntry(outcome);
    RemoveLinks(groups, {kUninstallLink}, outcome);
    remover.ListedFile(plan.logFile);
  } else {
    for (const RemovalPath& f : plan.ownFiles) outcome.KeptOnPurpose(f.text(), "retry");
    outcome.KeptOnPurpose(plan.logFile.text(), "retry");
  }
  RemoveGroupFolders(groups, outcome);
  for (const RemovalPath& d : plan.directories) remover.Folder(d);
  remover.Folder(plan.destination);
  // What the record names is undone or gone; while anything stays, the
  // record stays with it for a second run.
  if (record.present && !outcome.incomplete()) RemoveMachineRecord(machine.isNT, outcome);
}

// The closing message; the exit code.
int Report(const Outcome& outcome) {
  if (outcome.incomplete()) {
    core::Ask(core::Box::UninstallIncomplete, {ItemList(outcome.failures())});
    return kExitIncomplete;
  }
  std::vector<std::string> kept = InnermostFolders(outcome.foldersKept());
  if (kept.empty()) {
    core::Ask(core::Box::UninstallDone);
  } else {
    core::Ask(core::Box::UninstallDoneFoldersKept, {ItemList(kept)});
  }
  return kExitRemoved;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, std::string& logFile,
                      std::string& error) {
  static const char* const kSwitches[] = {"-SILENT", "-LOG", "-ANSWER"};
  logFile.clear();
  error.clear();
  std::vector<std::string> switches;
  for (const std::string& arg : args) {
    if (IsSwitch(arg)) {
      std::string name = SwitchName(arg);
      if (std::find_if(std::begin(kSwitches), std::end(kSwitches),
                       [&](const char* s) { return name == s; }) == std::end(kSwitches)) {
        if (error.empty()) error = "Unknown switch \"" + arg + "\"";
        continue;
      }
      switches.push_back(arg);
    } else if (!logFile.empty() || arg.empty()) {
      if (error.empty()) error = "Unexpected argument \"" + arg + "\"";
    } else {
      logFile = arg;
    }
  }
  // Every switch is read even after a bad argument, so -LOG still names the
  // log that reports it.
  std::string optionsError;
  if (!core::ParseRunOptions(switches, core::Options(), optionsError) && error.empty())
    error = optionsError;
  if (error.empty() && logFile.empty()) error = "no uninstall log given";
  return error.empty();
}

Machine Machine::Current() {
  Machine m;
  RemovalPath::Parse(plat::sys().windowsDirectory(), m.windowsDir);
  RemovalPath::Parse(plat::sys().systemDirectory(), m.systemDir);
  RemovalPath::Parse(plat::sys().modulePath(), m.ownImage);
  m.isNT = plat::IsNtVersion(plat::sys().version());
  return m;
}

Plan MakePlan(const UninstallLog& log, const RemovalPath& logFile, const Machine& machine) {
  Plan plan;
  plan.logFile = logFile;
  plan.destination = logFile.parent();
  const RemovalPath& dest = plan.destination;
  RemovalPath uninstaller = dest.child(core::kUninstallerFileName);
  std::set<std::string> seenFiles, seenRefused, seenDirs, seenScratch;
  std::vector<RemovalPath> dirs;
  std::vector<RemovalPath> fileDirs;  // folders the listed files are in

  auto refuse = [&](const std::string& text, const char* why) {
    if (seenRefused.insert(core::UpperAnsi(text)).second) plan.refused.push_back({text, why});
  };
  // Every folder from `dir` up to the installation folder (not included).
  auto addChain = [&](RemovalPath dir) {
    while (dir.within(dest) && dir.depth() > dest.depth()) {
      AddOnce(dirs, seenDirs, dir);
      dir = dir.parent();
    }
  };

  // Whether a listed file is the running uninstaller's. Short forms are
  // asked for only where the names could match: a name of 8.3 form is its
  // own short name, so one that is neither the program's name nor its
  // short name is another file (asking costs two directory scans a file).
  std::string ownShort;
  if (!machine.ownImage.empty()) plat::files().shortPath(machine.ownImage.text(), ownShort);
  auto isOwnImage = [&](const RemovalPath& p) {
    std::string name = LastName(p.text());
    if (IsShortName(name) && !core::EqualsNoCase(name, LastName(machine.ownImage.text())) &&
        !core::EqualsNoCase(name, LastName(ownShort)))
      return false;
    return SamePath(p, machine.ownImage);
  };

  for (const LogEntry& e : log.entries) {
    RemovalPath p;
    if (!RemovalPath::Parse(e.path, p)) {
      refuse(e.path, "unsafe-path");
      continue;
    }
    if (e.kind == LogEntry::File) {
      if (const char* why = CheckFile(p, dest, machine)) {
        refuse(e.path, why);
      } else if (p == logFile) {
        // removed last in any case
      } else if (p == uninstaller || isOwnImage(p)) {
        AddOnce(plan.ownFiles, seenFiles, p);
      } else if (!p.within(dest)) {
        AddOnce(plan.systemFiles, seenFiles, p);
      } else {
        AddOnce(plan.files, seenFiles, p);
        fileDirs.push_back(p.parent());
        addChain(p.parent());
      }
    } else {
      if (const char* why = CheckDirectory(p, dest)) {
        refuse(e.path, why);
      } else {
        addChain(p);
      }
    }
  }

  // The running uninstaller inside the installation is the installation's,
  // whether an older log names it or not: the folder could not go else.
  const RemovalPath& self = machine.ownImage;
  if (!self.empty() && self.within(dest) && self.depth() > dest.depth() && !(self == logFile)) {
    AddOnce(plan.ownFiles, seenFiles, self);
    addChain(self.parent());
  }

  plan.scratchFiles.push_back(dest.child(kExtractionFile));
  plan.scratchFiles.push_back(dest.child(kProbeFile));
  seenScratch.insert(plan.scratchFiles[0].key());
  seenScratch.insert(plan.scratchFiles[1].key());
  AddOnce(plan.scratchFiles, seenScratch, dest.child(kStagingFile));
  for (const RemovalPath& d : dirs) AddOnce(plan.scratchFiles, seenScratch, d.child(kStagingFile));
  for (const RemovalPath& d : fileDirs)
    AddOnce(plan.scratchFiles, seenScratch, d.child(kStagingFile));

  std::stable_sort(dirs.begin(), dirs.end(), [](const RemovalPath& a, const RemovalPath& b) {
    return a.depth() > b.depth();
  });
  plan.directories = std::move(dirs);
  return plan;
}

int RunUninstall(const std::vector<std::string>& args) {
  core::Run run;
  core::SetupContext& c = core::Ctx();
  c.LanguageOffset = plat::sys().systemDefaultLangId() == kFrenchLanguageId ? 1000 : 0;
  c.CaptionStringId = core::RowOf(core::Text::UninstallCaption).englishId;

  std::string logArg, error;
  bool parsed = ParseCommandLine(args, logArg, error);
  core::OpenRunLog(core::Options().logPath);
  RemovalPath logFile;
  std::string full;
  if (parsed && (!plat::sys().fullPathName(logArg, full) || !RemovalPath::Parse(full, logFile) ||
                 logFile.isRoot())) {
    parsed = false;
    error = "\"" + logArg + "\" is not a path of an uninstall log";
  }
  if (!parsed) {
    core::Ask(core::Box::UninstallBadCommandLine, {error});
    return Finish(kExitBadStart);
  }
  core::Log<core::Event::Uninstall>(logFile.text());

  Machine machine = Machine::Current();
  if (NeverAnInstallationFolder(logFile.parent(), machine)) {
    core::Ask(core::Box::UninstallSystemFolder, {logFile.text()});
    return Finish(kExitBadStart);
  }
  // A user may edit a log, or write one, and hand it to the uninstaller
  // with administrator rights: it acts only on the one the setup recorded.
  MachineRecord record = ReadMachineRecord();
  RemovalPath recorded;
  if (record.present &&
      (!RemovalPath::Parse(record.uninstallLog, recorded) || !SamePath(recorded, logFile))) {
    core::Ask(core::Box::UninstallNotThisInstallation, {logFile.text()});
    return Finish(kExitBadStart);
  }

  UninstallLog log;
  if (!ReadUninstallLog(logFile.text(), log)) {
    core::Ask(core::Box::UninstallLogUnreadable, {logFile.text()});
    return Finish(kExitBadStart);
  }
  for (const LogLineIgnored& i : log.ignored)
    core::Log<core::Event::Ignored>(i.line, i.why);

  if (core::Ask(core::Box::UninstallConfirm) != plat::kIdYes) return Finish(kExitDeclined);

  Plan plan = MakePlan(log, logFile, machine);
  // A process's current folder cannot be removed: ours moves out of the way.
  if (!machine.windowsDir.empty()) plat::sys().setCurrentDirectory(machine.windowsDir.text());
  Outcome outcome;
  // What a line that could not be read named may still be there.
  for (const LogLineIgnored& i : log.ignored)
    outcome.Unread(core::Str(core::Text::UninstallLogLine,
                             {logFile.text(), static_cast<unsigned long>(i.line)}));
  plat::ui().setWaitCursor(true);
  Remove(plan, machine, record, outcome);
  plat::ui().setWaitCursor(false);
  return Finish(Report(outcome));
}

}  // namespace uninstall
