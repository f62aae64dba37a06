#include "engine/component_installer.h"

#include "engine/component_layout.h"
#include "engine/directory_chain.h"
#include "engine/entry_extraction.h"
#include "engine/session.h"
#include "engine/engine_text.h"
#include "engine/install_names.h"
#include "engine/progress_window.h"
#include "engine/script_line.h"
#include "engine/uninstall_log.h"
#include "engine/versioned_install.h"
#include "platform/platform.h"
#include "core/entry_counters.h"
#include "core/failure_cause.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/profile_io.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"

namespace engine {

namespace {

constexpr const char* kTempName = core::kExtractionFileName;

enum class Step { Next, Abandon };

// Everything one call works with.
struct ComponentRun {
  Session& session;
  ProgressWindow& progress;
  plat::FileId script = 0;
  plat::FileId data = 0;
  ScriptLine line;
  int copies = 0;
  long dataPosition = -1;  // where the data file stands; -1 unknown
  bool refreshed = false;  // the screen was brought up to date in this component
  std::uint32_t refreshedAt = 0;
};

// The screen is brought up to date every tenth file, as the files go by,
// but not more often than the eye can follow: new files can go by a
// thousand a second, and each update is a round of calls into the system.
constexpr std::uint32_t kRefreshEveryMs = plat::kScreenUpdateMs;

bool RefreshDue(ComponentRun& run) {
  if (run.copies % 10 != 0) return false;
  std::uint32_t now = plat::sys().milliseconds();
  if (run.refreshed && now - run.refreshedAt < kRefreshEveryMs) return false;
  run.refreshed = true;
  run.refreshedAt = now;
  return true;
}

std::string TempPath() { return JoinPath(core::Ctx().DestDir.view(), kTempName); }

Step Corrupted() {
  core::Ask(core::Box::CorruptedSource);
  return Step::Abandon;
}

Step FileNotInstalled() {
  core::Ask(core::Box::FileNotInstalled);
  return Step::Abandon;
}

// ---- the verbs ----

std::string_view EntrySection(ComponentRun& run) {
  const EngineState& s = run.session.State();
  return s.inEntryBlock ? std::string_view(s.currentEntrySection) : run.line.field[2].view();
}

Step DoMd(ComponentRun& run) {
  std::string_view rel = run.line.field[1].view();
  if (!LinePathsAreSafe(run.line)) return Corrupted();
  std::string path = core::UpperAscii(JoinPath(core::Ctx().DestDir.view(), rel));
  // Every level the chain creates is in the log before it exists, so a run
  // stopped at any instant leaves no directory the uninstaller cannot find;
  // a level whose line cannot be written is not made, and the component
  // stops as on a full disk. The line's own path keeps its one line, as
  // written, new or not.
  std::string_view own = path;
  if (!own.empty() && own.back() == '\\') own.remove_suffix(1);
  bool ownLogged = false;
  bool logFailed = false;
  CreateDirectoryChain(path, [&](const std::string& level) {
    bool isOwn = core::EqualsNoCase(level, own);
    ownLogged = ownLogged || isOwn;
    logFailed = !AppendUninstallLine("md", isOwn ? path : level);
    return !logFailed;
  });  // an existing directory is no failure
  if (logFailed || (!ownLogged && !AppendUninstallLine("md", path))) return FileNotInstalled();
  core::Log<core::Event::Md>(path);
  run.progress.SetStatus(core::Str(core::Text::MakingDirectory, {ShortenPathForDisplay(path, 34)}), -1);
  return Step::Next;
}

Step DoRegEntry(ComponentRun& run) {
  core::WriteLumoProfile(run.line.field[1].view(), EntrySection(run), run.line.field[3].view());
  return Step::Next;
}

Step DoRegEntryWithPath(ComponentRun& run) {
  std::string_view rel = run.line.field[3].view();
  if (!LinePathsAreSafe(run.line)) return Corrupted();
  core::WriteLumoProfile(run.line.field[1].view(), EntrySection(run),
                          JoinPath(core::Ctx().DestDir.view(), rel));
  return Step::Next;
}

Step OpenBlock(ComponentRun& run, const char* section) {
  run.session.State().currentEntrySection = section;
  run.session.State().inEntryBlock = true;
  return Step::Next;
}
Step DoSimEntry(ComponentRun& run) { return OpenBlock(run, core::NextSimulatorSection()); }
Step DoEmulEntry(ComponentRun& run) { return OpenBlock(run, core::NextEmulatorSection()); }
Step DoEndEntry(ComponentRun& run) {
  run.session.State().currentEntrySection.clear();
  run.session.State().inEntryBlock = false;
  return Step::Next;
}

// Where a file ends: its folder and its target name.
std::string TargetPath(const ExtractedFile& f, const std::string& dir) {
  return JoinPath(dir, core::SplitPath(f.targetName).name + f.restoredExt);
}

// Copies the entry at P (name header, then L bytes) to DestDir\tempfile.tmp;
// a file that cannot be written there (a full disk) is one that is not
// placed, and the run log says so under the path it would have had.
Step Extract(ComponentRun& run, const CopyAttributes& a, std::string_view storedName, const std::string& placed) {
  std::uint32_t cause = 0;
  switch (ExtractEntry(plat::files(), run.data, a, storedName, TempPath(), &run.dataPosition, &cause)) {
    case EntryResult::Extracted:
      return Step::Next;
    case EntryResult::Corrupted:
      return Corrupted();
    case EntryResult::NotWritten:
    case EntryResult::Compressed:  // only from the staged extraction, never here
      break;
  }
  core::Log<core::Event::File>(placed, "disk-full", core::FailureCause(cause));
  return FileNotInstalled();
}

// The "copy" line of the uninstall log, written before the file is placed,
// whatever the outcome: a file appears under its name only once its line
// is on disk. False when a line could not be written: the file is then not
// placed at all, and the run log says so.
bool LogCopy(const ExtractedFile& f, const std::string& dir) {
  // The line names the file where it went, the Windows or system
  // directory included, so the uninstaller finds it.
  std::string target = TargetPath(f, dir);
  // A file renamed to its target name at the end exists under its install
  // name first (and stays so when the rename fails): that name is logged
  // too, before the file can exist under either.
  std::string install = JoinPath(dir, f.installName);
  plat::Status logged;
  if (!core::EqualsNoCase(install, target)) logged = AppendUninstallLine("copy", install);
  if (logged) logged = AppendUninstallLine("copy", target);
  if (!logged) core::Log<core::Event::File>(target, "not-logged", core::FailureCause(logged.code()));
  return static_cast<bool>(logged);
}

enum class Direct { Done, Abandon, NotTaken, NotTakenLogged };

// A new private file that the version library could only place as it is,
// or expand and place, is extracted (expanded) straight into the
// installation folder under a scratch name and renamed into place: the
// library's own result without its copies. Any other case, compressed
// content the expander does not take as whole, and any failure to write or
// rename there, is left to the full sequence, which reports it as it
// always has.
Direct TryDirect(ComponentRun& run, const CopyAttributes& a, const ExtractedFile& f,
                 const std::string& dir) {
  if (a.shared || a.windir || a.winsys || a.v16only || !IsNewPrivateFile(run.session, f))
    return Direct::NotTaken;
  // Consecutive new files alternate between the folder's two scratch names,
  // so the next one can be made ready while this one is written.
  bool& staging = run.session.State().stageAsStaging;
  std::string scratch = JoinPath(core::Ctx().DestDir.view(), staging ? kStagingName : kTempName);
  staging = !staging;
  plat::FileId staged = 0;
  switch (ExtractEntryStaged(plat::files(), run.data, a, f.storedName, scratch, staged, &run.dataPosition)) {
    case EntryResult::Compressed:
    case EntryResult::NotWritten:
      return Direct::NotTaken;
    case EntryResult::Corrupted:
      Corrupted();
      return Direct::Abandon;
    case EntryResult::Extracted:
      break;
  }
  if (!LogCopy(f, dir)) {
    plat::files().discardStaged(staged, scratch);
    FileNotInstalled();
    return Direct::Abandon;
  }
  int placed = InstallNewFile(run.session, f, staged, scratch);
  if (placed >= 0) return placed ? Direct::Done : Direct::Abandon;
  plat::files().removeFile(scratch, plat::ReadOnlyFile::Leave);
  return Direct::NotTakenLogged;
}

Step DoCopy(ComponentRun& run) {
  ++run.copies;
  if (RefreshDue(run)) {
    // Brought up to date, not painted afresh: what changed or was uncovered.
    plat::ui().update(plat::ui().mainWindow());
    run.progress.Repaint();
  }
  const ScriptLine& l = run.line;
  CopyAttributes a = ScanCopyAttributes(l);
  std::string_view stored = l.field[1].view();
  std::string_view subdir = l.field[2].view();
  // A medium may only write below the destination: a name or directory that
  // leaves it is a corrupted source, refused before anything is written.
  if (!LinePathsAreSafe(l)) return Corrupted();
  // Without a log that takes every line, nothing more is installed: a file
  // the uninstaller cannot know of would stay for good.
  if (core::Ctx().UninstallLogPath.empty()) return FileNotInstalled();

  const core::SetupContext& c = core::Ctx();
  core::PathParts parts = core::SplitPath(UnTilde(stored));
  ExtractedFile f;
  f.restoredExt = RestoreExtension(parts.ext);
  f.installName = parts.name + f.restoredExt;
  std::string dir = a.windir   ? c.WindowsDir.str()
                    : a.winsys ? c.SystemDir.str()
                               : JoinPath(c.DestDir.view(), subdir);
  f.computedDir = JoinPath(dir, "");
  f.storedName = std::string(stored);
  f.targetName = a.hasTargetName ? a.targetName.str() : f.storedName;
  f.subdir = std::string(subdir);
  f.sourceDir = JoinPath(c.DestDir.view(), "");
  f.sourceName = kTempName;
  f.version = a.version;
  f.shared = a.shared;
  f.percent = a.percent;
  f.length = a.length;

  bool logged = false;
  switch (TryDirect(run, a, f, dir)) {
    case Direct::Done: return Step::Next;
    case Direct::Abandon: return Step::Abandon;
    case Direct::NotTakenLogged: logged = true; break;
    case Direct::NotTaken: break;
  }

  if (Extract(run, a, stored, TargetPath(f, dir)) == Step::Abandon) return Step::Abandon;
  if (a.v16only) return Step::Next;
  if (!a.shared && !logged && !LogCopy(f, dir)) return FileNotInstalled();
  return InstallExtractedFile(run.session, f) ? Step::Next : Step::Abandon;
}

struct Verb {
  const char* word;
  Step (*handler)(ComponentRun&);
};

const Verb kVerbs[] = {
    {"md", DoMd},
    {"regentry", DoRegEntry},
    {"regentrywithpath", DoRegEntryWithPath},
    {"simentry", DoSimEntry},
    {"emulentry", DoEmulEntry},
    {"endsimentry", DoEndEntry},
    {"endemulentry", DoEndEntry},
    {"copy", DoCopy},
};

Step Execute(ComponentRun& run) {
  for (const Verb& v : kVerbs)
    if (IsVerb(run.line, v.word)) return v.handler(run);
  return Step::Next;  // unknown verbs are for other versions of the setup
}

// ---- finding the component ----

bool OpenLayout(const ComponentFiles& files, ComponentRun& run) {
  run.script = plat::files().open(files.script, "rt");
  run.data = plat::files().open(files.data, "rb");
  if (run.script && run.data) return true;
  plat::files().close(run.script);
  plat::files().close(run.data);
  run.script = run.data = 0;
  return false;
}

// Opens the script and data file, asking for another location while they
// are missing. False when the user cancels.
bool Locate(ComponentRun& run, const std::string& name) {
  const core::SetupContext& setup = core::Ctx();
  core::PathParts source = core::SplitPath(setup.SourceDir.view());
  std::string location = source.drive + source.dir;
  std::string lang = LanguageDir(setup.Words, run.session.ComponentsInEnglish());
  for (;;) {
    for (int layout = 0; layout < kLayoutCount; ++layout)
      if (OpenLayout(LayoutFiles(location, lang, name, layout), run)) return true;
    std::string edited = location;
    if (!run.session.PromptForSetupPath(core::Str(core::Text::InsertDisk, {core::LowerAscii(name)}), edited))
      return false;
    if (edited.empty() || edited.back() != '\\') edited += '\\';
    core::PathParts parts = core::SplitPath(edited);
    location = parts.drive + parts.dir;
    if (parts.drive.size() == 2 && parts.drive[1] == ':') plat::sys().setCurrentDrive(parts.drive[0]);
  }
}

// The component's line, however its run ended: its name as the medium's
// scripts are named, lower case.
void LogComponent(std::string_view name, int result) {
  core::Log<core::Event::Component>(core::LowerAscii(name), result ? 1 : 0);
}

// The wait cursor only shows over the setup's own windows, and an
// unattended run has none. Loading the first cursor is also what makes the
// window system set up its display, classes and theme for the process
// (a few hundred server round trips under Wine), which such a run never uses.
void ShowBusy(const Session& session, bool busy) {
  if (!session.Options().silent) plat::ui().setWaitCursor(busy);
}

int Finish(ComponentRun& run, const std::string& name, int result) {
  // The temporary file is ours alone: it goes whichever way the script ends.
  plat::files().removeFile(TempPath(), plat::ReadOnlyFile::Leave);
  run.progress.Repaint();  // the last file's status stays on the screen
  ShowBusy(run.session, false);
  plat::files().close(run.script);
  plat::files().close(run.data);
  LogComponent(name, result);
  return result;
}

}  // namespace

int InstallComponent(Session& session, std::string name) {
  plat::ui().repaint(plat::ui().mainWindow());
  ComponentRun run{session, session.EnsureProgressWindow()};
  if (!Locate(run, name)) {
    session.CloseProgressWindow();
    LogComponent(name, 0);
    return 0;
  }

  ShowBusy(session, true);
  name = core::LowerAscii(name);
  run.progress.SetTitle(core::Str(core::Text::InstallingComponent, {name}));

  ScriptReader reader(plat::files(), run.script);
  while (reader.Next(run.line)) {
    if (run.line.count == 0) continue;
    if (Execute(run) == Step::Abandon) return Finish(run, name, 0);
  }
  return Finish(run, name, 1);
}

}  // namespace engine
