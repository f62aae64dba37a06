/*
 * Turns a manifest into a component pair, a script of CRLF lines (.INS) and a data file of entries
 * (.DAT), and then reads the pair back through the setup's own engine readers to show that the
 * setup would see what was planned. BuildComponent hands each manifest line to Builder, which
 * checks names, directories and fields against the setup's field and line limits, packs file
 * contents into the data string and records a PlannedLine for every script line it emits.
 * MakeComponent writes both files, and VerifyComponent replays the script with the engine's
 * ScriptReader, comparing fields, flags, offsets and extracted content with the plan. Every check
 * throws a Refusal carrying the manifest line (0 when there is none), and MakeComponent deletes
 * what it wrote and turns the refusal into an error text.
 */
#include "component_writer.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text_rules.h"
#include "engine/entry_extraction.h"
#include "engine/install_names.h"
#include "engine/script_line.h"
#include "host_files.h"

namespace mkcomponent {

namespace {

// The refusal messages below give these limits as 79 and 254, so they must be kept in step with
// the engine sizes.
constexpr std::size_t kMaxField = engine::kFieldSize - 1;        // longest field the setup reads
constexpr std::size_t kMaxLine = engine::kLineBufferSize - 1;    // longest line it reads as one
// N and two quotes add three characters, so with a 79-character field the longest target name is
// 76.
constexpr std::size_t kMaxTargetName = kMaxField - 3;            // N"<name>" is one field

using Kind = PlannedLine::Kind;

// Fail never returns, so the code after each check runs only when that check passed.
[[noreturn]] void Fail(int line, const std::string& what) { throw Refusal{line, what}; }

// Splitting on any whitespace folds runs of blanks and tabs into one, and Join puts back single
// spaces, so the generated text can differ from the manifest line.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string Join(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

bool ReadHostFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool WriteHostFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  out.flush();
  return static_cast<bool>(out);
}

// Only '/' counts as a separator, because these are host paths.
std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new scratch directory in the system's temporary folder (TMPDIR when
// set), which its maker removes again.
std::string MakeScratchDir(int line) {
  std::error_code ec;
  // The six X's are the pattern that mkdtemp replaces; it writes into its argument, which is why
  // the name is copied into a writable NUL-terminated buffer.
  std::string name = (std::filesystem::temp_directory_path(ec) / "mkcomponent-XXXXXX").string();
  if (ec) Fail(line, "no temporary folder for a scratch directory");
  std::vector<char> dir(name.begin(), name.end());
  dir.push_back('\0');
  if (!mkdtemp(dir.data())) Fail(line, "cannot make a scratch directory");
  return dir.data();
}

// SZDD form of `data` made by mscompress in a scratch directory.
std::string Compress(const std::string& data, int line) {
  std::string dir = MakeScratchDir(line);
  std::string plain = dir + "/file.dat";
  std::string packed = plain + "_";  // mscompress appends the underscore
  WriteHostFile(plain, data);
  // The child runs mscompress, found on PATH, and exits with 127 when exec fails, so that the
  // parent sees a failed exit status.
  pid_t pid = fork();
  if (pid == 0) {
    execlp("mscompress", "mscompress", plain.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // A signal (a timer of the process that runs us) interrupts the wait
  // without ending the child: wait again, or a half-written file would be
  // read, or none.
  int status = 0;
  // waited stays -1 when fork failed, which makes ok false below.
  pid_t waited = -1;
  if (pid > 0) {
    do {
      waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
  }
  std::string out;
  bool ok = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
            ReadHostFile(packed, out);
  // The scratch files are removed before any Fail, so a refusal leaves no scratch directory
  // behind.
  std::remove(plain.c_str());
  std::remove(packed.c_str());
  rmdir(dir.c_str());
  if (!ok) Fail(line, "mscompress failed (is the mscompress package installed?)");
  return out;
}

// How the setup reads `word` in the flag scan of a copy line.
engine::CopyAttributes FlagsOf(const std::string& word) {
  // A dummy line "copy X <word>" puts the word where the setup's flag scan looks, so the engine
  // itself decides what is a flag and no second list of spellings is kept.
  engine::ScriptLine l;
  engine::SplitFields("copy X " + word, l);
  return engine::ScanCopyAttributes(l);
}

// Only the six flag attributes count; offset, length, percent and target name play no part here.
bool AnyFlag(const engine::CopyAttributes& a) {
  return a.version || a.shared || a.v16only || a.v32only || a.windir || a.winsys;
}

// A name the setup takes as one field and as a bare file name.
void CheckName(const std::string& name, const char* what, int line, std::size_t limit = kMaxField) {
  if (name.empty() || name.size() > limit)
    Fail(line, std::string(what) + " must have 1 to " + std::to_string(limit) + " characters: " + name);
  if (name.find_first_of(";\" \t") != std::string::npos || !engine::IsPlainFileName(name))
    Fail(line, std::string(what) +
                   " must be a plain file name Windows reads as written (no \\ / : ; blanks, quotes, "
                   "wildcards, control characters, device names or trailing dots): " + name);
}

// A directory below the destination, as the setup decides it.
void CheckSubdir(const std::string& dir, int line) {
  if (dir.size() > kMaxField) Fail(line, "directory longer than 79 characters: " + dir);
  if (dir.find(';') != std::string::npos) Fail(line, "directory with ';' (a comment to the setup): " + dir);
  if (!engine::IsSafeRelativePath(dir))
    Fail(line, "directory must stay below the destination (relative, no drive, never above it with "
               "..) under names Windows reads as written: " + dir);
}

void CheckField(const std::string& field, int line) {
  if (field.size() > kMaxField || field.find(';') != std::string::npos)
    Fail(line, "field longer than 79 characters or with ';': " + field);
}

struct Builder {
  std::string baseDir;
  Component c;

  // Each emitted line is checked against the setup's line buffer and against Ctrl-Z, and it
  // records its manifest line so that read-back refusals can point at it.
  void Emit(PlannedLine p, int line) {
    if (p.text.size() > kMaxLine) Fail(line, "script line longer than 254 characters");
    if (p.text.find('\x1A') != std::string::npos) Fail(line, "script line with Ctrl-Z (the end of a text file)");
    p.manifestLine = line;
    c.script += p.text + "\r\n";
    c.lines.push_back(std::move(p));
  }

  void EmitWords(std::vector<std::string> words, int line) {
    PlannedLine p;
    p.text = Join(words);
    p.words = std::move(words);
    Emit(std::move(p), line);
  }

  void File(const std::vector<std::string>& w, int line) {
    if (w.size() < 3) Fail(line, "file needs <host file> <subdir>");
    // Words never yields an empty word, so w[1][0] exists; a host path that does not start with
    // '/' is taken relative to the manifest's folder.
    std::string host = w[1][0] == '/' ? w[1] : baseDir + "/" + w[1];
    std::string content;
    if (!ReadHostFile(host, content)) Fail(line, "cannot read " + host);
    const std::string& subdir = w[2];
    CheckSubdir(subdir, line);
    // A directory the flag scan would take as a flag would be read as one, so it is refused.
    if (AnyFlag(FlagsOf(subdir))) Fail(line, "the setup would read the directory " + subdir + " as a flag");
    // The stored name defaults to the host file's base name in capitals.
    std::string stored = core::UpperAscii(BaseName(w[1]));
    std::string target, percent;
    bool compress = false;
    std::vector<std::string> flags;
    for (std::size_t i = 3; i < w.size(); ++i) {
      const std::string& opt = w[i];
      // value takes the next word and moves i past it, so an option's value is never scanned as an
      // option itself.
      auto value = [&](const char* what) {
        if (i + 1 >= w.size()) Fail(line, std::string(opt) + " needs " + what);
        return w[++i];
      };
      if (opt == "as") stored = value("a stored name");
      else if (opt == "compress") compress = true;
      else if (opt == "name") target = value("a target name");
      else if (opt == "percent") percent = value("a number");
      else if (AnyFlag(FlagsOf(opt))) flags.push_back(opt);
      else Fail(line, "unknown file option: " + opt);
    }
    if (compress) {
      content = Compress(content, line);
      // The last character becomes '_', so README.TXT is stored as README.TX_; a name that already
      // ends in '_' stays as it is.
      if (stored.back() != '_') stored.back() = '_';
    }
    CheckName(stored, "stored name", line);
    if (!target.empty()) CheckName(target, "target name", line, kMaxTargetName);
    // The digits and length are checked before stoi, so stoi cannot throw here; "007" passes as 7.
    if (!percent.empty() && (percent.find_first_not_of("0123456789") != std::string::npos || percent.size() > 3 ||
                             std::stoi(percent) > 100))
      Fail(line, "percent must be a number from 0 to 100: " + percent);
    // The count is copy, stored name and directory, then the flags, P and L, and the optional
    // percent and N field; with two flags, a percent and a name that is 3+2+2+1+1 = 9.
    std::size_t fields = 3 + flags.size() + 2 + !percent.empty() + !target.empty();
    if (fields > static_cast<std::size_t>(engine::kFieldCount))
      Fail(line, "the copy line would have " + std::to_string(fields) +
                     " fields, and the setup reads only ten (it would lose the rest): use fewer flags");

    std::size_t offset = c.data.size();
    // Offsets and lengths have to fit a signed 32-bit value, and the name and its NUL count too.
    if (offset + stored.size() + 1 + content.size() > 0x7FFFFFFFu) Fail(line, "data file would pass 2 GB");
    // P is the offset of the entry's stored name, not of its content: a first entry A.TXT with 10
    // bytes gives P0 L10, and the next entry starts at 16.
    c.data += stored;
    c.data += '\0';
    c.data += content;

    PlannedLine p;
    p.words = {"copy", stored, subdir};
    p.words.insert(p.words.end(), flags.begin(), flags.end());
    p.words.push_back("P" + std::to_string(offset));
    p.words.push_back("L" + std::to_string(content.size()));
    if (!percent.empty()) p.words.push_back(percent);
    if (!target.empty()) p.words.push_back("N\"" + target + "\"");
    p.text = Join(p.words);
    p.copy = true;
    p.storedName = stored;
    p.targetName = target;
    p.flags = flags;
    p.offset = static_cast<long>(offset);
    p.content = std::move(content);
    p.percent = percent.empty() ? -1 : std::stoi(percent);
    Emit(std::move(p), line);
  }

  // The rest of the manifest line after its directive, as it stands.
  static std::string Rest(const std::string& raw, const std::string& verb) {
    // The verb is the first word, so its first occurrence is the one that starts the line; the
    // text after it keeps its own spacing.
    std::size_t at = raw.find(verb) + verb.size();
    std::size_t text = raw.find_first_not_of(" \t", at);
    return text == std::string::npos ? std::string() : raw.substr(text);
  }

  void Line(const std::string& raw, int line) {
    std::vector<std::string> w = Words(raw);
    // A line whose first word begins with '#' is a manifest comment and emits nothing.
    if (w.empty() || w[0][0] == '#') return;
    const std::string& verb = w[0];
    // Raw and unchecked lines are emitted as written, without words; on read-back, raw lines still
    // face the path and extraction checks, while unchecked lines are skipped.
    if (verb == "raw" || verb == "unchecked") {
      PlannedLine p;
      p.kind = verb == "raw" ? Kind::Raw : Kind::Unchecked;
      p.text = Rest(raw, verb);
      Emit(std::move(p), line);
    } else if (verb == "md") {
      if (w.size() != 2) Fail(line, "md needs exactly one directory");
      CheckSubdir(w[1], line);
      EmitWords(w, line);
    } else if (verb == "file") {
      File(w, line);
    } else if (verb == "regentry" || verb == "regentrywithpath") {
      // regentry takes two or three arguments, regentrywithpath exactly three, and its last one
      // must be a directory below the destination.
      if (w.size() < 3 || w.size() > 4 || (verb == "regentrywithpath" && w.size() != 4))
        Fail(line, verb + " needs <key> <section>" + (verb == "regentry" ? " [<value>]" : " <path>"));
      for (std::size_t i = 1; i < w.size(); ++i) CheckField(w[i], line);
      if (verb == "regentrywithpath") CheckSubdir(w[3], line);
      EmitWords(w, line);
    } else if (verb == "simentry" || verb == "endsimentry" || verb == "emulentry" || verb == "endemulentry") {
      if (w.size() != 1) Fail(line, verb + " takes no argument");
      EmitWords(w, line);
    } else {
      Fail(line, "unknown directive: " + verb);
    }
  }
};

// ---- reading the pair back ----

void CheckFields(const engine::ScriptLine& l, const PlannedLine& p) {
  // moreFields means that the setup's field array overflowed, which is refused even when the count
  // matches.
  if (l.count != static_cast<int>(p.words.size()) || l.moreFields)
    Fail(p.manifestLine, "the setup would read " + std::string(l.moreFields ? "more than ten" : std::to_string(l.count)) +
                             " fields in this line, not " + std::to_string(p.words.size()));
  for (int i = 0; i < l.count; ++i)
    if (l.field[i].view() != p.words[static_cast<std::size_t>(i)])
      Fail(p.manifestLine, "the setup would read field " + std::to_string(i) + " as \"" + l.field[i].str() +
                               "\", not \"" + p.words[static_cast<std::size_t>(i)] + "\"");
}

// The expected attributes are the union of what each flag sets when scanned alone, so a flag
// combination that the whole-line scan reads differently is refused.
void CheckAttributes(const engine::CopyAttributes& a, const PlannedLine& p) {
  engine::CopyAttributes want;
  for (const std::string& f : p.flags) {
    engine::CopyAttributes one = FlagsOf(f);
    want.version |= one.version;
    want.shared |= one.shared;
    want.v16only |= one.v16only;
    want.v32only |= one.v32only;
    want.windir |= one.windir;
    want.winsys |= one.winsys;
  }
  auto differ = [&](const char* what) {
    Fail(p.manifestLine, std::string("the setup would read the copy line's ") + what + " differently");
  };
  if (a.version != want.version || a.shared != want.shared || a.v16only != want.v16only ||
      a.v32only != want.v32only || a.windir != want.windir || a.winsys != want.winsys)
    differ("flags");
  if (a.offset != p.offset) differ("offset (P)");
  if (a.length != static_cast<long>(p.content.size())) differ("length (L)");
  if (a.percent != p.percent) differ("percent");
  if (a.hasTargetName != !p.targetName.empty() || (a.hasTargetName && a.targetName.view() != p.targetName))
    differ("target name (N)");
}

// The open pair and a scratch file for the extracted entries.
struct ReadBack {
  // The script is opened in text mode, as the setup reads it, and the data file in binary mode.
  HostFiles fs;
  plat::FileId script = 0;
  plat::FileId data = 0;
  std::string scratchDir;
  std::string scratch;

  ReadBack(const std::string& scriptPath, const std::string& dataPath) {
    script = fs.open(scriptPath, "rt");
    data = fs.open(dataPath, "rb");
    if (!script || !data) Fail(0, "cannot read back " + scriptPath + " and " + dataPath);
    scratchDir = MakeScratchDir(0);
    scratch = scratchDir + "/entry.tmp";
  }
  ~ReadBack() {
    fs.close(script);
    fs.close(data);
    if (!scratchDir.empty()) {
      std::remove(scratch.c_str());
      rmdir(scratchDir.c_str());
    }
  }
  // Copying is deleted so that the handles and the scratch directory are released only once, by
  // one destructor.
  ReadBack(const ReadBack&) = delete;
  ReadBack& operator=(const ReadBack&) = delete;
};

void CheckCopy(ReadBack& rb, const engine::ScriptLine& l, const PlannedLine& p) {
  int line = p.manifestLine;
  if (l.moreFields) Fail(line, "copy line with more than ten fields: the setup ignores the rest");
  engine::CopyAttributes a = engine::ScanCopyAttributes(l);
  // Only generated copy lines are compared with the plan; raw copy lines are just extracted.
  if (p.kind == Kind::Generated) CheckAttributes(a, p);
  std::string where = l.field[1].str() + " (P" + std::to_string(a.offset) + " L" + std::to_string(a.length) + ")";
  switch (engine::ExtractEntry(rb.fs, rb.data, a, l.field[1].view(), rb.scratch)) {
    case engine::EntryResult::Extracted:
      break;
    case engine::EntryResult::Corrupted:
      // Fail does not return, so no case falls through to the next one.
      Fail(line, "the setup cannot extract " + where + " from the data file (it would report a corrupted source)");
    case engine::EntryResult::NotWritten:
    case engine::EntryResult::Compressed:  // only where it is refused, never here
      Fail(0, "cannot write the scratch file " + rb.scratch);
  }
  std::string extracted;
  if (p.kind == Kind::Generated && (!ReadHostFile(rb.scratch, extracted) || extracted != p.content))
    Fail(line, "the setup would extract other content for " + where);
}

}  // namespace

Component BuildComponent(const std::string& manifestPath) {
  std::ifstream in(manifestPath);
  if (!in) Fail(0, "cannot read manifest " + manifestPath);
  Builder b;
  std::size_t slash = manifestPath.find_last_of('/');
  // With no '/' in the manifest path, relative host paths are taken from the current directory.
  b.baseDir = slash == std::string::npos ? "." : manifestPath.substr(0, slash);
  int number = 0;
  // Blank and comment lines are numbered too, so refusals name the line as it stands in the
  // manifest.
  for (std::string line; std::getline(in, line);) {
    ++number;
    // A trailing CR is dropped, so manifests with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    b.Line(line, number);
  }
  return std::move(b.c);
}

void VerifyComponent(const std::string& scriptPath, const std::string& dataPath,
                     const std::vector<PlannedLine>& plan) {
  ReadBack rb(scriptPath, dataPath);
  engine::ScriptReader reader(rb.fs, rb.script);
  engine::ScriptLine l;
  int last = 0;
  while (reader.Next(l)) {
    // Emit writes exactly one script line per PlannedLine, so the reader's line n matches
    // plan[n-1].
    int n = reader.LineNumber();
    if (n > static_cast<int>(plan.size())) Fail(0, "the setup reads more script lines than were written");
    const PlannedLine& p = plan[static_cast<std::size_t>(n - 1)];
    // Because the reader returns the same line number again for the rest of an overlong line, the
    // rest may carry no fields.
    bool piece = n == last;  // the rest of a line longer than the setup's buffer
    last = n;
    if (p.kind == Kind::Unchecked) continue;
    if (piece) {
      if (l.count) Fail(p.manifestLine, "the setup reads this line in pieces");
      continue;
    }
    if (p.kind == Kind::Generated) CheckFields(l, p);
    if (!engine::LinePathsAreSafe(l))
      Fail(p.manifestLine, "a name or directory leaves the destination: the setup refuses the line as a corrupted source");
    if (engine::IsVerb(l, "copy")) CheckCopy(rb, l, p);
  }
  // When the reader stops early, for example after 4 of 5 planned lines, lines were lost to the
  // setup, and the pair is refused.
  if (last != static_cast<int>(plan.size()))
    Fail(0, "the setup reads " + std::to_string(last) + " of the " + std::to_string(plan.size()) + " script lines");
}

bool MakeComponent(const std::string& manifestPath, const std::string& outDir, const std::string& name,
                   std::string& error) {
  std::string script = outDir + "/" + name + ".INS";
  std::string data = outDir + "/" + name + ".DAT";
  bool written = false;
  try {
    // The component name plus .INS must pass as a stored file name, within the field limit.
    CheckName(name + ".INS", "component name", 0);
    Component c = BuildComponent(manifestPath);
    // The result is not checked; a folder that already exists is fine, and a folder that cannot be
    // made shows up as a failed write.
    mkdir(outDir.c_str(), 0755);
    // written is set before any write, so on a refusal even half-written outputs are removed,
    // while a refusal from BuildComponent leaves existing files untouched.
    written = true;
    if (!WriteHostFile(script, c.script) || !WriteHostFile(data, c.data)) Fail(0, "cannot write to " + outDir);
    VerifyComponent(script, data, c.lines);
  } catch (const Refusal& r) {
    if (written) {
      std::remove(script.c_str());
      std::remove(data.c_str());
    }
    error = manifestPath + ": " + (r.line ? "line " + std::to_string(r.line) + ": " : "") + r.message;
    return false;
  }
  return true;
}

}  // namespace mkcomponent
