#include "engine/versioned_install.h"

#include "engine/engine_state.h"
#include "engine/engine_text.h"
#include "engine/install_names.h"
#include "engine/progress_window.h"
#include "platform/platform.h"
#include "setup/messages.h"
#include "setup/path_rules.h"
#include "setup/profile_io.h"
#include "setup/run_log.h"
#include "setup/setup_context.h"
#include "setup/text_rules.h"

namespace engine {

namespace {

constexpr unsigned kWarn = plat::kMbIconExclamation;
constexpr char kStagingName[] = "tempdest.des";

std::string WithoutTrailingBackslash(std::string dir) {
  if (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return dir;
}

// The object-to-hex converters are never offered an overwrite.
bool OfferOverwrite(const ExtractedFile& f) {
  return setup::SplitPath(f.installName).name.find("hx") == std::string::npos;
}

bool AnsweredYes(unsigned id, std::initializer_list<std::string_view> args,
                 plat::WindowId owner = plat::ui().mainWindow()) {
  return setup::ShowMessageText(id, Message(id, args), plat::kMbYesNo | kWarn, owner) ==
         plat::kIdYes;
}

void ShowFailure(unsigned id) {
  setup::ShowMessageText(id, setup::Str(id), plat::kMbOk | kWarn);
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
    ShowFailure(1070);
    return false;
  }
  if (r & kVifOutOfMemory) {
    ShowFailure(1073);
    return false;
  }
  return true;
}

// A copy exists outside the recommended directory.
unsigned PathA(const ExtractedFile& f, const std::string& destDir, const std::string& curDir) {
  unsigned r = Install(kViffDontDeleteOld, f, f.installName, destDir, curDir);
  TempCopy leftover(destDir);
  if ((r & kVifSrcOld) && OfferOverwrite(f) && AnsweredYes(1072, {f.installName}))
    r = Install(kViffForceInstall, f, f.installName, destDir, curDir);
  if (ReportResult(r)) plat::files().clearReadOnly(JoinPath(destDir, f.installName));
  if (f.shared || DifferentDirectory(curDir, f.computedDir)) {
    if (AnsweredYes(1074, {setup::LowerAnsi(f.installName), curDir}, plat::ui().activeWindow()))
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
  if ((r & kVifSrcOld) && OfferOverwrite(f) && AnsweredYes(1072, {f.installName})) {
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

int InstallExtractedFile(setup::SetupApp& app, const ExtractedFile& f) {
  setup::SetupContext& c = setup::Ctx();
  plat::VerFindResult found;
  for (;;) {
    found = plat::ver().findFile(f.shared ? unsigned{kVfffIsSharedFile} : 0u, f.installName,
                                 c.WindowsDir.str(), f.computedDir);
    // A private file goes where the script says, never into the Windows or
    // system directory because the library recommends it.
    if (!found.destDir.empty() && !f.shared &&
        (setup::EqualsNoCase(WithoutTrailingBackslash(found.destDir), c.WindowsDir.view()) ||
         setup::EqualsNoCase(WithoutTrailingBackslash(found.destDir), c.SystemDir.view())))
      found.destDir = WithoutTrailingBackslash(f.computedDir);
    if (!(found.flags & kVffFileInUse)) break;
    if (setup::ShowMessageText(1071, Message(1071, {f.installName}), plat::kMbOkCancel | kWarn) !=
        plat::kIdOk)
      break;
  }

  bool pathA = f.version && (found.flags & kVffCurNeDest) && !found.currentDir.empty();
  unsigned r = pathA ? PathA(f, found.destDir, found.currentDir)
                     : PathB(f, found.destDir, found.currentDir);

  std::string destDir = WithoutTrailingBackslash(found.destDir);
  std::string placed = JoinPath(destDir, f.installName);
  setup::LogLine("file " + placed + " " + Outcome(r));
  if (!pathA && (r & kVifOutOfSpace)) return 0;
  EnsureProgressWindow(app).SetStatus(Message(1075, {ShortenPathForDisplay(placed, 34)}), f.percent);

  if (f.shared && setup::EqualsNoCase(f.restoredExt, ".dll")) {
    EngineState& s = State();
    setup::WriteLumoProfile("Shared" + std::to_string(s.sharedDllCount), "Shared Dlls", placed);
    ++s.sharedDllCount;
  }

  // The long target name last: the entry was installed under its short name.
  std::string target = f.targetName;
  if (!f.shared) target = setup::SplitPath(f.targetName).name + f.restoredExt;
  std::string shortName = UnTilde(f.storedName);
  if (!setup::EqualsNoCase(shortName, target)) {
    std::string dir = JoinPath(c.DestDir.view(), f.subdir);
    plat::files().rename(JoinPath(dir, shortName), JoinPath(dir, target));
  }
  return 1;
}

}  // namespace engine
