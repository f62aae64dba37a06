#include "engine/versioned_install.h"

#include "engine/session.h"
#include "engine/engine_text.h"
#include "engine/install_names.h"
#include "engine/progress_window.h"
#include "platform/platform.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/profile_io.h"
#include "core/run_log.h"
#include "core/setup_context.h"
#include "core/text_rules.h"

namespace engine {

namespace {

constexpr char kStagingName[] = "tempdest.des";

std::string WithoutTrailingBackslash(std::string dir) {
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

// The object-to-hex converters are never offered an overwrite.
bool OfferOverwrite(const ExtractedFile& f) {
  return core::SplitPath(f.installName).name.find("hx") == std::string::npos;
}


// The word the run log gives the outcome.
const char* Outcome(unsigned r) {
  if (r & kVifOutOfSpace) return "disk-full";
  if (r & (kVifAccessViolation | kVifSharingViolation)) return "access-denied";
  if (r & kVifOutOfMemory) return "out-of-memory";
  if (r & kVifSrcOld) return "kept-newer";
  return "installed";
}

unsigned Install(unsigned flags, const ExtractedFile& f, const std::string& destName,
                 const std::string& destDir, const std::string& curDir) {
  return plat::ver().installFile(flags, f.sourceName, destName, f.sourceDir, destDir, curDir);
}

// A refused installation leaves the library's temporary copy beside the
// existing file; it is nobody's file, so it goes whatever the user answers.
class TempCopy {
 public:
  explicit TempCopy(const std::string& destDir)
      : path_(plat::ver().lastTempFile().empty()
                  ? std::string()
                  : JoinPath(destDir, plat::ver().lastTempFile())) {}
  ~TempCopy() {
    if (!path_.empty()) plat::files().remove(path_);
  }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;

 private:
  std::string path_;
};

// Reports a failed result; true when the file is in place.
bool ReportResult(unsigned r) {
  if (r & (kVifOutOfSpace | kVifAccessViolation | kVifSharingViolation)) {
    core::Ask(core::Box::DiskFull);
    return false;
  }
  if (r & kVifOutOfMemory) {
    core::Ask(core::Box::OutOfMemory);
    return false;
  }
  return true;
}

// A copy exists outside the recommended directory.
unsigned PathA(const ExtractedFile& f, const std::string& destDir, const std::string& curDir) {
  unsigned r = Install(kViffDontDeleteOld, f, f.installName, destDir, curDir);
  TempCopy leftover(destDir);
  if ((r & kVifSrcOld) && OfferOverwrite(f) && core::Ask(core::Box::OlderFile, {f.installName}) == plat::kIdYes)
    r = Install(kViffForceInstall, f, f.installName, destDir, curDir);
  if (ReportResult(r)) plat::files().clearReadOnly(JoinPath(destDir, f.installName));
  if (f.shared || DifferentDirectory(curDir, f.computedDir)) {
    if (core::Ask(core::Box::OtherCopy, {core::LowerAnsi(f.installName), curDir}) == plat::kIdYes)
      Install(kViffForceInstall, f, f.installName, curDir, curDir);
  }
  return r;
}

// The usual case; long names go through a short staging name.
unsigned PathB(const ExtractedFile& f, const std::string& destDir, const std::string& curDir) {
  bool isLong = IsLongName(f.installName);
  unsigned r = Install(kViffDontDeleteOld, f, isLong ? kStagingName : f.installName, destDir, curDir);
  TempCopy leftover(destDir);
  bool staged = isLong;
  if ((r & kVifSrcOld) && OfferOverwrite(f) && core::Ask(core::Box::OlderFile, {f.installName}) == plat::kIdYes) {
    r = Install(kViffForceInstall, f, f.installName, destDir, curDir);
    staged = false;  // forced straight to its name: a staging file would be stale
  }
  if (!ReportResult(r)) return r;
  std::string finalPath = JoinPath(destDir, f.installName);
  if (staged && !(r & kVifSrcOld)) {
    std::string stagingPath = JoinPath(destDir, kStagingName);
    plat::files().clearReadOnly(stagingPath);
    plat::files().copy(stagingPath, finalPath, true);
    plat::files().remove(stagingPath);
  }
  plat::files().clearReadOnly(finalPath);
  return r;
}

}  // namespace

int InstallExtractedFile(Session& session, const ExtractedFile& f) {
  core::SetupContext& c = core::Ctx();
  plat::VerFindResult found;
  for (;;) {
    found = plat::ver().findFile(f.shared ? unsigned{kVfffIsSharedFile} : 0u, f.installName,
                                 c.WindowsDir.str(), f.computedDir);
    // A private file goes where the script says, never into the Windows or
    // system directory because the library recommends it.
    if (!found.destDir.empty() && !f.shared &&
        (core::EqualsNoCase(WithoutTrailingBackslash(found.destDir), c.WindowsDir.view()) ||
         core::EqualsNoCase(WithoutTrailingBackslash(found.destDir), c.SystemDir.view())))
      found.destDir = WithoutTrailingBackslash(f.computedDir);
    if (!(found.flags & kVffFileInUse)) break;
    if (core::Ask(core::Box::FileInUse, {f.installName}) !=
        plat::kIdOk)
      break;
  }

  bool pathA = f.version && (found.flags & kVffCurNeDest) && !found.currentDir.empty();
  unsigned r = pathA ? PathA(f, found.destDir, found.currentDir)
                     : PathB(f, found.destDir, found.currentDir);

  std::string destDir = WithoutTrailingBackslash(found.destDir);
  std::string placed = JoinPath(destDir, f.installName);
  core::LogLine("file " + placed + " " + Outcome(r));
  if (!pathA && (r & kVifOutOfSpace)) return 0;
  session.EnsureProgressWindow().SetStatus(core::Str(core::Text::CopyingFile, {ShortenPathForDisplay(placed, 34)}), f.percent);

  if (f.shared && core::EqualsNoCase(f.restoredExt, ".dll")) {
    EngineState& s = session.State();
    core::WriteLumoProfile("Shared" + std::to_string(s.sharedDllCount), "Shared Dlls", placed);
    ++s.sharedDllCount;
  }

  // The long target name last: the entry was installed under its short name.
  std::string target = f.targetName;
  if (!f.shared) target = core::SplitPath(f.targetName).name + f.restoredExt;
  std::string shortName = UnTilde(f.storedName);
  if (!core::EqualsNoCase(shortName, target)) {
    std::string dir = JoinPath(c.DestDir.view(), f.subdir);
    plat::files().rename(JoinPath(dir, shortName), JoinPath(dir, target));
  }
  return 1;
}

}  // namespace engine
