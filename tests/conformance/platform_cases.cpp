/*
 * Runs conformance cases against a platform layer covering files, the version library, the
 * registry, profiles, shell links and disk space. Each case is a lambda that drives plat calls
 * inside a World and returns one outcome line built with Line. Small formatters turn statuses, hex
 * values, registry reads and removals into short tokens, so an outcome can be compared as text
 * with the expected string the case carries. Outcome runs one case, rewrites the root, system and
 * Windows directories as <root>, <sys> and <win>, and collapses temporary copy names, so expected
 * strings hold no machine-specific paths. VersionedImage builds a minimal 32-bit DLL whose only
 * section is a version resource, giving the install and version cases files of a known version.
 */
#include "conformance/platform_cases.h"

// GCC 12 warns, wrongly, of overlapping copies where a text literal is put
// before a temporary string ("[" + text + "]"), as the outcome lines do.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "conformance/outcome_line.h"
#include "platform/platform.h"
#include "support/compressed_writer.h"

namespace conformance {

namespace {

// Outcome tokens are "1" for true and "0" for false.
std::string B(bool b) { return b ? "1" : "0"; }
// Only success or failure counts here, and the failure code is dropped; E keeps it when a case
// needs it.
std::string B(const plat::Status& s) { return B(static_cast<bool>(s)); }
// Success, or the system's code for the failure: "1" or "e<code>".
std::string E(const plat::Status& s) { return s ? "1" : "e" + std::to_string(s.code()); }

// Upper-case hex with a 0x prefix and no padding, so 7 prints "0x7" and 0x1400 prints "0x1400", as
// the expected strings are written.
std::string Hex(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

std::string Read(const std::string& path) {
  plat::FileId f = plat::files().open(path, "rb");
  if (!f) return "<none>";
  std::string data;
  char buf[512];
  // Reads 512-byte chunks until read returns 0, appending only the n bytes each call delivered.
  for (std::size_t n; (n = plat::files().read(f, buf, sizeof buf)) > 0;) data.append(buf, n);
  plat::files().close(f);
  return data;
}

// True only when both write and flush succeed; the file is closed whichever way it went.
bool Write(const std::string& path, const std::string& data) {
  plat::FileId f = plat::files().open(path, "wb");
  if (!f) return false;
  bool ok = plat::files().write(f, data.data(), data.size()) && plat::files().flush(f);
  plat::files().close(f);
  return ok;
}

// A file deleted as DeleteFile deletes it: a read-only one stays.
bool Deletes(const std::string& path) {
  // The Status is reduced to a bool, so its code is dropped.
  return static_cast<bool>(plat::files().removeFile(path, plat::ReadOnlyFile::Leave));
}

// Only tells whether the open in this mode succeeds; a "wb" open that succeeds also truncates the
// file, as the Wine line "[]" of the read-only case shows.
bool Opens(const std::string& path, const char* mode) {
  plat::FileId f = plat::files().open(path, mode);
  if (f) plat::files().close(f);
  return f != 0;
}

// Wine leaves the write protection of a read-only file to the permissions
// of the Unix file, which do not bind root, and the Wine tests run as root.
// (Deleting one, and the version library, look at the attribute itself.)
constexpr const char* kRootIgnoresReadOnly =
    "Wine lets root write over a read-only file; Windows refuses anyone";

// What became of a removal, and the system's code when it failed.
std::string RemovalName(const plat::Status& s) {
  // The "/code" suffix is added only on failure, so a failed removal reads like "missing/2" while
  // success prints just "removed".
  std::string code = s ? std::string() : "/" + std::to_string(s.code());
  switch (plat::RemovalOf(s)) {
    case plat::Removal::Removed: return "removed";
    case plat::Removal::Missing: return "missing" + code;
    case plat::Removal::NotEmpty: return "not-empty" + code;
    case plat::Removal::InUse: return "in-use" + code;
    case plat::Removal::Denied: return "denied" + code;
  }
  // Reached only when RemovalOf gives a value outside the listed cases.
  return "?";
}

const char* ReadName(plat::RegRead r) {
  switch (r) {
    case plat::RegRead::Ok: return "ok";
    case plat::RegRead::MoreData: return "more-data";
    case plat::RegRead::Missing: return "missing";
    case plat::RegRead::Unreadable: return "unreadable";
  }
  return "?";
}

// The case's own key below HKEY_CURRENT_USER, removed with all it holds
// when the case ends.
constexpr const char* kCaseKey = "Software\\LumoConformance";

// Gives each registry case an empty key for its whole scope: made on construction, then closed and
// removed with all its subkeys on destruction.
class CaseKey {
 public:
  CaseKey() {
    // Deletes first so that values left over from an earlier run cannot reach this case's outcome.
    plat::reg().deleteKey(plat::kCurrentUser, kCaseKey, plat::KeyTree::WithSubkeys);
    key_ = plat::reg().create(plat::kCurrentUser, kCaseKey, false);
  }
  ~CaseKey() {
    // The handle is closed before the tree is deleted.
    plat::reg().close(key_);
    plat::reg().deleteKey(plat::kCurrentUser, kCaseKey, plat::KeyTree::WithSubkeys);
  }
  // Copying is disabled because two copies would close the same handle and delete the key twice.
  CaseKey(const CaseKey&) = delete;
  CaseKey& operator=(const CaseKey&) = delete;
  plat::RegKey get() const { return key_; }

 private:
  plat::RegKey key_ = 0;
};

// Formats a read with a buffer of size as "ok <type> [text]", "more-data <needed>" or the bare
// result name; for example "abc" read with size 3 gives "more-data 4", because the terminator
// needs a fourth place.
std::string Text(plat::RegKey key, const char* name, std::size_t size) {
  std::string out;
  std::uint32_t type = 0;
  std::size_t needed = 0;
  plat::RegRead r = plat::reg().readText(key, name, size, out, type, needed);
  std::string s = ReadName(r);
  if (r == plat::RegRead::Ok) s += " " + std::to_string(type) + " [" + out + "]";
  if (r == plat::RegRead::MoreData) s += " " + std::to_string(needed);
  return s;
}

// The text alone: what a reader that takes only a whole text gets, and
// nothing written to its buffer otherwise.
std::string Query(plat::RegKey key, const char* name, std::size_t size) {
  // The sentinel shows whether readText wrote into out although it failed: "fail" means out is
  // untouched, and "fail-with-text" means it changed.
  std::string out = "<untouched>";
  std::uint32_t type = 0;
  std::size_t needed = 0;
  bool ok = plat::reg().readText(key, name, size, out, type, needed) == plat::RegRead::Ok;
  // The conditionals nest from the right: success gives the bracketed text, and otherwise the
  // sentinel decides between the two failure words.
  return ok ? "[" + out + "]" : out == "<untouched>" ? "fail" : "fail-with-text";
}

// Prints "value/type" with the value in hex, so DWORD 7 gives "0x7/4"; it prints "fail" when
// readFourBytes refuses the value.
std::string Four(plat::RegKey key, const char* name) {
  std::uint32_t value = 0, type = 0;
  if (!plat::reg().readFourBytes(key, name, value, type)) return "fail";
  return Hex(value) + "/" + std::to_string(type);
}

// ---- version library ----

std::string Slash(const std::string& dir) { return dir + "\\"; }

std::string Find(unsigned flags, const std::string& name, const std::string& app) {
  // Searches with the Windows directory and app as the candidate folders, then prints the flags in
  // hex and the current and destination folders; an empty cur= means no copy was found.
  plat::VerFindResult r = plat::ver().findFile(flags, name, plat::sys().windowsDirectory(), app);
  return Hex(r.flags) + " cur=" + r.currentDir + " dest=" + r.destDir;
}

// One installation of src\NAME over dst\NAME: its result, whether a
// temporary copy was left, and what dst\NAME then holds.
std::string Install(World& w, const std::string& source, const std::string* existing,
                    unsigned flags = plat::kViffDontDeleteOld, bool readOnly = false, bool held = false) {
  // Every install case uses the same src and dst names, and the results of createDirectory are not
  // checked.
  std::string src = w.root() + "\\src", dst = w.root() + "\\dst";
  plat::files().createDirectory(src);
  plat::files().createDirectory(dst);
  Write(src + "\\NAME.DLL", source);
  if (existing) Write(dst + "\\NAME.DLL", *existing);
  // The existing file is written before it is made read-only, since a read-only file could not be
  // written afterwards.
  if (readOnly) w.setReadOnly(dst + "\\NAME.DLL");
  if (held) w.holdOpen(dst + "\\NAME.DLL");
  // Source and target are both named NAME.DLL, and dst is passed both as the destination and as
  // the last folder.
  unsigned r = plat::ver().installFile(flags, "NAME.DLL", "NAME.DLL", Slash(src), Slash(dst), Slash(dst));
  // This is the name of the temporary copy, or empty when none was left; Outcome later turns names
  // such as VER1A.TMP into VER?.TMP.
  std::string temp = plat::ver().lastTempFile();
  std::string s = Hex(r) + " temp=" + (temp.empty() ? "-" : temp);
  // "(there)" or "(gone)" tells whether that copy still exists in dst.
  if (!temp.empty()) s += plat::files().exists(dst + "\\" + temp) ? " (there)" : " (gone)";
  // The attribute is cleared again before the destination is looked at.
  if (readOnly) plat::files().clearReadOnly(dst + "\\NAME.DLL");
  std::string now = plat::files().exists(dst + "\\NAME.DLL") ? Read(dst + "\\NAME.DLL") : "<none>";
  if (now == "<none>" && held) now = "<held>";
  std::string v1 = VersionedImage(1, 0), v2 = VersionedImage(2, 0);
  // Contents equal to a v1 or v2 image print as "v1" or "v2"; any other contents are printed as
  // they are.
  s += " dest=" + (now == v1 ? std::string("v1") : now == v2 ? std::string("v2") : now);
  // src=1 shows that the source was copied, not moved.
  s += " src=" + B(plat::files().exists(src + "\\NAME.DLL"));
  return s;
}

// A failed listing yields the single name "<unreadable>", so it cannot be mistaken for an empty
// folder.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (!plat::files().listDirectory(dir, names)) names.push_back("<unreadable>");
  return names;
}

// Takes v by value because it sorts its own copy; {"sub","a.txt"} gives "a.txt,sub".
std::string Joined(std::vector<std::string> v) {
  std::string s;
  // sorted, so the order a directory lists them in does not count
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = i + 1; j < v.size(); ++j)
      if (v[j] < v[i]) std::swap(v[i], v[j]);
  // Commas go only between names.
  for (const std::string& n : v) s += (s.empty() ? "" : ",") + n;
  return s;
}

// Each case gives its group, description and expected outcome, then either two nulls or a second
// outcome with the text explaining why it differs, and last the lambda that produces the outcome
// line.
const std::vector<Case> kCases = {
    // ---- files and directories ----
    {"files", "directories need their parent and are made once", "1 e183 e3 1", nullptr, nullptr,
     [](World& w) -> std::string {
       // Expected "1 e183 e3 1": the first create succeeds, the repeat fails because the folder
       // exists, b\c fails because b was never made, and a exists.
       return Line() << E(plat::files().createDirectory(w.root() + "\\a"))
                     << E(plat::files().createDirectory(w.root() + "\\a"))
                     << E(plat::files().createDirectory(w.root() + "\\b\\c")) << B(plat::files().exists(w.root() + "\\a"));
     }},
    {"files", "a slash separates levels as a backslash does", "1 1 1 [x]", nullptr, nullptr,
     [](World& w) -> std::string {
       plat::files().createDirectory(w.root() + "\\html");
       // The write path ends in "/f.txt" and the read path starts with "/html", so mixing
       // separators is tried in both directions.
       return Line() << B(plat::files().createDirectory(w.root() + "\\html/pages"))
                     << B(plat::files().exists(w.root() + "\\html\\pages"))
                     << B(Write(w.root() + "\\html\\pages/f.txt", "x")) << "[" + Read(w.root() + "/html/pages\\f.txt") + "]";
     }},
    {"files", "a file cannot be created in a missing folder", "0 e3 0", nullptr, nullptr,
     [](World& w) -> std::string {
       // Each way of making a file in the missing folder fails: open, createNew with its code, and
       // openLog returning 0.
       return Line() << B(Opens(w.root() + "\\none\\f.txt", "wb"))
                     << E(plat::files().createNew(w.root() + "\\none\\f.txt"))
                     << B(plat::files().openLog(w.root() + "\\none\\f.log", true, false) != 0);
     }},
    {"files", "write, append, truncate and read", "[abcde] [xy] 1 e80", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\f.bin";
       Write(f, "abc");
       // "ab" appends, which gives "abcde"; the next Write opens with "wb" and truncates the file
       // to "xy".
       plat::FileId a = plat::files().open(f, "ab");
       plat::files().write(a, "de", 2);
       plat::files().close(a);
       Line l;
       l << "[" + Read(f) + "]";
       Write(f, "xy");
       // createNew succeeds on a fresh name and fails on the existing f.
       return l << "[" + Read(f) + "]" << E(plat::files().createNew(w.root() + "\\new.txt"))
                << E(plat::files().createNew(f));
     }},
    {"files", "rename never replaces and needs the target folder", "e183 1 e3 e2 [new] [old]", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string a = w.root() + "\\a.txt", b = w.root() + "\\b.txt", c = w.root() + "\\c.txt";
       Write(a, "new");
       Write(b, "old");
       // a to b fails because b exists, and a to c succeeds. The move into a missing folder and
       // the rename of a missing file each fail with their own code. Afterwards c holds "new" and
       // b still holds "old".
       return Line() << E(plat::files().rename(a, b)) << E(plat::files().rename(a, c))
                     << E(plat::files().rename(c, w.root() + "\\none\\c.txt"))
                     << E(plat::files().rename(w.root() + "\\missing.txt", w.root() + "\\d.txt"))
                     << "[" + Read(c) + "]" << "[" + Read(b) + "]";
     }},
    {"files", "copy replaces only when asked and never a read-only file", "e80 1 [a] e5 [c] e2", "e80 1 [a] 1 [a] e2",
     kRootIgnoresReadOnly,
     [](World& w) -> std::string {
       std::string a = w.root() + "\\a.txt", b = w.root() + "\\b.txt", c = w.root() + "\\c.txt";
       Write(a, "a");
       Write(b, "b");
       Write(c, "c");
       w.setReadOnly(c);
       // Without replace the copy fails, and with it b becomes "a". Copying over read-only c fails
       // and c keeps "c", while on Wine as root it succeeds and c reads "a". A missing source
       // fails.
       return Line() << E(plat::files().copy(a, b, false)) << E(plat::files().copy(a, b, true)) << "[" + Read(b) + "]"
                     << E(plat::files().copy(a, c, true)) << "[" + Read(c) + "]"
                     << E(plat::files().copy(w.root() + "\\missing", w.root() + "\\d.txt", true));
     }},
    {"files", "a read-only file cannot be written or deleted until its attribute is cleared", "0 0 0 [ro] 1 1 e2",
     "1 1 0 [] 1 1 e2", kRootIgnoresReadOnly,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\ro.txt";
       Write(f, "ro");
       w.setReadOnly(f);
       // Both opens and Deletes fail while the attribute is set. After clearReadOnly the delete
       // succeeds, and clearing a file that is gone fails. In the alternate line, "wb" has
       // truncated the file to "".
       return Line() << B(Opens(f, "r+b")) << B(Opens(f, "wb")) << B(Deletes(f)) << "[" + Read(f) + "]" << B(plat::files().clearReadOnly(f))
                     << B(Deletes(f)) << E(plat::files().clearReadOnly(f));
     }},
    {"files", "removal tells why a file or folder stays",
     "removed missing/2 denied/5 not-empty/145 denied/267 removed removed missing/3",
     nullptr, nullptr,
     [](World& w) -> std::string {
       std::string r = w.root();
       Write(r + "\\ro.txt", "x");
       w.setReadOnly(r + "\\ro.txt");
       plat::files().createDirectory(r + "\\d");
       Write(r + "\\d\\f.txt", "x");
       // Trace: ro.txt goes despite its attribute because the policy is Remove, and the second try
       // finds it missing. removeFile refuses the folder d, and removeDirectory refuses d while it
       // holds f.txt, then refuses a file. f.txt and the emptied d then go, and a file inside the
       // vanished d is missing with a different code.
       return Line() << RemovalName(plat::files().removeFile(r + "\\ro.txt", plat::ReadOnlyFile::Remove))
                     << RemovalName(plat::files().removeFile(r + "\\ro.txt", plat::ReadOnlyFile::Remove))
                     << RemovalName(plat::files().removeFile(r + "\\d", plat::ReadOnlyFile::Remove))
                     << RemovalName(plat::files().removeDirectory(r + "\\d"))
                     << RemovalName(plat::files().removeDirectory(r + "\\d\\f.txt"))
                     << RemovalName(plat::files().removeFile(r + "\\d\\f.txt", plat::ReadOnlyFile::Remove))
                     << RemovalName(plat::files().removeDirectory(r + "\\d"))
                     << RemovalName(plat::files().removeFile(r + "\\d\\f.txt", plat::ReadOnlyFile::Remove));
     }},
    {"files", "a file held open without sharing stays where it is", "in-use/32 e32 0 0 1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\held.txt";
       Write(f, "held");
       w.holdOpen(f);
       // While the file is held, removal reports in-use, rename fails with the same code, Deletes
       // and a "wb" open both fail, and the file still exists.
       return Line() << RemovalName(plat::files().removeFile(f, plat::ReadOnlyFile::Remove))
                     << E(plat::files().rename(f, w.root() + "\\other.txt"))
                     << B(Deletes(f)) << B(Opens(f, "wb")) << B(plat::files().exists(f));
     }},
    {"files", "a folder lists its files and folders, nothing else", "a.txt,sub", nullptr, nullptr,
     [](World& w) -> std::string {
       Write(w.root() + "\\a.txt", "");
       plat::files().createDirectory(w.root() + "\\sub");
       Write(w.root() + "\\sub\\inner.txt", "");
       // Only the root's own entries appear, so sub\inner.txt is not listed, and the names come
       // back sorted.
       return Joined(Names(w.root()));
     }},
    {"files", "a staged file takes its name only when that name is free", "1 [data] 0 [new] [old]", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string scratch = w.root() + "\\scratch.tmp", final = w.root() + "\\final.txt";
       std::uint32_t code = 0;
       // code receives the failure code if openStaged fails; this case does not look at it.
       plat::FileId f = plat::files().openStaged(scratch, code);
       bool written = plat::files().writeStaged(f, "data", 4) && plat::files().flushStaged(f);
       Line l;
       // The first commit succeeds because final does not exist yet, and final then reads "data".
       l << B(written && plat::files().commitStaged(f, scratch, final)) << "[" + Read(final) + "]";
       Write(final, "old");
       plat::FileId g = plat::files().openStaged(scratch, code);
       plat::files().writeStaged(g, "new", 3);
       plat::files().flushStaged(g);
       // With final now present the commit fails, leaving "new" in scratch and "old" in final.
       return l << B(plat::files().commitStaged(g, scratch, final)) << "[" + Read(scratch) + "]"
                << "[" + Read(final) + "]";
     }},
    {"files", "the staged and plain file calls that fail give the system's code",
     "0 e3 e183 0 e3 0 e2", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string scratch = w.root() + "\\scratch.tmp", final = w.root() + "\\final.txt";
       std::uint32_t code = 0;
       Line l;
       // openStaged returns 0 in the missing folder and fills code, and Status::Failure wraps that
       // raw code so E can print it as "e<code>".
       l << B(plat::files().openStaged(w.root() + "\\none\\scratch.tmp", code) != 0)
         << E(plat::Status::Failure(code));
       Write(final, "old");
       plat::FileId f = plat::files().openStaged(scratch, code);
       plat::files().writeStaged(f, "new", 3);
       plat::files().flushStaged(f);
       // Committing onto the existing final fails with its code.
       l << E(plat::files().commitStaged(f, scratch, final));
       // The scratch file left by the failed commit is removed here.
       plat::files().removeFile(scratch, plat::ReadOnlyFile::Leave);
       // This overload of open reports its failure code in code the same way.
       l << B(plat::files().open(w.root() + "\\none\\f.txt", "wb", code) != 0)
         << E(plat::Status::Failure(code));
       return l << B(plat::files().open(w.root() + "\\missing.txt", "rb", code) != 0)
                << E(plat::Status::Failure(code));
     }},
    {"files", "a log appends to what is there and truncates when asked", "[ab] [c]", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\run.log";
       Write(f, "a");
       // false as the second argument keeps the existing "a", so the log holds "ab".
       plat::FileId l = plat::files().openLog(f, false, false);
       plat::files().appendLog(l, "b");
       plat::files().closeLog(l);
       Line line;
       line << "[" + Read(f) + "]";
       // true truncates, leaving only "c".
       l = plat::files().openLog(f, true, false);
       plat::files().appendLog(l, "c");
       plat::files().closeLog(l);
       return line << "[" + Read(f) + "]";
     }},

    // ---- version library ----
    {"version", "a new private file: no copy anywhere", "0x1 cur= dest=<root>\\", nullptr, nullptr,
     [](World& w) -> std::string { return Find(0, "LUMOCNF1.DLL", Slash(w.root())); }},
    {"version", "a copy in the application directory", "0x0 cur=<root>\\ dest=<root>\\", nullptr, nullptr,
     [](World& w) -> std::string {
       Write(w.root() + "\\LUMOCNF2.DLL", "x");
       return Find(0, "LUMOCNF2.DLL", Slash(w.root()));
     }},
    {"version", "a shared file belongs in the system directory", "0x1 cur= dest=<sys>", nullptr, nullptr,
     [](World& w) -> std::string { return Find(plat::kVfffIsSharedFile, "LUMOCNF3.DLL", Slash(w.root())); }},
    {"version", "a copy in the Windows directory only", "0x1 cur=<win> dest=<root>\\", nullptr, nullptr,
     [](World& w) -> std::string {
       // This case writes into the real Windows directory, so it removes the file before
       // returning, using Remove so the attribute cannot stop it.
       std::string there = plat::sys().windowsDirectory() + "\\LUMOCNF4.DLL";
       Write(there, "x");
       std::string s = Find(0, "LUMOCNF4.DLL", Slash(w.root()));
       plat::files().removeFile(there, plat::ReadOnlyFile::Remove);
       return s;
     }},
    {"version", "a copy in use", "0x2 cur=<root>\\ dest=<root>\\", "0x0 cur=<root>\\ dest=<root>\\",
     "Wine's VerFindFile does not look whether the copy it finds is open; Windows reports it in use",
     [](World& w) -> std::string {
       Write(w.root() + "\\LUMOCNF5.DLL", "x");
       // The found copy is held open while findFile runs.
       w.holdOpen(w.root() + "\\LUMOCNF5.DLL");
       return Find(0, "LUMOCNF5.DLL", Slash(w.root()));
     }},
    {"version", "install a fresh file", "0x0 temp=- dest=v1 src=1", nullptr, nullptr,
     [](World& w) -> std::string { return Install(w, VersionedImage(1, 0), nullptr); }},
    {"version", "install a newer file", "0x0 temp=- dest=v2 src=1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string old = VersionedImage(1, 0);
       // v2 goes over an existing v1 without any flags set.
       return Install(w, VersionedImage(2, 0), &old);
     }},
    {"version", "an older file is refused and its copy left", "0x7 temp=VER?.TMP (there) dest=v2 src=1", nullptr,
     nullptr,
     [](World& w) -> std::string {
       std::string newer = VersionedImage(2, 0);
       // v1 over v2 is refused, and the temporary copy stays in dst as VER?.TMP.
       return Install(w, VersionedImage(1, 0), &newer);
     }},
    {"version", "an older file goes in when forced", "0x0 temp=- dest=v1 src=1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string newer = VersionedImage(2, 0);
       // kViffForceInstall overrides the version comparison.
       return Install(w, VersionedImage(1, 0), &newer, plat::kViffForceInstall);
     }},
    {"version", "a read-only destination is write-protected", "0x40 temp=- dest=v1 src=1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string old = VersionedImage(1, 0);
       // The read-only destination is refused with 0x40 and keeps v1.
       return Install(w, VersionedImage(2, 0), &old, plat::kViffDontDeleteOld, true);
     }},
    {"version", "a destination in use", "0x1400 temp=- dest=<held> src=1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string old = VersionedImage(1, 0);
       // The destination is held open during the install.
       return Install(w, VersionedImage(2, 0), &old, plat::kViffDontDeleteOld, false, true);
     }},
    {"version", "a compressed file is expanded", "0x0 temp=- dest=v2 src=1", nullptr, nullptr,
     [](World& w) -> std::string {
       // The source is a compressed form of the v2 image, and dest=v2 shows the installer expanded
       // it.
       return Install(w, testsupport::CompressedLiterals(VersionedImage(2, 0), 'L'), nullptr);
     }},
    {"version", "a missing source cannot be read", "0x10000 temp=- dest=<none> 1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string src = w.root() + "\\src", dst = w.root() + "\\dst";
       plat::files().createDirectory(src);
       plat::files().createDirectory(dst);
       // No source file is written, so installFile finds nothing to read.
       unsigned r = plat::ver().installFile(plat::kViffDontDeleteOld, "NONE.DLL", "NONE.DLL", Slash(src),
                                            Slash(dst), Slash(dst));
       std::string temp = plat::ver().lastTempFile();
       return Line() << Hex(r) << "temp=" + (temp.empty() ? "-" : temp) << "dest=" + Read(dst + "\\NONE.DLL")
                     << B(Names(dst).empty());
     }},
    {"version", "a missing destination folder", "0x800 temp=- dest=<none> 0", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string src = w.root() + "\\src", dst = w.root() + "\\none";
       plat::files().createDirectory(src);
       Write(src + "\\NAME.DLL", VersionedImage(1, 0));
       // dst names a folder that was never made, and exists returning 0 shows installFile did not
       // create it.
       unsigned r = plat::ver().installFile(plat::kViffDontDeleteOld, "NAME.DLL", "NAME.DLL", Slash(src),
                                            Slash(dst), Slash(dst));
       std::string temp = plat::ver().lastTempFile();
       return Line() << Hex(r) << "temp=" + (temp.empty() ? "-" : temp) << "dest=" + Read(dst + "\\NAME.DLL")
                     << B(plat::files().exists(dst));
     }},
    {"version", "install from one folder into another under another name", "0x0 [v1 text] 1", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string src = w.root() + "\\src", dst = w.root() + "\\dst";
       plat::files().createDirectory(src);
       plat::files().createDirectory(dst);
       Write(src + "\\tempfile.tmp", "v1 text");
       // The source and target names differ. A plain text file with no version resource still goes
       // in, and the source remains.
       unsigned r = plat::ver().installFile(plat::kViffDontDeleteOld, "tempfile.tmp", "PLAIN.TXT", Slash(src),
                                            Slash(dst), Slash(dst));
       return Line() << Hex(r) << "[" + Read(dst + "\\PLAIN.TXT") + "]"
                     << B(plat::files().exists(src + "\\tempfile.tmp"));
     }},
    {"version", "the version text of a file", "1 [2.0] 0", nullptr, nullptr,
     [](World& w) -> std::string {
       Write(w.root() + "\\V.DLL", VersionedImage(2, 0));
       Write(w.root() + "\\N.TXT", "no version");
       std::string text, none;
       // Reads "2.0" from the FileVersion string that VersionedImage wrote; the plain text file
       // has none.
       bool ok = plat::ver().fileVersionText(w.root() + "\\V.DLL", text);
       return Line() << B(ok) << "[" + text + "]" << B(plat::ver().fileVersionText(w.root() + "\\N.TXT", none));
     }},

    // ---- registry ----
    {"registry", "text values, their types and sizes", "ok 1 [abc] ok 2 [%x%] more-data 4 missing [abc] fail fail",
     nullptr, nullptr,
     [](World&) -> std::string {
       // k lives for the whole lambda, so the key is removed only after the Line has been built.
       CaseKey k;
       plat::reg().setText(k.get(), "S", "abc", plat::kRegSz);
       plat::reg().setText(k.get(), "E", "%x%", plat::kRegExpandSz);
       // "abc" needs 4 with its terminator: size 4 reads it, and size 3 gives more-data 4. The
       // expand type reads as 2. Query gives plain "fail" both for size 3 and for the missing
       // name.
       return Line() << Text(k.get(), "S", 4) << Text(k.get(), "E", 260) << Text(k.get(), "S", 3)
                     << Text(k.get(), "none", 260) << Query(k.get(), "S", 4) << Query(k.get(), "S", 3)
                     << Query(k.get(), "none", 260);
     }},
    {"registry", "a value that is no text", "unreadable unreadable fail 0x7/4 fail 1 1", nullptr, nullptr,
     [](World&) -> std::string {
       CaseKey k;
       plat::reg().setDword(k.get(), "D", 7);
       plat::reg().setBytes(k.get(), "B", plat::kRegBinary, "xyz");
       // Neither a DWORD nor bytes read as text. Four reads the four-byte DWORD but not the three
       // bytes "xyz", and both values still exist.
       return Line() << Text(k.get(), "D", 260) << Text(k.get(), "B", 260) << Query(k.get(), "D", 260)
                     << Four(k.get(), "D") << Four(k.get(), "B") << B(plat::reg().valueExists(k.get(), "D"))
                     << B(plat::reg().valueExists(k.get(), "B"));
     }},
    {"registry", "a text stored without its terminating zero keeps every character",
     "ok 1 [abc] more-data 4 ok 1 [abc] [abc] fail", nullptr, nullptr,
     [](World&) -> std::string {
       CaseKey k;
       // setBytes stores exactly "abc" under the text type, with no terminator. The read still
       // needs room for 4, so size 3 reports more-data 4 and size 4 returns all three characters.
       plat::reg().setBytes(k.get(), "U", plat::kRegSz, "abc");
       return Line() << Text(k.get(), "U", 260) << Text(k.get(), "U", 3) << Text(k.get(), "U", 4)
                     << Query(k.get(), "U", 260) << Query(k.get(), "U", 3);
     }},
    {"registry", "four bytes of any type", "0x7/4 0x4030201/3 0x636261/1 fail fail", nullptr, nullptr,
     [](World&) -> std::string {
       CaseKey k;
       plat::reg().setDword(k.get(), "D", 7);
       // Four takes any four bytes, low byte first: bytes 01 02 03 04 read as 0x4030201 with type
       // 3, and "abc" with its terminator reads as 0x636261. "abcd" plus its terminator is five
       // bytes and fails.
       plat::reg().setBytes(k.get(), "B", plat::kRegBinary, "\x01\x02\x03\x04");
       plat::reg().setText(k.get(), "S", "abc", plat::kRegSz);
       plat::reg().setText(k.get(), "L", "abcd", plat::kRegSz);
       return Line() << Four(k.get(), "D") << Four(k.get(), "B") << Four(k.get(), "S") << Four(k.get(), "L")
                     << Four(k.get(), "none");
     }},
    {"registry", "a value changes its type when written again", "fail 0x9/4 ok 1 [t]", nullptr, nullptr,
     [](World&) -> std::string {
       CaseKey k;
       plat::reg().setText(k.get(), "V", "text", plat::kRegSz);
       // Writing a DWORD over the text replaces its type, so Query fails and Four reads 0x9/4;
       // writing text again makes the value text once more.
       plat::reg().setDword(k.get(), "V", 9);
       Line l;
       l << Query(k.get(), "V", 260) << Four(k.get(), "V");
       plat::reg().setText(k.get(), "V", "t", plat::kRegSz);
       return l << Text(k.get(), "V", 260);
     }},
    {"registry", "values and keys are deleted", "1 e2 e5 0 1 1 0", nullptr, nullptr,
     [](World&) -> std::string {
       CaseKey k;
       plat::reg().setText(k.get(), "V", "x", plat::kRegSz);
       Line l;
       // The first delete succeeds, and the second fails because the value is gone.
       l << E(plat::reg().deleteValue(k.get(), "V")) << E(plat::reg().deleteValue(k.get(), "V"));
       plat::RegKey sub = plat::reg().create(k.get(), "a\\b", false);
       plat::reg().close(sub);
       // KeyOnly refuses a while it still has the subkey b, and opening the never-made a\c fails.
       // Then b and after it a are deleted, and a can no longer be opened.
       return l << E(plat::reg().deleteKey(k.get(), "a", plat::KeyTree::KeyOnly))
                << B(plat::reg().open(k.get(), "a\\c", plat::RegAccess::Query) != 0)
                << B(plat::reg().deleteKey(k.get(), "a\\b", plat::KeyTree::KeyOnly))
                << B(plat::reg().deleteKey(k.get(), "a", plat::KeyTree::KeyOnly))
                << B(plat::reg().open(k.get(), "a", plat::RegAccess::Query) != 0);
     }},
    {"registry", "a key and everything below it", "1 1 0", nullptr, nullptr,
     [](World&) -> std::string {
       CaseKey k;
       plat::RegKey sub = plat::reg().create(k.get(), "a\\b\\c", false);
       plat::reg().setText(sub, "V", "x", plat::kRegSz);
       plat::reg().close(sub);
       // Opening "A\\B" finds a\b, so key names match regardless of case.
       plat::RegKey opened = plat::reg().open(k.get(), "A\\B", plat::RegAccess::Query);
       plat::reg().close(opened);
       // WithSubkeys removes a together with b, c and the value V.
       return Line() << B(opened != 0) << B(plat::reg().deleteKey(k.get(), "a", plat::KeyTree::WithSubkeys))
                     << B(plat::reg().open(k.get(), "a", plat::RegAccess::Query) != 0);
     }},

    // ---- profiles ----
    {"profile", "a value read back, blanks and quotes trimmed", "[plain] [inner blanks] [quoted] [single] [x]",
     nullptr, nullptr,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\p.ini";
       plat::profile().write(f, "S", "a", "plain");
       plat::profile().write(f, "S", "b", "  inner blanks  ");
       plat::profile().write(f, "S", "c", "\"quoted\"");
       plat::profile().write(f, "S", "d", "'single'");
       // Each read passes a 260-size buffer and the default "x", so a missing key prints "[x]".
       auto r = [&](const char* key) { return "[" + plat::profile().read(f, "S", key, "x", 260) + "]"; };
       // "A" finds key a, so key names match regardless of case. b loses its outer blanks, and c
       // and d lose their quotes.
       return Line() << r("A") << r("b") << r("c") << r("d") << r("none");
     }},
    {"profile", "a short buffer and a deleted key", "[abc] [x] [yyy]", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\p.ini";
       plat::profile().write(f, "S", "k", "abcdef");
       Line l;
       // A size of 4 leaves room for three characters, so "abcdef" reads as "abc".
       l << "[" + plat::profile().read(f, "S", "k", "x", 4) + "]";
       // Writing nullptr deletes k, so the next read gives the default; a default longer than the
       // buffer is cut to "yyy" the same way.
       plat::profile().write(f, "S", "k", nullptr);
       return l << "[" + plat::profile().read(f, "S", "k", "x", 260) + "]"
                << "[" + plat::profile().read(f, "S", "k", "yyyyyy", 4) + "]";
     }},
    {"profile", "a profile in a missing folder cannot be written", "e3 [x]", nullptr, nullptr,
     [](World& w) -> std::string {
       std::string f = w.root() + "\\none\\p.ini";
       // The write fails with its code, and the read falls back to "x".
       return Line() << E(plat::profile().write(f, "S", "k", "v"))
                     << "[" + plat::profile().read(f, "S", "k", "x", 260) + "]";
     }},

    // ---- shell links ----
    {"shell", "a link is saved where its folder exists", "0x0 1 0x80070003 0", nullptr, nullptr,
     [](World& w) -> std::string {
       plat::ShellLink link;
       link.target = w.root() + "\\prog.exe";
       link.description = "Prog";
       // The cast lets Hex print the result's bits. The first save succeeds and creates the file,
       // while the save into a missing folder fails and leaves nothing.
       return Line() << Hex(static_cast<unsigned>(plat::shell().createShortcut(link, w.root() + "\\Prog.lnk")))
                     << B(plat::files().exists(w.root() + "\\Prog.lnk"))
                     << Hex(static_cast<unsigned>(plat::shell().createShortcut(link, w.root() + "\\none\\Prog.lnk")))
                     << B(plat::files().exists(w.root() + "\\none\\Prog.lnk"));
     }},
    {"shell", "a link path longer than Windows takes", "0x8007007A 0", nullptr, nullptr,
     [](World& w) -> std::string {
       plat::ShellLink link;
       link.target = w.root() + "\\prog.exe";
       // The file name alone is 264 characters, more than the 260-character path limit of Windows,
       // so the save fails and no file appears.
       std::string path = w.root() + "\\" + std::string(260, 'n') + ".lnk";
       return Line() << Hex(static_cast<unsigned>(plat::shell().createShortcut(link, path)))
                     << B(plat::files().exists(path));
     }},

    // ---- system ----
    {"system", "free space of a drive that exists and of one that does not", "1 1 0", nullptr, nullptr,
     [](World&) -> std::string {
       std::uint64_t c = 0, none = 0, current = 0;
       // "C:\\" must report some free space, and "" asks for the current drive; the case expects
       // no Q: drive, so that call fails.
       return Line() << B(plat::sys().freeDiskBytes("C:\\", c) && c > 0)
                     << B(plat::sys().freeDiskBytes("", current) && current > 0)
                     << B(plat::sys().freeDiskBytes("Q:\\", none));
     }},
};

// Replaces every occurrence of what, matching ASCII letters regardless of case, while the rest of
// s keeps its case; "C:\TEMP\x" with what "c:\temp" and with "<root>" becomes "<root>\x".
std::string ReplaceNoCase(std::string s, const std::string& what, const std::string& with) {
  // An empty what would match at every position and the loop would never end.
  if (what.empty()) return s;
  auto lower = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return t;
  };
  std::string l = lower(s), w = lower(what);
  // l is kept in step with s so that offsets agree. The search resumes after the inserted text, so
  // a replacement is never searched again.
  for (std::size_t at = l.find(w); at != std::string::npos; at = l.find(w, at + with.size())) {
    s.replace(at, what.size(), with);
    l.replace(at, what.size(), with);
  }
  return s;
}

// VER followed by one to four hex digits and .TMP, as GetTempFileName
// names the library's copies.
std::string TempNames(std::string s) {
  auto upper = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  };
  // upper(s) is recomputed on every turn because replace changes s, and the search resumes one
  // character past the last VER.
  for (std::size_t at = upper(s).find("VER"); at != std::string::npos; at = upper(s).find("VER", at + 1)) {
    std::size_t end = at + 3;
    while (end < s.size() && end - at - 3 < 4 && std::isxdigit(static_cast<unsigned char>(s[end]))) ++end;
    // Needs at least one digit and then ".TMP" in any case, so "ver1a.tmp" becomes "VER?.TMP".
    // "VER12345.TMP" stays, because the character after four digits is not a dot. "VER?.TMP" never
    // matches again, as '?' is not a hex digit.
    if (end > at + 3 && upper(s.substr(end, 4)) == ".TMP") s.replace(at, end + 4 - at, "VER?.TMP");
  }
  return s;
}

// The little-endian pieces of a PE image.
void Put16(std::string& s, std::size_t at, unsigned v) {
  // s must already hold these bytes, because Put16 overwrites and never grows the string.
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  // Low byte first, so 0x00020000 is written as 00 00 02 00.
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}
// Pads with zero bytes to a multiple of 4; 38 bytes grow to 40.
void Pad4(std::string& s) {
  while (s.size() % 4) s += '\0';
}
// Each ASCII character is followed by a zero byte, then comes a two-byte zero terminator; "2.0"
// becomes 8 bytes.
std::string Wide(const char* text) {
  std::string w;
  for (const char* c = text; *c; ++c) w += std::string{*c, '\0'};
  return w + std::string(2, '\0');
}

// One block of a version resource: its key, value and children.
std::string Block(const char* key, const std::string& value, unsigned valueLength, unsigned type,
                  const std::vector<std::string>& children = {}) {
  // Six zero bytes reserve the length, value-length and type words, which are filled in at the
  // end.
  std::string b(6, '\0');
  b += Wide(key);
  // The value starts on a 4-byte boundary, and each child does too.
  Pad4(b);
  b += value;
  for (const std::string& child : children) {
    Pad4(b);
    b += child;
  }
  // The total length is written last so that it covers the key, the padding, the value and every
  // child.
  Put16(b, 0, static_cast<unsigned>(b.size()));
  // The caller gives valueLength instead of it being taken from value: 52 bytes for the fixed
  // info, but text.size()+1 for FileVersion, which is 4 for "2.0" although its wide value holds 8
  // bytes.
  Put16(b, 2, valueLength);
  Put16(b, 4, type);
  return b;
}

}  // namespace

const std::vector<Case>& Cases() { return kCases; }

// The root is replaced first, then the system directory, then the Windows directory. If the system
// directory lies inside the Windows directory, replacing the Windows one first would leave
// "<win>\..." where "<sys>" is expected.
std::string Outcome(const Case& c, World& w, const std::string& windowsDir, const std::string& systemDir) {
  std::string s = c.run(w);
  s = ReplaceNoCase(s, w.root(), "<root>");
  s = ReplaceNoCase(s, systemDir, "<sys>");
  s = ReplaceNoCase(s, windowsDir, "<win>");
  // Temporary copy names are collapsed last, once the paths are gone.
  return TempNames(s);
}

// Install compares whole files against these images, so two calls with the same numbers must give
// the same bytes; only the version numbers and the version text differ between images.
std::string VersionedImage(unsigned major, unsigned minor) {
  std::string fixed(52, '\0');
  Put32(fixed, 0, 0xFEEF04BD);
  Put32(fixed, 4, 0x00010000);
  // File version at 8 and product version at 16, both major<<16|minor, so 2.0 gives 0x00020000.
  Put32(fixed, 8, major << 16 | minor);
  Put32(fixed, 16, major << 16 | minor);
  Put32(fixed, 24, 0x3F);
  Put32(fixed, 32, 0x00040004);  // Windows NT, 32 bits
  Put32(fixed, 36, 2);           // a DLL
  std::string text = std::to_string(major) + "." + std::to_string(minor);
  std::string info = Block(
      "VS_VERSION_INFO", fixed, 52, 0,
      {Block("StringFileInfo", "", 0, 1,
             {Block("040904E4", "", 0, 1,
                    {Block("FileVersion", Wide(text.c_str()), static_cast<unsigned>(text.size() + 1), 1)})}),
       Block("VarFileInfo", "", 0, 1, {Block("Translation", std::string("\x09\x04\xE4\x04", 4), 4, 0)})});

  // The resource section: type 16 (version), name 1, language 0x409.
  std::string rsrc(0x58, '\0');
  // Each directory is 0x18 bytes: a 16-byte header whose id-entry count sits at offset 14, then
  // one 8-byte entry of id and target.
  auto dir = [&](std::size_t at, unsigned id, std::uint32_t to) {
    Put16(rsrc, at + 14, 1);  // one entry with an id
    Put32(rsrc, at + 16, id);
    Put32(rsrc, at + 20, to);
  };
  // Targets with the high bit set point to the next directory, so the chain runs 0x00, 0x18, 0x30;
  // the last entry lacks that bit and points to the data entry at 0x48.
  dir(0x00, 16, 0x80000000u | 0x18);
  dir(0x18, 1, 0x80000000u | 0x30);
  dir(0x30, 0x409, 0x48);
  // The data entry holds the address of info, which follows the 0x58-byte table in a section
  // loaded at 0x1000, and its size.
  Put32(rsrc, 0x48, 0x1000 + 0x58);
  Put32(rsrc, 0x4C, static_cast<std::uint32_t>(info.size()));
  rsrc += info;
  // Rounds up to a multiple of 0x200, so 0x2F4 bytes become 0x400.
  std::uint32_t rawSize = static_cast<std::uint32_t>((rsrc.size() + 0x1FF) & ~std::size_t{0x1FF});

  // The headers fill the first 0x200 bytes, and the section's raw data starts right after them.
  std::string pe(0x200, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  // The PE header starts at 0x40, right after the DOS header.
  Put32(pe, 0x3C, 0x40);
  pe.replace(0x40, 4, std::string("PE\0\0", 4));
  Put16(pe, 0x44, 0x14C);   // i386
  Put16(pe, 0x46, 1);       // one section
  Put16(pe, 0x54, 0xE0);    // optional header size
  Put16(pe, 0x56, 0x2102);  // executable, 32 bits, DLL
  // The optional header follows the 20-byte file header at 0x58 and spans 0xE0 bytes.
  std::size_t o = 0x58;
  // 0x10B marks a 32-bit optional header. Offset 8 holds the initialised data size, 28 the image
  // base, and 32 and 36 the section and file alignments.
  Put16(pe, o + 0, 0x10B);
  Put32(pe, o + 8, rawSize);
  Put32(pe, o + 20, 0x1000);
  Put32(pe, o + 24, 0x1000);
  Put32(pe, o + 28, 0x10000000);
  Put32(pe, o + 32, 0x1000);
  Put32(pe, o + 36, 0x200);
  Put16(pe, o + 40, 4);
  Put16(pe, o + 48, 4);
  // The image size is one page for the headers plus the section rounded up to a page, so a rawSize
  // of 0x400 gives 0x2000.
  Put32(pe, o + 56, 0x1000 + ((rawSize + 0xFFF) & ~0xFFFu));
  Put32(pe, o + 60, 0x200);
  Put16(pe, o + 68, 2);  // Windows GUI
  Put32(pe, o + 72, 0x100000);
  Put32(pe, o + 76, 0x1000);
  Put32(pe, o + 80, 0x100000);
  Put32(pe, o + 84, 0x1000);
  // There are sixteen data directories, and entry 2, the resource one, points at the section.
  Put32(pe, o + 92, 16);
  Put32(pe, o + 96 + 2 * 8, 0x1000);
  Put32(pe, o + 96 + 2 * 8 + 4, static_cast<std::uint32_t>(rsrc.size()));
  // The section header follows the optional header at 0x138.
  std::size_t sh = o + 0xE0;
  pe.replace(sh, 8, std::string(".rsrc\0\0\0", 8));
  Put32(pe, sh + 8, static_cast<std::uint32_t>(rsrc.size()));
  Put32(pe, sh + 12, 0x1000);
  Put32(pe, sh + 16, rawSize);
  Put32(pe, sh + 20, 0x200);
  Put32(pe, sh + 36, 0x40000040);  // initialised data, readable
  // The section is padded to its raw size so that the file length matches what the headers
  // declare.
  rsrc.resize(rawSize, '\0');
  return pe + rsrc;
}

}  // namespace conformance
