/*
 * Checks an installation against the medium it came from, file by file, driven by the uninstall
 * log. First every copy line of every component script on the medium is mapped to the path the
 * engine would log for it. Then each "copy" line of the log is looked up in that map, and the
 * installed file is compared with its source entry's bytes, expanding compressed entries through
 * the setup's expander. Results are counted into VerifyCounts and each file is logged with its
 * verdict; components with missing or changed files are collected as damaged.
 */
#include "engine/verification.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/log_events.h"
#include "core/path_rules.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"
#include "engine/component_layout.h"
#include "engine/engine_text.h"
#include "engine/entry_extraction.h"
#include "engine/install_names.h"
#include "engine/script_line.h"
#include "platform/platform.h"

namespace engine {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Where a logged file came from on the medium.
struct Source {
  std::string component;
  std::string data;  // the component's data file
  std::string storedName;
  long offset = -1;
  long length = 0;
  bool alias = false;  // the name a renamed entry has only until its rename
};

// Closes the file when it leaves scope, so every early return in Compare releases both files.
struct OpenFile {
  plat::FileId id = 0;
  explicit OpenFile(const std::string& path) : id(plat::files().open(path, "rb")) {}
  ~OpenFile() { plat::files().close(id); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

// Map keys are upper-cased so paths from the log and from the scripts match case-insensitively.
std::string Key(std::string_view path) { return core::UpperAnsi(path); }

struct MediumComponent {
  std::string name;
  ComponentFiles files;
};

// Every component pair in the language folder, in either layout.
std::vector<MediumComponent> ComponentsOnMedium(const std::string& lang) {
  std::vector<MediumComponent> out;
  const std::string folder = core::Ctx().SourceDir.str() + lang;
  std::vector<std::string> names;
  plat::files().listDirectory(folder.empty() ? "." : folder, names);
  for (const std::string& entry : names) {
    core::PathParts p = core::SplitPath(entry);
    // A ".INS" file marks a component in layout 0. An entry without an extension counts as a
    // layout-1 component only when its script exists there.
    if (core::EqualsNoCase(p.ext, ".INS")) {
      out.push_back({p.name, LayoutFiles(core::Ctx().SourceDir.view(), lang, p.name, 0)});
    } else if (p.ext.empty() && entry != "." && entry != "..") {
      ComponentFiles f = LayoutFiles(core::Ctx().SourceDir.view(), lang, entry, 1);
      if (plat::files().exists(f.script)) out.push_back({entry, f});
    }
  }
  return out;
}

// The path each copy line of the scripts installs to, as the engine logs it.
void MapScript(const MediumComponent& component, std::map<std::string, Source>& sources) {
  const ComponentFiles& files = component.files;
  plat::FileId script = plat::files().open(files.script, "rt");
  if (!script) return;
  const core::SetupContext& c = core::Ctx();
  ScriptReader reader(plat::files(), script);
  ScriptLine l;
  while (reader.Next(l)) {
    // Lines whose paths would leave their base are left out of the map.
    if (!IsVerb(l, "copy") || !LinePathsAreSafe(l)) continue;
    CopyAttributes a = ScanCopyAttributes(l);
    if (a.v16only || a.shared || a.offset < 0) continue;  // never logged, or never installed
    std::string stored = l.field[1].str();
    core::PathParts parts = core::SplitPath(UnTilde(stored));
    std::string ext = RestoreExtension(parts.ext);
    std::string dir = a.windir   ? c.WindowsDir.str()
                      : a.winsys ? c.SystemDir.str()
                                 : JoinPath(c.DestDir.view(), l.field[2].view());
    // The target name keeps the restored extension of the stored name even with an N"..." name:
    // stored "FOO.DL_" with N"Bar.dll" gives "Bar" + ".DLL".
    std::string target = core::SplitPath(a.hasTargetName ? a.targetName.view() : std::string_view(stored)).name + ext;
    Source s{component.name, files.data, stored, a.offset, a.length, false};
    // A later line for the same file wins, as it would have been installed last.
    sources[Key(JoinPath(dir, target))] = s;
    // The pre-rename name (untilded stored name, extension restored) is also recorded and marked
    // alias. emplace leaves an entry already there in place, so a real target for that path wins.
    std::string install = parts.name + ext;
    if (!core::EqualsNoCase(install, target)) {
      s.alias = true;
      sources.emplace(Key(JoinPath(dir, install)), s);
    }
  }
  plat::files().close(script);
}

// The installed file's bytes against the entry's content, expanded first
// when the entry is stored compressed. A compressed entry the setup's
// expander does not take as whole was left to the platform's expansion,
// whose result cannot be known here: it counts as unchecked.
enum class Compared { Same, Different, CompressedUnchecked, Unreadable };

// Compares what the expander hands on with the installed file, piece by piece.
class ComparingSink final : public core::ExpandedSink {
 public:
  explicit ComparingSink(plat::FileId file) : file_(file), buf_(kChunk) {}
  bool Write(const char* data, std::size_t n) override {
    while (n > 0) {
      std::size_t take = n < kChunk ? n : kChunk;
      // Each piece of expanded output must match the next bytes of the installed file exactly; a
      // short read means the installed file ended early.
      if (plat::files().read(file_, buf_.data(), take) != take || std::memcmp(buf_.data(), data, take) != 0)
        return false;
      data += take;
      n -= take;
    }
    return true;
  }

 private:
  plat::FileId file_;
  std::vector<char> buf_;
};

// True when no byte follows, meaning the installed file is no longer than the content compared.
bool AtEnd(plat::FileId file) {
  char extra;
  return plat::files().read(file, &extra, 1) == 0;
}

Compared Compare(const Source& s, const std::string& installed) {
  OpenFile data(s.data), file(installed);
  if (!data.id || !file.id) return Compared::Unreadable;
  // The stored-name header, as the extraction reads it.
  std::string header(s.storedName.size() + 1, '\0');
  if (!plat::files().seek(data.id, s.offset) ||
      plat::files().read(data.id, header.data(), header.size()) != header.size() || header.back() != '\0' ||
      !core::EqualsNoCase(header.substr(0, s.storedName.size()), s.storedName))
    return Compared::Unreadable;
  std::vector<char> a(kChunk), b(kChunk);
  long left = s.length;
  ComparingSink sink(file.id);
  core::CompressedExpander expander(sink);
  bool compressed = false;
  // The first chunk decides, by its content rather than its name, whether the whole entry is
  // treated as compressed.
  for (bool first = true; left > 0; first = false) {
    std::size_t n = static_cast<std::size_t>(left < static_cast<long>(kChunk) ? left : static_cast<long>(kChunk));
    if (plat::files().read(data.id, a.data(), n) != n) return Compared::Unreadable;
    left -= static_cast<long>(n);
    if (first) compressed = IsCompressedContent(a.data(), n);
    if (compressed) {
      core::CompressedExpander::Status st = expander.Feed(a.data(), n);
      if (st == core::CompressedExpander::Status::Failed) return Compared::Different;
      if (st == core::CompressedExpander::Status::Corrupt) return Compared::CompressedUnchecked;
      continue;
    }
    if (plat::files().read(file.id, b.data(), n) != n || std::memcmp(a.data(), b.data(), n) != 0)
      return Compared::Different;
  }
  if (compressed) {
    switch (expander.Finish()) {
      case core::CompressedExpander::Status::Expanded: break;
      case core::CompressedExpander::Status::Failed: return Compared::Different;
      default: return Compared::CompressedUnchecked;
    }
  }
  // Plain and expanded comparisons both end here: the installed file must end exactly where the
  // entry's content does, so trailing bytes count as a change.
  return AtEnd(file.id) ? Compared::Same : Compared::Different;
}

}  // namespace

bool VerifyInstallation(bool useEnglish, VerifyCounts& counts) {
  const core::SetupContext& c = core::Ctx();
  counts = VerifyCounts{};
  // The log is found by its fixed name in DestDir, independent of UninstallLogPath.
  std::string logPath = c.DestDir.str() + "\\" + core::kUninstallLogName;
  plat::FileId log = plat::files().open(logPath, "rt");
  if (!log) {
    core::Log<core::Event::VerifyNoLog>(logPath);
    return false;
  }
  std::map<std::string, Source> sources;
  // The map is built once, before the log is read, from the language folder that the feature words
  // and useEnglish pick.
  for (const MediumComponent& m : ComponentsOnMedium(LanguageDir(c.Words, useEnglish))) MapScript(m, sources);

  std::set<std::string> seen;
  char buf[1024];
  while (plat::files().readLine(log, buf, sizeof buf)) {
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Only "copy " lines name installed files; other verbs, the header comment and blank lines are
    // skipped.
    if (line.rfind("copy ", 0) != 0) continue;
    std::string path = line.substr(5);
    if (!seen.insert(Key(path)).second) continue;  // a service pack names it again
    auto s = sources.find(Key(path));
    bool there = plat::files().exists(path);
    // A logged path that no script maps to is counted as extra only when it exists; if it is gone,
    // it is not reported.
    if (s == sources.end()) {
      // The release documents, the manifest: the setup's own files.
      if (there) {
        ++counts.extra;
        core::Log<core::Event::VerifyFile>("extra", path);
      }
      continue;
    }
    // A path known only as a renamed entry's pre-rename name is not judged, since the installed
    // file lives under its target name.
    if (s->second.alias) continue;
    if (!there) {
      counts.damaged.insert(s->second.component);
      ++counts.missing;
      core::Log<core::Event::VerifyFile>("missing", path);
      continue;
    }
    switch (Compare(s->second, path)) {
      case Compared::Same:
        ++counts.ok;
        core::Log<core::Event::VerifyFile>("ok", path);
        break;
      case Compared::CompressedUnchecked:
        ++counts.unchecked;
        core::Log<core::Event::VerifyFile>("unchecked", path);
        break;
      case Compared::Different:
      // An entry that cannot be read, or whose header does not match, counts as changed, like a
      // real difference.
      case Compared::Unreadable:
        counts.damaged.insert(s->second.component);
        ++counts.changed;
        core::Log<core::Event::VerifyFile>("changed", path);
        break;
    }
  }
  plat::files().close(log);
  core::Log<core::Event::VerifyCounts>(counts.ok, counts.missing, counts.changed, counts.extra,
                                       counts.unchecked);
  // True means the log was read, whatever the counts say; false only when the log could not be
  // opened.
  return true;
}

}  // namespace engine
