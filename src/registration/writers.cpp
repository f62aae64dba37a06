/*
 * Interprets the writers' program. RunWriter finds a writer's Writer row, tests it with
 * ConditionHolds, then walks the rows up to the next Writer row. It skips rows on the wrong side
 * of Absent and rows whose condition fails, and dispatches the rest through kHandlers by verb.
 * Handlers look up catalogue rows or kCalls entries by name, then stage, install or remove them,
 * or recurse through RunWriter for Member rows; all of them share one WriterRun. UnresolvedSteps
 * walks the same program without running it and reports every name that nothing resolves.
 */
#include "registration/writers.h"

#include <string>

#include "core/features.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/profile_io.h"
#include "core/registry_paths.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "platform/platform.h"
#include "registration/catalogue.h"
#include "registration/staging.h"
#include "registration/stale_entries.h"
#include "registration/writers_program.h"
#include "registration/xe8000_environment.h"

// The interpreter of the writers' program (writers_program.cpp) and the
// steps that are code rather than data (Call rows name them in kCalls).
namespace registration {

namespace {

// ---- conditions ------------------------------------------------------------------

bool TermHolds(core::FeatureWords words, std::string_view term) {
  bool negated = !term.empty() && term.front() == '!';
  if (negated) term.remove_prefix(1);
  // "@full" is tested by edition rather than by a feature bit; any other word goes to HasFeature,
  // and a nonzero answer counts as set.
  bool set = term == "@full" ? core::IsFullEdition(words) : core::HasFeature(words, term) != 0;
  // Exclusive or of set and negated: for "!RELEASE" with RELEASE unset, set is false and negated
  // is true, so the term holds.
  return set != negated;
}

bool AllHold(core::FeatureWords words, std::string_view terms) {
  for (std::size_t start = 0;;) {
    // Every "&"-joined term must hold, and the first failing one ends the test; once no "&" is
    // left, cut is npos and substr takes the rest.
    std::size_t cut = terms.find('&', start);
    if (!TermHolds(words, terms.substr(start, cut == std::string_view::npos ? cut : cut - start)))
      return false;
    if (cut == std::string_view::npos) return true;
    start = cut + 1;
  }
}

// ---- the interpreter -------------------------------------------------------------

// What one writer's run works with.
struct WriterRun {
  RegistrationContext& ctx;
  const Step& head;
  CellRoots roots;  // the cells' folders, from ctx.Setup()
};

void DoInstall(WriterRun& run, const Step& s) {
  run.ctx.Install(s.subject);  // only while the run goes on
}

// Catalogue rows are found by name; the program is checked to name only
// rows that exist (UnresolvedSteps), so a miss stages nothing.
void DoTool(WriterRun& run, const Step& s) {
  // ToolNick differs from Tool only in the flag StageTool gets, which stages the row with its
  // nickname.
  if (const ToolRow* t = FindTool(s.subject)) StageTool(*t, s.verb == Verb::ToolNick, run.roots);
}

void DoTarget(WriterRun& run, const Step& s) {
  const TargetRow* t = FindTarget(s.subject);
  if (!t) return;
  unsigned attributes = s.verb == Verb::TargetNick  ? kTargetWithNickName
                        : s.verb == Verb::TargetInclude ? kTargetIncOnly
                                                    : kTargetAttributes;
  StageTarget(*t, attributes, run.roots);
}

const EntryKind& KindOf(Verb v) {
  switch (v) {
    case Verb::Simulator: return kSimulators;
    case Verb::Emulator: return kEmulators;
    case Verb::UserTool: return kUserTools;
    // Only Simulator, Emulator, UserTool and DosTool reach this switch, from DoEntry and
    // UnresolvedSteps, so the default serves DosTool alone.
    default: return kDosTools;
  }
}

void DoEntry(WriterRun& run, const Step& s) {
  const EntryKind& kind = KindOf(s.verb);
  if (const EntryRow* row = FindEntry(kind, s.subject)) StageEntry(kind, *row, run.roots);
}

void DoManual(WriterRun&, const Step& s) {
  if (const DocRow* d = FindDoc(kManuals, s.subject)) StagePdf(*d);
}

void DoHelp(WriterRun&, const Step& s) {
  if (const DocRow* d = FindDoc(kHelpFiles, s.subject)) StageHelp(*d);
}

void DoMember(WriterRun& run, const Step& s) {
  // Recurses with the same context, and the member applies its own test, Absent part and stops
  // flag; the false result for an unknown name is dropped here.
  RunWriter(run.ctx, s.subject);
}

void DoRemove(WriterRun& run, const Step& s) {
  // The key is kLumoKey, a backslash and the subject, with the entry beneath it; the feature words
  // go along so RemoveStaleEntry can tell the edition.
  RemoveStaleEntry(run.ctx.Setup().Words, std::string(core::kLumoKey) + "\\" + s.subject, s.entry);
}

// ---- the steps of their own --------------------------------------------------------

void StageST6DerivativeSections(WriterRun& run) { StageST6Derivatives(run.roots); }

void StageCoreSections(WriterRun& run) {
  const std::string dest = run.ctx.Setup().DestDir.str();
  // The uninstall command is the uninstaller in the destination folder, followed by the quoted
  // path of its log in the same folder.
  core::WriteLumoProfile("Path", "Uninstall",
                          dest + "\\" + core::kUninstallerFileName + " \"" + dest + "\\" +
                              core::kUninstallLogName + "\"");
  core::WriteLumoProfile("Last Project", "Project", "NUL");
  const char* dirs[][2] = {{"PavoBin", "\\Bin"},
                           {"PavoInc", "\\Inc"},
                           {"PavoLib", "\\Lib"},
                           {"PavoCCLib", "\\Lib\\CCLib"},
                           {"PavoHelp", "\\Help"}};
  // Each default directory is the destination plus a fixed suffix, e.g. destination C:\Lumo gives
  // PavoLib C:\Lumo\Lib.
  for (const auto& d : dirs) core::WriteLumoProfile(d[0], "Default Directories", dest + d[1]);
  plat::ui().repaint(run.ctx.MainWindow());
  plat::ui().setFocus(run.ctx.MainWindow());
}

void PrepareXE8000(WriterRun&) { PrepareXE8000Environment(); }

// The ST6 emulator needs a kernel driver on Windows NT; its installer is on
// the medium and is left to run on its own.
void OfferParallelDriver(WriterRun& run) {
  if (!run.ctx.Setup().IsNT) return;
  if (core::Ask(core::Box::ParallelDriver) != plat::kIdYes) return;
  core::PathParts source = core::SplitPath(run.ctx.Setup().SourceDir.view());
  plat::sys().startProgram(source.drive + source.dir + "STMDRV\\Setup.exe");
}

void ShowNotImplemented(WriterRun&) { core::AskWithText(core::Box::NotImplemented, "No yet implemented"); }

void InstallPatchComponent(WriterRun& run) { run.ctx.Install(run.ctx.Setup().PatchDisk.view()); }

struct CallRow {
  const char* name;
  void (*handler)(WriterRun&);
};
// Call rows name a handler by these strings, compared by content. A Call row that names none of
// them is skipped at run time and reported by UnresolvedSteps.
constexpr CallRow kCalls[] = {
    {"ST6Derivatives", StageST6DerivativeSections},
    {"CoreSections", StageCoreSections},
    {"XE8000Environment", PrepareXE8000},
    {"ST6ParallelDriver", OfferParallelDriver},
    {"NotImplemented", ShowNotImplemented},
    {"PatchComponent", InstallPatchComponent},
};

const CallRow* FindCall(std::string_view name) {
  for (const CallRow& c : kCalls)
    if (name == c.name) return &c;
  return nullptr;
}

void DoCall(WriterRun& run, const Step& s) {
  if (const CallRow* c = FindCall(s.subject)) c->handler(run);
}

void DoNothing(WriterRun&, const Step&) {}

// One handler per verb, in the order of Verb.
using Handler = void (*)(WriterRun&, const Step&);
// Indexed by the Verb value, so the entries must follow Verb's order; the static_assert checks
// only the count. Writer and Absent rows are consumed by RunWriter's loop before dispatch.
constexpr Handler kHandlers[] = {
    DoNothing,  // Writer: never dispatched
    DoNothing,  // Absent: never dispatched
    DoInstall, DoTool,  DoTool,  DoTarget, DoTarget, DoTarget, DoEntry, DoEntry,
    DoEntry,   DoEntry, DoManual, DoHelp,   DoMember, DoRemove, DoCall,
};
static_assert(std::size(kHandlers) == static_cast<std::size_t>(Verb::Count));

// The first Writer row of the name wins; program.size() means not found.
std::size_t FindWriter(std::string_view name) {
  const std::span<const Step> program = Program();
  for (std::size_t i = 0; i < program.size(); ++i)
    if (program[i].verb == Verb::Writer && name == program[i].subject) return i;
  return program.size();
}

}  // namespace

bool ConditionHolds(core::FeatureWords words, const char* condition) {
  // Alternatives are tried left to right and the first that holds wins: "CC51|LK51" with only LK51
  // set fails on CC51, then holds on LK51.
  if (!condition || !*condition) return true;
  std::string_view text(condition);
  for (std::size_t start = 0;;) {
    std::size_t cut = text.find('|', start);
    if (AllHold(words, text.substr(start, cut == std::string_view::npos ? cut : cut - start))) return true;
    if (cut == std::string_view::npos) return false;
    start = cut + 1;
  }
}

std::vector<std::string> UnknownConditionWords(std::string_view condition) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Splits on both separators, since only the words matter; "<=" lets the term after the last
  // separator be read, so "!RELEASE&OS51" yields RELEASE and OS51.
  while (start <= condition.size()) {
    std::size_t cut = condition.find_first_of("|&", start);
    if (cut == std::string_view::npos) cut = condition.size();
    std::string_view term = condition.substr(start, cut - start);
    if (!term.empty() && term.front() == '!') term.remove_prefix(1);
    if (term != "@full" && !core::IsKnownKeyword(term)) out.emplace_back(term);
    start = cut + 1;
  }
  return out;
}

bool RunWriter(RegistrationContext& ctx, std::string_view name) {
  const std::span<const Step> program = Program();
  std::size_t at = FindWriter(name);
  if (at == program.size()) return false;
  const Step& head = program[at];
  const core::SetupContext& setup = ctx.Setup();
  bool present = ConditionHolds(setup.Words, head.condition);
  if (present) core::Log<core::Event::Writer>(head.subject);
  WriterRun run{ctx, head, {setup.DestDir.view(), setup.WindowsDir.view()}};
  bool absentPart = false;
  bool membersRun = false;
  for (std::size_t i = at + 1; i < program.size() && program[i].verb != Verb::Writer; ++i) {
    const Step& s = program[i];
    if (s.verb == Verb::Absent) {
      absentPart = true;
      continue;
    }
    // Skips the wrong side of Absent: while the test holds, the rows after Absent are skipped, and
    // while it fails, the rows before it. A failing writer with no Absent row runs nothing.
    if (absentPart == present || !ConditionHolds(setup.Words, s.condition)) continue;
    // The stop rule of every verb (writers_program.h): a stopping writer
    // goes no further once the run has failed, except that once its members
    // have begun, the later members answer for themselves.
    bool memberAfterMember = s.verb == Verb::Member && membersRun;
    // The flag is checked only before a row that would run, so a failed Install shows at the next
    // such row. A break still returns true, since the result says only whether the writer exists.
    if (head.stops && !ctx.ContinueFlag && !memberAfterMember) break;
    // Set before dispatch, so from the second member on, memberAfterMember lets a member run after
    // the flag has cleared.
    if (s.verb == Verb::Member) membersRun = true;
    kHandlers[static_cast<std::size_t>(s.verb)](run, s);
  }
  return true;
}

std::span<const char* const> RunOrder() { return ProgramRunOrder(); }

std::vector<std::string> UnresolvedSteps() {
  std::vector<std::string> out;
  const char* writer = "";
  for (const Step& s : Program()) {
    bool found = true;
    switch (s.verb) {
      case Verb::Writer: writer = s.subject; break;
      case Verb::Tool:
      case Verb::ToolNick: found = FindTool(s.subject) != nullptr; break;
      case Verb::Target:
      case Verb::TargetNick:
      case Verb::TargetInclude: found = FindTarget(s.subject) != nullptr; break;
      case Verb::Simulator:
      case Verb::Emulator:
      case Verb::UserTool:
      case Verb::DosTool: found = FindEntry(KindOf(s.verb), s.subject) != nullptr; break;
      case Verb::Manual: found = FindDoc(kManuals, s.subject) != nullptr; break;
      case Verb::Help: found = FindDoc(kHelpFiles, s.subject) != nullptr; break;
      case Verb::Member: found = FindWriter(s.subject) != Program().size(); break;
      case Verb::Call: found = FindCall(s.subject) != nullptr; break;
      // Writer, Absent, Install and Remove rows have nothing to look up and count as found, though
      // their conditions are still checked below.
      default: break;
    }
    if (!found) out.push_back(std::string(writer) + ": " + s.subject);
    if (s.condition)
      for (const std::string& word : UnknownConditionWords(s.condition))
        out.push_back(std::string(writer) + ": condition word " + word);
  }
  for (const char* name : ProgramRunOrder())
    if (FindWriter(name) == Program().size()) out.push_back(std::string("run order: ") + name);
  return out;
}

}  // namespace registration
