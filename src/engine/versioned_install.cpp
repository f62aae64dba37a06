#include "engine/versioned_install.h"

#include <cstdint>
#include <vector>

#include "engine/session.h"
#include "engine/engine_text.h"
#include "engine/install_names.h"
#include "engine/progress_window.h"
#include "platform/platform.h"
#include "core/failure_cause.h"
#include "core/log_events.h"
#include "core/machine_record.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/profile_io.h"
#include "core/setup_context.h"
#include "core/text_rules.h"

namespace engine {

namespace {

std::string WithoutTrailingBackslash(std::string dir) {
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

// The object-to-hex converters are never offered an overwrite.
bool OfferOverwrite(const ExtractedFile& f) {
  return core::SplitPath(f.installName).name.find("hx") == std::string::npos;
}

// Results that leave the file where it was, reported as an access or
// sharing violation is: a write-protected file (the read-only attribute), a
// folder where the library cannot create its temporary copy, a copy it
// cannot rename, read, compare or put in the place of the existing file,
// and an existing file of another type, language or code page (whose
// overwrite is never offered).
constexpr unsigned kVifRefused = plat::kVifAccessViolation | plat::kVifSharingViolation | plat::kVifWriteProt |
                                 plat::kVifFileInUse | plat::kVifCannotCreate | plat::kVifCannotRename |
                                 plat::kVifCannotReadSrc | plat::kVifCannotReadDst | plat::kVifCannotDelete |
                                 plat::kVifDiffLang | plat::kVifDiffCodePg | plat::kVifDiffType;

// The word the run log gives the outcome.
const char* Outcome(unsigned r) {
  if (r & plat::kVifOutOfSpace) return "disk-full";
  if (r & kVifRefused) return "access-denied";
  if (r & plat::kVifOutOfMemory) return "out-of-memory";
  if (r & plat::kVifSrcOld) return "kept-newer";
  return "installed";
}

// Whether the result leaves the new file in place.
bool InPlace(unsigned r) {
  return !(r & (plat::kVifOutOfSpace | kVifRefused | plat::kVifOutOfMemory | plat::kVifSrcOld));
}

// A refused installation leaves the library's temporary copy in the
// directory it installed to; it is nobody's file, so every copy goes once the
// file is done, whatever the user answered.
class TempCopies {
 public:
  TempCopies() = default;
  ~TempCopies() {
    for (const std::string& path : paths_) plat::files().removeFile(path, plat::ReadOnlyFile::Leave);
  }
  TempCopies(const TempCopies&) = delete;
  TempCopies& operator=(const TempCopies&) = delete;

  // One call of the library, with the copy it may leave behind noted.
  unsigned Install(unsigned flags, const ExtractedFile& f, const std::string& destName,
                   const std::string& destDir, const std::string& curDir) {
    unsigned r = plat::ver().installFile(flags, f.sourceName, destName, f.sourceDir, destDir, curDir);
    std::string left = plat::ver().lastTempFile();
    if (!left.empty()) paths_.push_back(JoinPath(destDir, left));
    return r;
  }

 private:
  std::vector<std::string> paths_;
};

// The result bit a failed copy or rename of our own stands for, so it is
// reported and logged as the library's failures are; `cause` keeps the
// system's code for the log.
unsigned FailedFileOperation(const plat::Status& failed, std::uint32_t& cause) {
  cause = failed.code();
  return cause == plat::kErrorDiskFull || cause == plat::kErrorHandleDiskFull ? unsigned{plat::kVifOutOfSpace}
                                                                              : unsigned{plat::kVifAccessViolation};
}

// The run log's line for the file: a failure ends with what the system
// said, when it said something (the library's results carry no code).
void LogFile(const std::string& placed, unsigned r, std::uint32_t cause) {
  core::Log<core::Event::File>(placed, Outcome(r), InPlace(r) ? std::string() : core::FailureCause(cause));
}

// Reports a failed result; true when the file is in place.
bool ReportResult(unsigned r) {
  if (r & (plat::kVifOutOfSpace | kVifRefused)) {
    core::Ask(core::Box::FileNotInstalled);
    return false;
  }
  if (r & plat::kVifOutOfMemory) {
    core::Ask(core::Box::OutOfMemory);
    return false;
  }
  return true;
}

// A copy exists outside the recommended directory.
unsigned PathA(const ExtractedFile& f, const std::string& destDir, const std::string& curDir) {
  TempCopies temps;
  unsigned r = temps.Install(plat::kViffDontDeleteOld, f, f.installName, destDir, curDir);
  if ((r & plat::kVifSrcOld) && OfferOverwrite(f) && core::Ask(core::Box::OlderFile, {f.installName}) == plat::kIdYes)
    r = temps.Install(plat::kViffForceInstall, f, f.installName, destDir, curDir);
  if (ReportResult(r)) plat::files().clearReadOnly(JoinPath(destDir, f.installName));
  if (f.shared || DifferentDirectory(curDir, f.computedDir)) {
    if (core::Ask(core::Box::OtherCopy, {core::LowerAnsi(f.installName), curDir}) == plat::kIdYes)
      temps.Install(plat::kViffForceInstall, f, f.installName, curDir, curDir);
  }
  return r;
}

// The usual case; long names go through a short staging name.
unsigned PathB(const ExtractedFile& f, const std::string& destDir, const std::string& curDir,
               std::uint32_t& cause) {
  TempCopies temps;
  bool isLong = IsLongName(f.installName);
  unsigned r = temps.Install(plat::kViffDontDeleteOld, f, isLong ? kStagingName : f.installName, destDir, curDir);
  bool staged = isLong;
  if ((r & plat::kVifSrcOld) && OfferOverwrite(f) && core::Ask(core::Box::OlderFile, {f.installName}) == plat::kIdYes) {
    r = temps.Install(plat::kViffForceInstall, f, f.installName, destDir, curDir);
    staged = false;  // forced straight to its name: a staging file would be stale
  }
  if (!ReportResult(r)) return r;
  std::string finalPath = JoinPath(destDir, f.installName);
  if (staged && !(r & plat::kVifSrcOld)) {
    std::string stagingPath = JoinPath(destDir, kStagingName);
    plat::files().clearReadOnly(stagingPath);
    if (plat::Status copied = plat::files().copy(stagingPath, finalPath, true); !copied)
      r |= FailedFileOperation(copied, cause);
    plat::files().removeFile(stagingPath, plat::ReadOnlyFile::Leave);
    if (!ReportResult(r)) return r;
  }
  plat::files().clearReadOnly(finalPath);
  return r;
}

// Puts the installed file under its target name, replacing the file an
// earlier installation left there. 0, or the failure's result bit.
unsigned Rename(const std::string& from, const std::string& to, std::uint32_t& cause) {
  plat::Status renamed = plat::files().rename(from, to);
  if (renamed) return 0;
  if (!plat::files().exists(to)) return FailedFileOperation(renamed, cause);
  plat::files().clearReadOnly(to);
  if (plat::Status copied = plat::files().copy(from, to, true); !copied) return FailedFileOperation(copied, cause);
  plat::files().removeFile(from, plat::ReadOnlyFile::Leave);
  return 0;
}

// Reads the names in the Windows and system directories once, so that
// whether a file exists there costs no look at the disk.
void ReadSystemNames(EngineState& s) {
  s.systemNamesRead = true;
  const core::SetupContext& c = core::Ctx();
  std::vector<std::string> names;
  if (!plat::files().listDirectory(c.WindowsDir.str(), names) ||
      !plat::files().listDirectory(c.SystemDir.str(), names))
    return;
  for (const std::string& n : names) s.systemNames.insert(core::LowerAnsi(n));
  // The staging profile is made in the Windows directory after the
  // listing; it counts as there from the start.
  s.systemNames.insert("lumo.ini");
  s.systemNamesKnown = true;
}

// Keeps the names current when the setup itself puts a file in the Windows
// or system directory, or in a directory whose names it has read.
void NoteInstalledName(Session& session, const std::string& dir, const std::string& name) {
  EngineState& s = session.State();
  const core::SetupContext& c = core::Ctx();
  if (s.systemNamesKnown && (core::EqualsNoCase(dir, c.WindowsDir.view()) || core::EqualsNoCase(dir, c.SystemDir.view())))
    s.systemNames.insert(core::LowerAnsi(name));
  auto known = s.directoryNames.find(core::LowerAnsi(dir));
  if (known != s.directoryNames.end()) known->second.insert(core::LowerAnsi(name));
}

// Whether a file of that name is in the directory (no trailing backslash),
// from the directory's names, read once.
bool InDirectory(Session& session, const std::string& dir, const std::string& name) {
  std::string key = core::LowerAnsi(dir);
  auto& all = session.State().directoryNames;
  auto known = all.find(key);
  if (known == all.end()) {
    std::vector<std::string> names;
    if (!plat::files().listDirectory(dir, names)) return plat::files().exists(JoinPath(dir, name));
    std::set<std::string>& set = all[key];
    for (const std::string& n : names) set.insert(core::LowerAnsi(n));
    known = all.find(key);
  }
  return known->second.count(core::LowerAnsi(name)) != 0;
}

// The name the file ends under: the target name, its extension restored
// for a private file (the name its uninstall line records).
std::string TargetName(const ExtractedFile& f) {
  return f.shared ? f.targetName : core::SplitPath(f.targetName).name + f.restoredExt;
}

// Whether the installed file is renamed to its target name: only when that
// differs from the stored one, and never when the install name already is
// the target's (an expanded "FOO.DL_").
bool NeedsTargetName(const ExtractedFile& f) {
  std::string target = TargetName(f);
  return !core::EqualsNoCase(UnTilde(f.storedName), target) && !core::EqualsNoCase(f.installName, target);
}

// What follows the placement, whichever way the file was placed: the status
// line, the target name, the shared-DLL record and the run log. 0 when the
// component is to be abandoned (the usual path's full disk).
int Complete(Session& session, const ExtractedFile& f, unsigned r, bool pathA, const std::string& destDir,
             std::uint32_t cause, bool named = false) {
  std::string placed = JoinPath(destDir, f.installName);
  if (!pathA && (r & plat::kVifOutOfSpace)) {
    LogFile(placed, r, cause);
    return 0;
  }
  session.EnsureProgressWindow().SetStatus(core::Str(core::Text::CopyingFile, {ShortenPathForDisplay(placed, 34)}), f.percent);

  // The long target name last: the entry was installed under its short name.
  // Only a file that is in place is renamed, and it is renamed where it was
  // placed; a name that is already the target's (an expanded "FOO.DL_") is
  // left alone.
  // The run log says so whenever the file ends under its target name
  // rather than the install name its first uninstall line gives, whether it
  // went there at once or was renamed.
  if (named) {
    std::string target = JoinPath(destDir, TargetName(f));
    core::Log<core::Event::Rename>(placed, target);
    placed = target;
  } else if (NeedsTargetName(f) && InPlace(r)) {
    std::string target = JoinPath(destDir, TargetName(f));
    if (unsigned failed = Rename(placed, target, cause)) {
      r |= failed;
      ReportResult(r);
    } else {
      core::Log<core::Event::Rename>(placed, target);
      placed = target;
    }
  }
  // A private file this run put into the Windows or system folder (not one
  // the library kept) is the installation's to take away again; the
  // record says so where only administrators can write.
  const core::SetupContext& c = core::Ctx();
  if (!f.shared && InPlace(r) &&
      (core::EqualsNoCase(destDir, c.WindowsDir.view()) || core::EqualsNoCase(destDir, c.SystemDir.view())))
    core::RecordPlacedFile(placed);
  // Whichever name it ends under, and the install name a failed rename
  // leaves it under.
  NoteInstalledName(session, destDir, f.installName);
  NoteInstalledName(session, destDir, core::SplitPath(placed).name + core::SplitPath(placed).ext);
  // The record names the file as it ends up, also when it could not be
  // installed (the count of the copy already there goes up).
  if (f.shared && core::EqualsNoCase(f.restoredExt, ".dll")) {
    EngineState& s = session.State();
    core::WriteLumoProfile("Shared" + std::to_string(s.sharedDllCount), "Shared Dlls", placed);
    ++s.sharedDllCount;
  }
  if (InPlace(r)) session.State().installedBytes += static_cast<std::uint64_t>(f.length);
  LogFile(placed, r, cause);
  return !pathA && (r & plat::kVifOutOfSpace) ? 0 : 1;
}

}  // namespace

int InstallExtractedFile(Session& session, const ExtractedFile& f) {
  core::SetupContext& c = core::Ctx();
  plat::VerFindResult found;
  for (;;) {
    found = plat::ver().findFile(f.shared ? unsigned{plat::kVfffIsSharedFile} : 0u, f.installName,
                                 c.WindowsDir.str(), f.computedDir);
    // A private file goes where the script says, never into the Windows or
    // system directory because the library recommends it.
    if (!found.destDir.empty() && !f.shared &&
        (core::EqualsNoCase(WithoutTrailingBackslash(found.destDir), c.WindowsDir.view()) ||
         core::EqualsNoCase(WithoutTrailingBackslash(found.destDir), c.SystemDir.view())))
      found.destDir = WithoutTrailingBackslash(f.computedDir);
    if (!(found.flags & plat::kVffFileInUse)) break;
    if (core::Ask(core::Box::FileInUse, {f.installName}) !=
        plat::kIdOk)
      break;
  }

  bool pathA = f.version && (found.flags & plat::kVffCurNeDest) && !found.currentDir.empty();
  std::uint32_t cause = 0;
  unsigned r = pathA ? PathA(f, found.destDir, found.currentDir)
                     : PathB(f, found.destDir, found.currentDir, cause);
  return Complete(session, f, r, pathA, WithoutTrailingBackslash(found.destDir), cause);
}

bool IsNewPrivateFile(Session& session, const ExtractedFile& f) {
  if (f.shared || !plat::ver().placesNewFilesUnchanged()) return false;
  EngineState& s = session.State();
  if (!s.systemNamesRead) ReadSystemNames(s);
  if (!s.systemNamesKnown || s.systemNames.count(core::LowerAnsi(f.installName))) return false;
  return !InDirectory(session, WithoutTrailingBackslash(f.computedDir), f.installName);
}

int InstallNewFile(Session& session, const ExtractedFile& f, plat::FileId staged,
                   const std::string& scratchPath) {
  std::string destDir = WithoutTrailingBackslash(f.computedDir);
  std::string installPath = JoinPath(destDir, f.installName);
  // A rename, so the file appears under its name only complete; straight to
  // its target name when nothing is there (the name its uninstall line
  // gives), so it is never under a name the log does not know.
  bool toTarget = NeedsTargetName(f) && !InDirectory(session, destDir, TargetName(f));
  if (plat::files().commitStaged(staged, scratchPath, toTarget ? JoinPath(destDir, TargetName(f)) : installPath))
    return Complete(session, f, 0, false, destDir, 0, toTarget);
  if (toTarget && plat::files().rename(scratchPath, installPath)) return Complete(session, f, 0, false, destDir, 0);
  return -1;
}

}  // namespace engine
