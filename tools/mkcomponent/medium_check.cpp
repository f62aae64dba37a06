/*
 * Checks a finished medium folder the way the setup would read it, and collects errors and
 * warnings with file, line and reason. Checker::Run makes a scratch directory. LoadConfiguration
 * then puts a MediumMachine in place, with the fake machine plus the host folder as the medium,
 * loads the setup configuration, checks INI values and version files, and picks the languages a
 * run can install. CheckComponents runs the installation phase once per language against an empty
 * fake medium to learn which components get asked for. It then reads each script found on the
 * medium with the engine's reader, extracts every copy entry with the engine's own code, and
 * finally checks the release documents and CSV databases. Each phase replaces the global platform
 * and setup context, and PlatformRestore puts the platform back when the phase ends.
 */
#include "medium_check.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "core/compressed_file.h"
#include "core/features.h"
#include "core/path_rules.h"
#include "core/registry_paths.h"
#include "core/run.h"
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "engine/component_layout.h"
#include "engine/entry_extraction.h"
#include "engine/finishing_files.h"
#include "engine/install_names.h"
#include "engine/media_check.h"
#include "engine/script_line.h"
#include "engine/session.h"
#include "environment/csv_reader.h"
#include "medium_files.h"
#include "platform/fake/fake_platform.h"
#include "registration/registration.h"
#include "setup/configuration.h"
#include "support/fake_machine.h"
#include "uninstall/removal_paths.h"

namespace mkcomponent {

namespace {

// Whether an extracted entry is either not compressed or expands as a
// whole file of the compressed format (the setup's own expander decides).
bool ExpandsWhole(const std::string& extracted) {
  // An entry that cannot be reopened is not judged here and counts as expanding.
  std::FILE* f = std::fopen(extracted.c_str(), "rb");
  if (!f) return true;
  // The expanded bytes are thrown away; all that matters is whether the expander reaches Expanded.
  struct Discard final : core::ExpandedSink {
    bool Write(const char*, std::size_t) override { return true; }
  } sink;
  core::CompressedExpander expander(sink);
  char buf[64 * 1024];
  bool first = true, compressed = false;
  core::CompressedExpander::Status st = core::CompressedExpander::Status::Going;
  // Reading stops as soon as the expander leaves Going, or at end of file. Only the first chunk
  // decides whether the entry is compressed at all.
  for (std::size_t got; st == core::CompressedExpander::Status::Going && (got = std::fread(buf, 1, sizeof buf, f)) > 0;) {
    if (first) compressed = engine::IsCompressedContent(buf, got);
    first = false;
    if (!compressed) break;
    st = expander.Feed(buf, got);
  }
  std::fclose(f);
  if (!compressed) return true;
  // A compressed entry passes only if every Feed left the expander Going and Finish then reports a
  // complete expansion.
  return st == core::CompressedExpander::Status::Going && expander.Finish() == core::CompressedExpander::Status::Expanded;
}

using Severity = Finding::Severity;

// A value keeps at most 19 characters plus its terminating zero, as the setup holds it.
constexpr std::size_t kMediumValueSize = 20;  // the setup reads medium values into 20 bytes
// Version values likewise keep at most 259 characters.
constexpr std::size_t kVersionValueSize = 260;
// The destination that every simulated installation uses; LoadConfiguration also registers it as
// the IDE's default directory.
constexpr char kDestDir[] = "C:\\LUMO";

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Splits on spaces, tabs, CR and LF and drops empty runs, so "  copy  A.DL_ BIN" gives three
// words.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t\r\n", at);
    out.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end;
  }
  return out;
}

// The lines of a host file as a text-mode reader splits them (CR before LF
// dropped, Ctrl-Z ends the file).
std::vector<std::string> HostLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string all = s.str();
  // Everything from the first Ctrl-Z on is dropped before splitting, because the text-mode reader
  // stops there.
  std::size_t eof = all.find('\x1A');
  if (eof != std::string::npos) all.resize(eof);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = all.find('\n', at);
    std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Only a single CR right before the LF is removed. No empty entry follows a final LF, because
    // the loop ends when at reaches the size, so entry n-1 is the reader's line n.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

long HostSize(const std::string& path) {
  struct stat st;
  // Returns -1 when stat fails, so any non-negative offset later compares as lying past the end.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::vector<std::string> HostDirectory(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
  }
  return names;
}

// The platform that was installed before the check, put back after it.
struct PlatformRestore {
  // Saves the platform that is current at construction; the destructor reinstalls it, so a
  // platform put in place later in the scope does not outlive it.
  plat::Platform saved = plat::current();
  ~PlatformRestore() { plat::install(saved); }
};

// The setup as it runs on a PC: the fake machine for everything but the
// medium, which is the host folder.
struct MediumMachine {
  // Declared first, so it saves the platform before the constructor body installs this one, and it
  // is destroyed last.
  PlatformRestore restore;
  fake::FakePlatform fake;
  MediumFiles files;
  // Reads INI values through files, so it must follow files in the declaration order that sets
  // initialisation order.
  MediumProfile profile{files};

  // The body starts from whatever platform is current and replaces only its files and profile with
  // the host-folder ones.
  explicit MediumMachine(const std::string& root) : files(root) {
    plat::Platform p = plat::current();
    p.files = &files;
    p.profile = &profile;
    plat::install(p);
  }
};

// The engine's view of a setup whose language is fixed; it never prompts
// (the media check does not).
class CheckSession final : public engine::Session {
 public:
  explicit CheckSession(bool english) : english_(english) {}
  bool ComponentsInEnglish() const override { return english_; }
  // Declines every prompt, so the check never receives another location for a component.
  bool PromptForSetupPath(const std::string&, std::string&) override { return false; }

 private:
  bool english_;
};

// A session over an empty fake medium that gives every component the
// writers ask for (an empty script) and notes its name.
class ProvidingSession final : public engine::Session {
 public:
  ProvidingSession(fake::FakeFiles& files, core::FeatureWords words, bool english)
      : files_(files), words_(words), english_(english) {}
  bool ComponentsInEnglish() const override { return english_; }
  bool PromptForSetupPath(const std::string& message, std::string& location) override {
    // The disk prompt's text is the component's name alone here.
    asked.push_back(message);
    // Stops answering after 2000 prompts, so writers that keep asking end instead of running on.
    if (asked.size() > 2000) return false;
    // Puts an empty script and data file where layout 0 places this component, so the writer finds
    // it and goes on; the name stays in asked for the caller.
    engine::ComponentFiles f = engine::LayoutFiles(location, engine::LanguageDir(words_, english_), message, 0);
    files_.put(f.script, "");
    files_.put(f.data, "");
    return true;
  }
  std::vector<std::string> asked;

 private:
  fake::FakeFiles& files_;
  core::FeatureWords words_;
  bool english_;
};

class Checker {
 public:
  explicit Checker(std::string root) : root_(std::move(root)) {}
  CheckResult Run();

 private:
  void Add(Severity s, const std::string& file, int line, const std::string& what) {
    out_.findings.push_back({s, file, line, what});
  }

  void LoadConfiguration();
  void CheckMediumValues(MediumMachine& m);
  void CheckVersionFiles(MediumMachine& m);
  std::vector<std::string> ComponentsAskedFor(bool english, bool& parallelDriver);
  void CheckComponents();
  void CheckScript(MediumFiles& files, const std::string& script, const std::string& data,
                   const std::string& shownScript);
  void CheckDocuments(MediumFiles& files);
  void CheckCsv(MediumFiles& files, const char* name, int familyColumn, const std::set<std::string>& families,
                int requiredColumn, int lastColumn);

  std::string root_;
  CheckResult out_;
  core::SetupContext loaded_;  // the configuration as the setup loaded it
  // Filled by LoadConfiguration, one entry per language to check, and read by CheckComponents.
  std::vector<bool> languages_;  // component languages a run can install: true English
  // Temporary file that each copy entry is extracted into; Run sets it inside the scratch
  // directory.
  std::string scratch_;
};

// ---- configuration ----

void Checker::LoadConfiguration() {
  // The machine lives only for this call: its PlatformRestore puts the previous platform back on
  // return.
  MediumMachine m(root_);
  core::Run run;
  testsupport::PrepareMachine(m.fake);
  // A PC with the IDE installed, so that add-ons and patches load every
  // value as they would where they are meant to run.
  m.fake.registry.setString(std::string("HKLM\\") + core::kDefaultDirectoriesKey, "PavoInst", kDestDir);
  // The configuration is loaded through the global context and then copied into loaded_, so that
  // later phases can reset the context to exactly this state.
  core::SetupContext& c = core::Ctx();
  c.SourceDir = kMediumRoot;
  setup::LoadSetupConfiguration();
  loaded_ = c;
  core::FeatureWords words = loaded_.Words;
  // A RELEASE medium is checked in English only. Otherwise English is checked when its bit is set,
  // and the other language when FRENCH is set or ENGLISH is not, so a medium with neither bit gets
  // only the non-English language.
  if (core::HasFeature(words, "RELEASE")) {
    languages_.push_back(true);
  } else {
    // The media check follows the ENGLISH bit; the Type of Setup page may
    // choose the other language when both bits are set.
    if (core::HasFeature(words, "ENGLISH")) languages_.push_back(true);
    if (core::HasFeature(words, "FRENCH") || !core::HasFeature(words, "ENGLISH"))
      languages_.push_back(false);
  }
  CheckMediumValues(m);
  CheckVersionFiles(m);
}

// Each value as the setup reads it against what the file says.
void Checker::CheckMediumValues(MediumMachine& m) {
  // Returns the value's line, or 0 when the value is absent or "x". read receives the value cut to
  // 19 characters, so a 25-character CODE warns and keeps only its first 19.
  auto value = [&](const char* file, const char* key, std::string& read) {
    MediumProfile::Value raw = m.profile.Raw(std::string(kMediumRoot) + file, "INSTALL", key);
    if (!raw.line) return 0;
    read = raw.text.substr(0, kMediumValueSize - 1);
    if (raw.text.size() > kMediumValueSize - 1)
      Add(Severity::Warning, file, raw.line,
          std::string(key) + " is " + std::to_string(raw.text.size()) + " characters long: the setup reads only " +
              Quote(read));
    if (read == "x") {
      Add(Severity::Warning, file, raw.line, std::string(key) + "=x counts as absent: the setup keeps its default");
      return 0;
    }
    return raw.line;
  };

  for (const core::FeatureFile& f : core::kFeatureFiles) {
    if (!f.iniFile) continue;
    std::string read;
    int line = value(f.iniFile, "CODE", read);
    if (!line) continue;
    std::uint32_t word = 0;
    if (!core::ScanHex32(read, word)) {
      Add(Severity::Error, f.iniFile, line,
          "CODE " + Quote(read) + " has no hexadecimal number: " + f.name + " stays 0 and nothing of it installs");
      continue;
    }
    // What follows the number the setup scanned is ignored.
    std::string_view t = read;
    std::size_t at = t.find_first_not_of(" \t");
    if (at != std::string_view::npos && (t[at] == '+' || t[at] == '-')) ++at;
    if (t.substr(at).size() > 1 && t[at] == '0' && (t[at + 1] == 'x' || t[at + 1] == 'X')) at += 2;
    std::size_t end = t.find_first_not_of("0123456789abcdefABCDEF", at);
    if (end != std::string_view::npos && t.find_first_not_of(" \t", end) != std::string_view::npos)
      Add(Severity::Warning, f.iniFile, line,
          "CODE " + Quote(read) + " is read as " + core::Format("0x%08lX", static_cast<unsigned long>(word)) +
              ": the setup ignores " + Quote(t.substr(end)));
    // Gathers the bits that this feature word's keywords name; a keyword with kAnyBit marks the
    // word as accepting any value.
    std::uint32_t known = 0;
    bool any = false;
    for (std::size_t k = 0; k < core::kFeatureKeywordCount; ++k) {
      const core::FeatureKeyword& kw = core::kFeatureKeywords[k];
      if (kw.word != f.word) continue;
      if (kw.bit == core::kAnyBit) any = true;
      else known |= 1u << kw.bit;
    }
    // Bits outside the known set are reported, unless the word has an any-bit keyword and no known
    // bit is set. For example, with known 0x3 and word 0x5, stray 0x4 is reported.
    if (std::uint32_t stray = word & ~known; stray && !(any && (word & known) == 0))
      Add(Severity::Warning, f.iniFile, line,
          core::Format("CODE bits 0x%08lX name no keyword: the setup installs nothing for them",
                       static_cast<unsigned long>(stray)));
  }

  std::string read;
  if (int line = value("INSTADON.INI", "ADDON", read)) {
    float v = 0;
    if (!core::ScanFloat(read, v))
      Add(Severity::Warning, "INSTADON.INI", line,
          "ADDON " + Quote(read) + " is no number: the setup takes 0.0 and never compares it with the IDE's version");
  }
  if (int line = value("PATCH.INI", "PATCH", read)) {
    std::uint32_t v = 0;
    if (!core::ScanHex32(read, v) || v == 0)
      Add(Severity::Error, "PATCH.INI", line,
          "PATCH " + Quote(read) + " reads as 0: the setup does not treat the medium as a patch");
  }
  // These keys go through value only for its length and "x" warnings; their contents are not
  // checked further.
  for (const char* key : {"BN", "DISK", "Desc", "Dir"}) value("PATCH.INI", key, read);

  // The medium is refused only when no feature word is nonzero and the patch mask is 0 too.
  bool anyWord = loaded_.PatchMask != 0;
  for (std::uint32_t w : loaded_.Words) anyWord = anyWord || w != 0;
  if (!anyWord)
    Add(Severity::Error, "INSTLUMO.INI", 0,
        "no feature word and no patch: the media check refuses the medium (1104)");
}

// The version files: each section where the manifest looks for it.
void Checker::CheckVersionFiles(MediumMachine& m) {
  std::vector<std::string> names = engine::VersionedNames();
  for (const std::string& entry : HostDirectory(root_)) {
    std::string upper = core::UpperAscii(entry);
    // Only root files named BUILD*.INI are examined; nine characters is the length of BUILD.INI
    // itself.
    if (upper.size() < 9 || upper.rfind("BUILD", 0) != 0 || upper.substr(upper.size() - 4) != ".INI") continue;
    const MediumProfile::Ini& ini = m.profile.Load(std::string(kMediumRoot) + entry);
    for (const auto& [folded, section] : ini) {
      // These BUILD.INI sections are not version sections, so they are skipped.
      if (upper == "BUILD.INI" && (folded == "BUILDNUMBER" || folded == "MISCELLANEOUS" || folded == "USER"))
        continue;
      std::string known;
      // Section names are compared without regard to case; the last match wins, and known keeps
      // the spelling from the versioned-name list.
      for (const std::string& n : names)
        if (core::EqualsNoCase(n, section.name)) known = n;
      if (known.empty()) {
        Add(Severity::Warning, upper, section.line,
            "section " + Quote(section.name) + " names no tool, utility or product: the setup never reads it");
        continue;
      }
      std::string wanted = engine::VersionFileFor(known);
      if (!core::EqualsNoCase(wanted, upper)) {
        Add(Severity::Warning, upper, section.line,
            "the setup reads the version of " + known + " from " + wanted + ", not from this file");
        continue;
      }
      auto v = section.keys.find("VERSION");
      if (v == section.keys.end())
        Add(Severity::Warning, upper, section.line, "section " + Quote(section.name) + " has no VERSION");
      else if (v->second.text.size() > kVersionValueSize - 1)
        Add(Severity::Warning, upper, v->second.line, "VERSION longer than 259 characters: the setup cuts it");
    }
  }
  // Runs with the configuration just loaded.
  if (core::IsFullEdition(loaded_.Words) && !m.profile.Raw(std::string(kMediumRoot) + "BUILD.INI", "BuildNumber", "BN").line)
    Add(Severity::Warning, "BUILD.INI", 0,
        "no BN in [BuildNumber]: the installation records no build number, and no service pack can match it");
}

// ---- components ----

// The components a run in this language asks for: those of the media check
// and those the writers (or the patch) install, found by running the
// installation phase against an empty fake medium that gives each.
std::vector<std::string> Checker::ComponentsAskedFor(bool english, bool& parallelDriver) {
  // Each call builds its own fake machine and its own context from loaded_, and the platform is
  // restored on return, so one language's run leaves no files behind for the next.
  PlatformRestore restore;
  fake::FakePlatform p;
  core::Run run;
  testsupport::PrepareMachine(p);
  core::Ctx() = loaded_;
  core::SetupContext& c = core::Ctx();
  c.SourceDir = kMediumRoot;
  c.DestDir = kDestDir;
  c.WindowsDir = p.system.windowsDir;
  c.SystemDir = p.system.systemDir;
  c.UninstallLogPath = std::string(kDestDir) + "\\uninst.ins";
  // Setting IsNT makes the writers reach the parallel driver question, so its installer start can
  // be seen through p.system.started.
  c.IsNT = true;  // the parallel driver's question is asked on Windows NT only
  // Both string entries become "%s", so a message formatted from either is just its argument;
  // ProvidingSession treats the prompt message as the component name.
  p.system.strings[1066] = p.system.strings[2066] = "%s";
  ProvidingSession session(p.files, loaded_.Words, english);

  std::vector<std::string> out;
  // A patch medium asks only for its patch disk component, and the writers are not run.
  if (c.PatchMask) {
    out.push_back(c.PatchDisk.str());
    return out;
  }
  out = engine::ComponentsToCheck(loaded_.Words);
  // Running the tool-chain registration makes every writer ask for its components through the
  // session, which records each name.
  registration::RegisterToolChains(session);
  for (const std::string& name : session.asked) out.push_back(name);
  // Something started on the fake system means the driver installer was run; the flag is ORed
  // across languages.
  parallelDriver = parallelDriver || !p.system.started.empty();
  return out;
}

void Checker::CheckComponents() {
  struct Wanted {
    bool english;
    std::string name;
  };
  std::vector<Wanted> wanted;
  bool parallelDriver = false;
  for (bool english : languages_) {
    std::set<std::string> seen;
    // Names are kept once per language regardless of case, so the same component may appear once
    // for each language.
    for (const std::string& name : ComponentsAskedFor(english, parallelDriver))
      if (seen.insert(core::UpperAscii(name)).second) wanted.push_back({english, name});
  }

  MediumMachine m(root_);
  core::Run run;
  testsupport::PrepareMachine(m.fake);
  core::Ctx() = loaded_;
  core::Ctx().SourceDir = kMediumRoot;
  std::set<std::string> checked;
  for (const Wanted& w : wanted) {
    std::string lang = engine::LanguageDir(loaded_.Words, w.english);
    CheckSession session(w.english);
    // A component missing from the medium is an error. The message tells a lone layout-0 script
    // apart from a component with neither file.
    if (!engine::ComponentPresent(session, w.name)) {
      engine::ComponentFiles first = engine::LayoutFiles("", lang, w.name, 0);
      bool scriptOnly = m.files.exists(kMediumRoot + first.script);
      Add(Severity::Error, first.script, 0,
          scriptOnly ? "the component " + w.name + " has no data file " + first.data +
                           ": the setup counts it as missing"
                     : "the component " + w.name +
                           " is missing (in either layout): the setup asks for it and cannot install it");
      continue;
    }
    // The first layout with both files present is the one checked. A script that several names or
    // languages reach is checked only once, keyed by its host path.
    for (int layout = 0; layout < engine::kLayoutCount; ++layout) {
      engine::ComponentFiles f = engine::LayoutFiles(kMediumRoot, lang, w.name, layout);
      if (!m.files.exists(f.script) || !m.files.exists(f.data)) continue;
      std::string host = m.files.Host(f.script);
      if (checked.insert(host).second) {
        ++out_.components;
        CheckScript(m.files, f.script, f.data, f.script.substr(std::strlen(kMediumRoot)));
      }
      break;
    }
  }
  // A script in a language folder that no run asks for is never installed:
  // a misspelt name, or a component the feature words forgot.
  for (bool english : languages_) {
    std::string lang = engine::LanguageDir(loaded_.Words, english);
    std::string dir = m.files.Host(kMediumRoot + lang);
    if (dir.empty()) continue;
    for (const std::string& entry : HostDirectory(dir)) {
      core::PathParts parts = core::SplitPath(entry);
      // An entry without an extension, other than "." and "..", counts as a component folder only
      // if the layout-1 script exists for that name.
      bool folder = parts.ext.empty() && entry != "." && entry != "..";
      if (!core::EqualsNoCase(parts.ext, ".INS") &&
          !(folder && !m.files.Host(kMediumRoot + engine::LayoutFiles("", lang, entry, 1).script).empty()))
        continue;
      bool asked = false;
      for (const Wanted& w : wanted)
        asked = asked || (w.english == english && core::EqualsNoCase(w.name, folder ? entry : parts.name));
      if (asked) continue;
      Add(Severity::Warning, lang + entry, 0,
          "no run of this medium asks for this component: the setup never installs it");
    }
  }
  // Both driver files must be present whenever any run started the driver installer.
  if (parallelDriver)
    for (const char* driverFile : {"STMDRV\\Setup.exe", "STMDRV\\parstm.sys"})
      if (!m.files.exists(kMediumRoot + std::string(driverFile)))
        Add(Severity::Error, driverFile, 0,
            "missing: the ST6 emulator's question starts the driver installer from here on Windows NT");
  CheckDocuments(m.files);
}

// One script as the engine reads it, each copy entry extracted from the data
// file as the engine extracts it.
void Checker::CheckScript(MediumFiles& files, const std::string& script, const std::string& data,
                          const std::string& shown) {
  // The raw lines give the exact text, length and field widths that the reader's cut fields no
  // longer show; both number lines from 1.
  std::vector<std::string> raw = HostLines(files.Host(script));
  long dataSize = HostSize(files.Host(data));
  plat::FileId s = files.open(script, "rt");
  plat::FileId d = files.open(data, "rb");
  if (!s || !d) {
    files.close(s);
    files.close(d);
    Add(Severity::Error, shown, 0, "cannot be read");
    return;
  }
  engine::ScriptReader reader(files, s);
  engine::ScriptLine l;
  std::set<std::string> made;  // folded directories of the md lines so far
  int last = 0;
  auto error = [&](int n, const std::string& what) { Add(Severity::Error, shown, n, what); };
  auto warning = [&](int n, const std::string& what) { Add(Severity::Warning, shown, n, what); };
  while (reader.Next(l)) {
    int n = reader.LineNumber();
    // A line longer than the reader's buffer comes back as several pieces with the same number.
    // Only the first piece is counted and checked.
    bool piece = n == last;
    last = n;
    const std::string text = n >= 1 && n <= static_cast<int>(raw.size()) ? raw[static_cast<std::size_t>(n - 1)] : "";
    if (piece) continue;
    ++out_.scriptLines;
    if (text.size() > static_cast<std::size_t>(engine::kLineBufferSize - 1))
      error(n, "line of " + std::to_string(text.size()) +
                   " characters: the setup reads it in pieces of 254, each as a line of its own");
    if (l.count == 0) continue;
    // Field lengths are measured on the raw text without its comment, because the reader's fields
    // are already cut to their buffer size.
    std::vector<std::string> words = Words(engine::StripComment(text));
    for (std::size_t i = 0; i < words.size() && i < static_cast<std::size_t>(engine::kFieldCount); ++i)
      if (words[i].size() > engine::kFieldSize - 1)
        error(n, "field " + std::to_string(i) + " has " + std::to_string(words[i].size()) +
                     " characters: the setup reads only its first 79");
    std::string verb = core::LowerAscii(l.field[0].view());
    static const std::set<std::string> kVerbs = {"md",       "regentry",    "regentrywithpath", "simentry",
                                                 "emulentry", "endsimentry", "endemulentry",     "copy"};
    if (!kVerbs.count(verb)) {
      warning(n, "unknown verb " + Quote(l.field[0].view()) + ": the setup ignores the line");
      continue;
    }
    // Path safety is checked before any verb-specific handling, so a refused line raises no
    // further findings.
    if (!engine::LinePathsAreSafe(l)) {
      error(n, "a name or directory leaves the destination, or Windows would read it otherwise (a device, a "
               "stream, a trailing dot): the setup refuses the component as a corrupted source (1069)");
      continue;
    }
    if (verb == "md") {
      if (l.count < 2) {
        warning(n, "md without a directory");
        continue;
      }
      uninstall::RemovalPath p;
      if (!uninstall::RemovalPath::Parse(std::string(kDestDir) + "\\" + l.field[1].str(), p))
        error(n, "Windows would read the directory " + Quote(l.field[1].view()) +
                     " otherwise (a device, a stream, a trailing dot): the uninstaller refuses it");
      std::string dir = core::UpperAscii(l.field[1].view());
      // Every prefix is recorded as well, so "md A\B" makes both A and A\B known to the later copy
      // lines.
      for (std::size_t at = 0; (at = dir.find_first_of("\\/", at)) != std::string::npos; ++at)
        made.insert(dir.substr(0, at));
      made.insert(dir);
    } else if (verb == "regentry" || verb == "regentrywithpath") {
      // regentry needs a key and a section; regentrywithpath also needs a path.
      if (l.count < (verb == "regentry" ? 3 : 4))
        warning(n, verb + " with " + std::to_string(l.count - 1) + " fields: the setup writes or deletes an entry nobody named");
    } else if (verb == "copy") {
      if (l.moreFields) error(n, "copy line with more than ten fields: the setup ignores the rest");
      if (l.count < 3) {
        error(n, "copy needs a stored name and a directory");
        continue;
      }
      engine::CopyAttributes a = engine::ScanCopyAttributes(l);
      std::string stored = l.field[1].str();
      // Each field from the fourth on is scanned as if it stood alone on a copy line. This tells
      // the recognised flags apart from the numeric, L, P and N fields.
      for (int i = 3; i < l.count; ++i) {
        std::string_view f = l.field[i].view();
        engine::ScriptLine one;
        engine::SplitFields("copy X " + std::string(f), one);
        engine::CopyAttributes flag = engine::ScanCopyAttributes(one);
        bool isFlag = flag.version || flag.shared || flag.v16only || flag.v32only || flag.windir || flag.winsys;
        char first = f.empty() ? 0 : f[0];
        if (!isFlag && !(first >= '0' && first <= '9') && first != 'L' && first != 'P' && first != 'N')
          warning(n, "field " + Quote(f) + " means nothing to the setup");
        if (first == 'N' && !isFlag && (f.size() < 2 || f[1] != '"'))
          warning(n, "target name " + Quote(f) + " without its opening quote: the setup keeps the stored name");
      }
      // Without a P field the offset stays negative and no extraction is tried.
      if (a.offset < 0) {
        error(n, "no P field: the setup cannot find " + stored + " in the data file and reports a corrupted source (1069)");
        continue;
      }
      std::string where = stored + " (P" + std::to_string(a.offset) + " L" + std::to_string(a.length) + ")";
      // Extraction uses the engine's own code and writes into the scratch file, which every entry
      // reuses.
      engine::EntryResult r = engine::ExtractEntry(files, d, a, stored, scratch_);
      if (r != engine::EntryResult::Extracted) {
        std::string why;
        // Works out why extraction failed: first an offset past the end, then a different name at
        // the offset, and otherwise a length that overruns the file.
        if (a.offset >= dataSize) {
          why = "P" + std::to_string(a.offset) + " lies past the end of the data file (" + std::to_string(dataSize) +
                " bytes)";
        } else {
          // Reads the stored name's length plus one byte at the offset, where the data file should
          // hold the name followed by its zero byte.
          std::string header(stored.size() + 1, '\0');
          files.seek(d, a.offset);
          header.resize(files.read(d, header.data(), header.size()));
          std::size_t zero = header.find('\0');
          if (zero == std::string::npos || !core::EqualsNoCase(header.substr(0, zero), stored))
            why = "the data file holds " + Quote(header.substr(0, zero == std::string::npos ? header.size() : zero)) +
                  " at P" + std::to_string(a.offset) + ", not the stored name " + stored;
          else
            why = "L" + std::to_string(a.length) + " runs past the end of the data file (" + std::to_string(dataSize) +
                  " bytes)";
        }
        error(n, why + ": the setup reports a corrupted source (1069)");
        continue;
      }
      ++out_.entries;
      if (!ExpandsWhole(scratch_))
        error(n, where + " is compressed but does not expand as a whole file of the format (a header cut or "
                         "of another method, a reference cut by the end, or another length than its header "
                         "promises): the setup leaves it to the platform, whose result is not what was meant");
      // The installed name is the N target name when one is given; otherwise it is the engine's
      // install name for the stored name.
      std::string name = a.hasTargetName ? a.targetName.str() : engine::InstallNameOf(stored);
      std::string ext = core::SplitPath(stored).ext;
      // A stored extension ending in '_' that RestoreExtension returns unchanged gets no restored
      // extension.
      if (!a.hasTargetName && ext.size() > 1 && ext.back() == '_' && engine::RestoreExtension(ext) == ext)
        warning(n, stored + ": the setup restores no extension for " + ext + " and installs the file under that name");
      // WINDIR and WINSYS copies go to the loaded Windows or system directory; every other copy
      // goes under the destination plus the line's directory field.
      std::string dest = a.windir   ? loaded_.WindowsDir.str()
                         : a.winsys ? loaded_.SystemDir.str()
                                    : std::string(kDestDir) + "\\" + l.field[2].str();
      uninstall::RemovalPath p;
      if (!uninstall::RemovalPath::Parse(dest + "\\" + name, p))
        error(n, "Windows would read " + Quote(name) + " in " + Quote(l.field[2].view()) +
                     " otherwise (a device, a stream, a trailing dot): the uninstaller refuses it");
      std::string sub = core::UpperAscii(l.field[2].view());
      // Only directories that are not "." and not under WINDIR or WINSYS need an earlier md line
      // in this script.
      if (!a.windir && !a.winsys && sub != "." && !made.count(sub))
        warning(n, "no md line of this script makes " + Quote(l.field[2].view()) +
                       " before this copy: the setup does not create it");
    }
  }
  files.close(s);
  files.close(d);
}

// ---- release documents and derivative databases ----

void Checker::CheckDocuments(MediumFiles& files) {
  // The context is reset to the loaded configuration, which the component phase replaced.
  core::Ctx() = loaded_;
  auto present = [&](const char* name) { return files.exists(kMediumRoot + std::string(name)); };
  bool full = core::IsFullEdition(loaded_.Words);
  if (loaded_.PatchMask) return;  // a patch shows neither page and copies none
  if (!present("license.txt"))
    Add(Severity::Warning, "license.txt", 0, "missing: the License Agreement page shows the built-in text");
  if (full && !present("readme.txt"))
    Add(Severity::Warning, "readme.txt", 0, "missing: the Readme Information page has nothing to show");
  if (!present("INSTALL.AVI"))
    Add(Severity::Warning, "INSTALL.AVI", 0, "missing: the progress window shows no animation");
  // A missing HF.csv is warned about only on a full edition, but a present one is always checked.
  if (full && !present("HF.csv"))
    Add(Severity::Warning, "HF.csv", 0, "missing: the built-in 8051 table stands in");
  else if (present("HF.csv"))
    CheckCsv(files, "HF.csv", 11, {"80C51", "80C51MX"}, 22, 30);
  // A missing ST5 or ST7 table is warned about only when its tools feature word is nonzero; a
  // present table is always checked.
  if (loaded_.Words[core::kToolsST5Mask] && !present("HFST5.csv"))
    Add(Severity::Warning, "HFST5.csv", 0, "missing: no ST5 derivative is registered");
  else if (present("HFST5.csv"))
    CheckCsv(files, "HFST5.csv", 9, {"ST5"}, 0, 17);
  if (loaded_.Words[core::kToolsST7Mask] && !present("HFST7.csv"))
    Add(Severity::Warning, "HFST7.csv", 0, "missing: no ST7 derivative is registered");
  else if (present("HFST7.csv"))
    CheckCsv(files, "HFST7.csv", 9, {"ST7"}, 0, 17);
}

// Each row as the importer reads it: its line and field limits, the family
// column that picks the rows it imports, and the field without which it
// passes a row of its family over (the generic name, the name). Rows of
// other families are the other importers' and fine.
void Checker::CheckCsv(MediumFiles& files, const char* name, int familyColumn,
                       const std::set<std::string>& families, int requiredColumn, int lastColumn) {
  std::string path = kMediumRoot + std::string(name);
  std::vector<std::string> raw = HostLines(files.Host(path));
  environment::CsvFile csv(path);
  std::string line;
  // Numbering starts at 3: the first line that NextLine returns is counted as the file's third.
  for (int n = 3; csv.NextLine(line); ++n) {
    // The raw line is used for the length check, because line is already cut to the reader's
    // buffer. Past the last raw line, the line as read stands in.
    const std::string& text = n <= static_cast<int>(raw.size()) ? raw[static_cast<std::size_t>(n - 1)] : line;
    if (text.size() > environment::kCsvLineSize - 1)
      Add(Severity::Warning, name, n,
          "line of " + std::to_string(text.size()) + " characters: the importer reads only its first 1023");
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // Fields are counted by commas, so "a,,b" has three.
    int fields = 1;
    for (char ch : line) fields += ch == ',';
    std::string field;
    for (int i = 0; i < fields; ++i) {
      environment::ReadCsvField(line, i, field);
      // A field that exactly fills the buffer may have been cut. The raw field, without its
      // leading blanks, is measured to decide whether it was.
      if (field.size() == environment::kCsvFieldSize - 1) {
        std::size_t start = 0;
        for (int k = 0; k < i; ++k) start = line.find(',', start) + 1;
        std::size_t end = line.find(',', start);
        std::string whole = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (whole.find_first_not_of(" \t") != std::string::npos &&
            whole.substr(whole.find_first_not_of(" \t")).size() > field.size())
          Add(Severity::Warning, name, n, "field " + std::to_string(i) + " is longer than 259 characters: the importer cuts it");
      }
      if (field.find('"') != std::string::npos)
        Add(Severity::Warning, name, n,
            "field " + std::to_string(i) + " holds a quote: the importer does not unquote, the quote is part of the value");
    }
    std::string family, required;
    environment::ReadCsvField(line, familyColumn, family);
    environment::ReadCsvField(line, requiredColumn, required);
    // Only the first matching case is reported: a missing family column, then an empty required
    // field, then a short row of a family this importer reads.
    if (fields <= familyColumn)
      Add(Severity::Warning, name, n,
          "row of " + std::to_string(fields) + " fields has no family (field " + std::to_string(familyColumn) +
              "): the importer passes it over");
    else if (families.count(core::UpperAnsi(family)) && required.empty())
      Add(Severity::Warning, name, n,
          "field " + std::to_string(requiredColumn) + " is empty: the importer passes the " + family + " row over");
    else if (families.count(core::UpperAnsi(family)) && fields <= lastColumn)
      Add(Severity::Warning, name, n,
          "row of " + std::to_string(fields) + " fields: the importer reads up to field " + std::to_string(lastColumn) +
              " and takes the missing ones as empty");
  }
}

CheckResult Checker::Run() {
  // mkdtemp replaces the Xs in place, so the name must be a writable array.
  char dir[] = "/tmp/mkcomponent-check-XXXXXX";
  if (!mkdtemp(dir)) {
    Add(Severity::Error, "", 0, "cannot make a scratch directory");
    return out_;
  }
  scratch_ = std::string(dir) + "/entry.tmp";
  struct stat st;
  if (::stat(root_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Add(Severity::Error, root_, 0, "not a folder");
  } else {
    LoadConfiguration();
    CheckComponents();
  }
  // The scratch file and directory are removed whether or not the folder was a directory.
  std::remove(scratch_.c_str());
  rmdir(dir);
  return out_;
}

}  // namespace

int CheckResult::errors() const {
  int n = 0;
  for (const Finding& f : findings) n += f.severity == Severity::Error;
  return n;
}

// Every finding is either an error or a warning, so the warnings are the rest.
int CheckResult::warnings() const { return static_cast<int>(findings.size()) - errors(); }

// Returns 2 with any error, 1 with only warnings, and 0 with no findings.
int CheckResult::exitCode() const { return errors() ? 2 : warnings() ? 1 : 0; }

CheckResult CheckMedium(const std::string& medium) { return Checker(medium).Run(); }

std::string FormatFinding(const Finding& f) {
  return std::string(f.severity == Severity::Error ? "error " : "warning ") + f.file +
         (f.line ? ":" + std::to_string(f.line) : std::string()) + ": " + f.what;
}

std::string FormatSummary(const CheckResult& r) {
  return core::Format("%d components, %d script lines, %d entries: %d errors, %d warnings", r.components,
                      r.scriptLines, r.entries, r.errors(), r.warnings());
}

}  // namespace mkcomponent
