#include "platform/fake/fake_platform.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fake {

// Example: "C:/Win/X.INI" becomes "c:\win\x.ini"; bytes outside ASCII are kept.
std::string Fold(const std::string& s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c == '/') c = '\\';
  }
  return r;
}

namespace {

// Example: "c:\a\b" gives "c:\a", "c:\a" gives "c:", and a path with no separator gives empty.
std::string ParentOf(const std::string& folded) {
  std::size_t cut = folded.find_last_of('\\');
  return cut == std::string::npos ? std::string() : folded.substr(0, cut);
}

// A drive with no separator, which is what ParentOf leaves for a file in a drive's root.
bool IsRoot(const std::string& folded) { return folded.size() == 2 && folded[1] == ':'; }

}  // namespace

// ---- System ----
bool FakeSystem::searchPath(const std::string& name, std::string& found) {
  // onPath is keyed by folded names; `found` gets the stored value as it was put in.
  auto it = onPath.find(Fold(name));
  if (it == onPath.end()) return false;
  found = it->second;
  return true;
}

// As GetFullPathName resolves a path: "/" is "\\"; a path without a
// drive is taken against the current folder ("\\x" against its drive's
// root, "C:x" against it when it is on that drive, else against that
// drive's root); "." goes, ".." takes away one level but never the root
// (a drive or \\server\share); doubled separators count once; a level
// loses its trailing dots, the last level its trailing dots and blanks;
// a trailing separator stays.
bool FakeSystem::fullPathName(const std::string& path, std::string& out) {
  std::string in = path;
  for (char& c : in)
    if (c == '/') c = '\\';
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string cur = currentDir;
  for (char& c : cur)
    if (c == '/') c = '\\';
  // The current folder's drive, or "C:" when it names none.
  auto driveOf = [&](const std::string& p) { return p.size() >= 2 && p[1] == ':' ? p.substr(0, 2) : std::string("C:"); };
  std::string root, rest;
  // Example: "\\srv\pub\a" has server at 5 and share at 9, so root is "\\srv\pub" and rest "\a";
  // with no separator after the share, the whole input is the root and rest is empty.
  if (in.rfind("\\\\", 0) == 0) {
    std::size_t server = in.find('\\', 2);
    std::size_t share = server == std::string::npos ? server : in.find('\\', server + 1);
    root = in.substr(0, share);
    rest = share == std::string::npos ? std::string() : in.substr(share);
  } else if (in.size() >= 2 && isLetter(in[0]) && in[1] == ':') {
    root = in.substr(0, 2);
    if (in.size() >= 3 && in[2] == '\\') {
      rest = in.substr(2);
    } else if (Fold(driveOf(cur)) == Fold(root)) {
      rest = cur.substr(2) + "\\" + in.substr(2);
    } else {
      rest = "\\" + in.substr(2);
    }
  } else if (!in.empty() && in[0] == '\\') {
    root = driveOf(cur);
    rest = in;
  } else {
    root = driveOf(cur);
    // Example: current "C:\work" and "a\..\b" give rest "\work\a\..\b", which the loop below
    // reduces to "C:\work\b".
    rest = cur.substr(root.size()) + "\\" + in;
  }
  // A lone "D:" also counts as trailing, so it comes out as "D:\".
  bool trailing = !in.empty() && (in.back() == '\\' || (in.size() == 2 && in[1] == ':'));
  std::vector<std::string> names;
  std::size_t at = 0;
  // `<=` makes the loop visit the name after the last separator once, even when it is empty.
  while (at <= rest.size()) {
    std::size_t end = rest.find('\\', at);
    if (end == std::string::npos) end = rest.size();
    std::string name = rest.substr(at, end - at);
    // True when nothing but separators follows this name, which decides whether blanks are trimmed
    // too.
    bool last = rest.find_first_not_of('\\', end) == std::string::npos;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      // Example: "name. " as the last level becomes "name", "x.." in the middle becomes "x", and a
      // level of only dots or blanks, such as "...", is dropped.
      std::size_t keep = name.find_last_not_of(last ? ". " : ".");
      if (keep != std::string::npos) names.push_back(name.substr(0, keep + 1));
    }
    at = end + 1;
  }
  out = root;
  for (const std::string& n : names) out += "\\" + n;
  // Example: current "C:\work" and "..\tmp\" give names [tmp] and a trailing separator, so
  // "C:\tmp\"; no names at all give the root with its separator.
  if (names.empty() || trailing) out += "\\";
  return true;
}

bool FakeSystem::freeDiskBytes(const std::string& root, std::uint64_t& bytes) {
  // An empty root means the current folder's drive; the map is keyed by the upper-case drive
  // letter.
  const std::string& of = root.empty() ? currentDir : root;
  if (of.size() < 2 || of[1] != ':') return false;
  auto it = freeSpace.find(static_cast<char>(std::toupper(static_cast<unsigned char>(of[0]))));
  if (it == freeSpace.end()) return false;
  bytes = it->second;
  return true;
}

std::string FakeSystem::loadString(unsigned id) {
  auto it = strings.find(id);
  // An unknown id gives "#" and the number, so the caller can see which id was asked for.
  return it != strings.end() ? it->second : "#" + std::to_string(id);
}

// ---- Profiles ----
void FakeProfile::set(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) {
  // File, section and key are folded at every level.
  data[Fold(file)][Fold(section)][Fold(key)] = value;
}

bool FakeProfile::has(const std::string& file, const std::string& section,
                      const std::string& key) const {
  auto f = data.find(Fold(file));
  if (f == data.end()) return false;
  auto s = f->second.find(Fold(section));
  if (s == f->second.end()) return false;
  return s->second.count(Fold(key)) != 0;
}

std::string FakeProfile::get(const std::string& file, const std::string& section,
                             const std::string& key) const {
  if (!has(file, section, key)) return {};
  return data.at(Fold(file)).at(Fold(section)).at(Fold(key));
}

std::string FakeProfile::read(const std::string& file, const std::string& section,
                              const std::string& key, const std::string& def, std::size_t size) {
  // A zero size gives nothing; otherwise size counts a terminator, so size 5 keeps at most 4
  // characters.
  if (size == 0) return {};
  std::string v;
  if (has(file, section, key)) {
    // The profile API hands out a value without the blanks around it and
    // without one pair of quotes (double or single) enclosing it.
    v = get(file, section, key);
    std::size_t first = v.find_first_not_of(" \t"), last = v.find_last_not_of(" \t");
    v = first == std::string::npos ? std::string() : v.substr(first, last - first + 1);
    // Example: '  "ab c"  ' is trimmed to '"ab c"' and then loses its quotes; a pair is removed
    // only when the first and last characters match.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  } else {
    // A default loses its trailing blanks.
    v = def;
    while (!v.empty() && v.back() == ' ') v.pop_back();
  }
  if (v.size() > size - 1) v.resize(size - 1);
  return v;
}

plat::Status FakeProfile::write(const std::string& file, const std::string& section,
                                const std::string& key, const char* value) {
  // Checked before anything else: such a write is neither recorded nor applied.
  if (failingFiles.count(Fold(file))) return plat::Status::Failure(plat::kErrorAccessDenied);
  // The profile is a file: its folder must exist.
  if (files) {
    std::string folded = Fold(file), parent = ParentOf(folded);
    // A write is refused only when the file does not exist and its folder is neither known nor a
    // drive root; without a FakeFiles this check is skipped.
    if (!files->dirs.count(parent) && !IsRoot(parent) && !files->files.count(folded))
      return plat::Status::Failure(plat::kErrorPathNotFound);
  }
  // Each accepted write is recorded with a flag for a null value, which asks for deletion.
  writes.push_back({file, section, key, value == nullptr, value ? value : ""});
  if (value) {
    set(file, section, key, value);
  } else {
    // A null value removes only the key; the section stays, even when left empty.
    auto f = data.find(Fold(file));
    if (f != data.end()) {
      auto s = f->second.find(Fold(section));
      if (s != f->second.end()) s->second.erase(Fold(key));
    }
  }
  return {};
}

// ---- Registry ----
namespace {
constexpr std::uint32_t kErrorInvalidHandle = 6, kErrorInvalidParameter = 87, kErrorInvalidSecurityDescriptor = 1338;
}  // namespace

// The predefined roots have fixed names; any other handle gives empty here.
std::string FakeRegistry::RootName(plat::RegKey root) {
  switch (root) {
    case plat::kClassesRoot: return "hkcr";
    case plat::kCurrentUser: return "hkcu";
    case plat::kLocalMachine: return "hklm";
    default: return {};
  }
}

// A root first, then the handle table; an unknown or closed handle gives empty.
std::string FakeRegistry::pathOf(plat::RegKey k) const {
  std::string root = RootName(k);
  if (!root.empty()) return root;
  auto it = handles_.find(k);
  return it == handles_.end() ? std::string() : it->second;
}

// An unknown handle fails as an invalid handle; a handle whose key has since been deleted fails
// with kErrorKeyDeleted.
FakeRegistry::Key* FakeRegistry::keyOf(plat::RegKey k, plat::Status& failure) {
  std::string path = pathOf(k);
  constexpr std::uint32_t kErrorKeyDeleted = 1018;
  if (path.empty()) {
    failure = plat::Status::Failure(kErrorInvalidHandle);
    return nullptr;
  }
  auto it = keys.find(path);
  if (it == keys.end()) {
    failure = plat::Status::Failure(kErrorKeyDeleted);
    return nullptr;
  }
  return &it->second;
}

// Handles count up from next_ and are never reused; each open gives a new one, even for the same
// path.
plat::RegKey FakeRegistry::handleFor(const std::string& path) {
  plat::RegKey h = next_++;
  handles_[h] = path;
  return h;
}

void FakeRegistry::setString(const std::string& fullPath, const std::string& name,
                             const std::string& value) {
  std::string p = Fold(fullPath);
  // every level exists, as RegCreateKeyEx would leave it
  for (std::size_t cut = p.find('\\'); cut != std::string::npos; cut = p.find('\\', cut + 1))
    keys[p.substr(0, cut)];
  keys[p].strings[Fold(name)] = value;
}

bool FakeRegistry::hasKey(const std::string& fullPath) const { return keys.count(Fold(fullPath)); }

std::string FakeRegistry::getString(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return {};
  auto v = k->second.strings.find(Fold(name));
  return v == k->second.strings.end() ? std::string() : v->second;
}

// `code` is set before each check, so the check that fails leaves its own code; readOnlyKeys
// refuse only full access, never reading.
plat::RegKey FakeRegistry::open(plat::RegKey parent, const std::string& path, plat::RegAccess access,
                                std::uint32_t& code) {
  std::string base = pathOf(parent);
  code = kErrorInvalidHandle;
  if (base.empty()) return 0;
  std::string full = path.empty() ? base : base + "\\" + Fold(path);
  code = plat::kErrorFileNotFound;
  if (!keys.count(full)) return 0;
  code = plat::kErrorAccessDenied;
  if (access == plat::RegAccess::All && readOnlyKeys.count(full)) return 0;
  code = 0;
  return handleFor(full);
}

// Checks run in order: bad parent, then a null DACL the registry cannot give, then a refused key;
// only then are all ancestors made. nullDacl is recorded only when the key is new.
plat::RegKey FakeRegistry::create(plat::RegKey parent, const std::string& path, bool nullDacl,
                                  std::uint32_t& code) {
  std::string base = pathOf(parent);
  code = kErrorInvalidHandle;
  if (base.empty()) return 0;
  std::string full = path.empty() ? base : base + "\\" + Fold(path);
  code = kErrorInvalidSecurityDescriptor;
  if (nullDacl && nullDaclUnavailable) return 0;
  code = plat::kErrorAccessDenied;
  if (failingCreate.count(full) || readOnlyKeys.count(full)) return 0;
  code = 0;
  for (std::size_t cut = full.find('\\'); cut != std::string::npos; cut = full.find('\\', cut + 1))
    keys[full.substr(0, cut)];
  bool fresh = !keys.count(full);
  Key& k = keys[full];
  if (fresh) k.nullDacl = nullDacl;
  return handleFor(full);
}

// Only the handle goes; the key stays.
void FakeRegistry::close(plat::RegKey key) { handles_.erase(key); }

bool FakeRegistry::valueExists(plat::RegKey key, const std::string& name) {
  return hasValue(pathOf(key), name);
}

// Names from all three maps, with duplicates removed and sorted by the set, in folded form; a
// missing key gives false and no names.
bool FakeRegistry::valueNames(plat::RegKey key, std::vector<std::string>& names) {
  names.clear();
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  std::set<std::string> all;
  for (const auto& [n, v] : k->second.strings) all.insert(n);
  for (const auto& [n, v] : k->second.dwords) all.insert(n);
  for (const auto& [n, v] : k->second.bytes) all.insert(n);
  names.assign(all.begin(), all.end());
  return true;
}

bool FakeRegistry::hasValue(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return false;
  std::string n = Fold(name);
  return k->second.strings.count(n) || k->second.dwords.count(n) || k->second.bytes.count(n);
}

// 0 for a missing key or a name that holds no four-byte number.
std::uint32_t FakeRegistry::dwordOf(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return 0;
  auto v = k->second.dwords.find(Fold(name));
  return v == k->second.dwords.end() ? 0 : v->second;
}

// The data of a text or raw value as the registry holds it: a text written
// as text has its terminating zero, raw data has what was given.
bool FakeRegistry::StoredData(const Key& k, const std::string& folded, std::string& data,
                              std::uint32_t& type) {
  // A text gets its terminating zero appended; the types map holds only types other than kRegSz,
  // so no entry means kRegSz.
  if (auto s = k.strings.find(folded); s != k.strings.end()) {
    data = s->second + '\0';
    auto t = k.types.find(folded);
    type = t == k.types.end() ? plat::kRegSz : t->second;
    return true;
  }
  if (auto b = k.bytes.find(folded); b != k.bytes.end()) {
    data = b->second.second;
    type = b->second.first;
    return true;
  }
  return false;
}

// A stored number is returned as kRegDword; any other value of exactly four bytes is read low byte
// first, so raw bytes 01 02 03 04 give 0x04030201.
bool FakeRegistry::readFourBytes(plat::RegKey key, const std::string& name, std::uint32_t& value,
                                 std::uint32_t& type) {
  value = type = 0;
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  std::string n = Fold(name);
  auto d = k->second.dwords.find(n);
  if (d != k->second.dwords.end()) {
    value = d->second;
    type = plat::kRegDword;
    return true;
  }
  // Any value of four bytes, whatever its type: a text of three characters
  // and its terminating zero as well.
  std::string data;
  if (!StoredData(k->second, n, data, type) || data.size() != 4) {
    type = 0;
    return false;
  }
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
  return true;
}

// The name loses any earlier value in every map; four bytes of kRegDword become a number, which
// then reads back through dwords, and anything else is kept raw with its type.
plat::Status FakeRegistry::setBytes(plat::RegKey key, const std::string& name, std::uint32_t type,
                                    const std::string& bytes) {
  plat::Status failure;
  Key* k = keyOf(key, failure);
  if (!k) return failure;
  std::string n = Fold(name);
  k->strings.erase(n);
  k->dwords.erase(n);
  k->types.erase(n);
  if (type == plat::kRegDword && bytes.size() == 4) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
    k->bytes.erase(n);
    k->dwords[n] = v;
  } else {
    k->bytes[n] = {type, bytes};
  }
  return {};
}

// A name held only as a number is Unreadable and one that is absent is Missing, both with type
// kRegSz. size counts bytes with the terminator: text "abcd" takes 5, so size 4 gives MoreData
// with needed 5 and size 5 gives Ok; raw "abcd" without a zero also needs 5. Output stops at the
// first zero.
plat::RegRead FakeRegistry::readText(plat::RegKey key, const std::string& name, std::size_t size,
                                     std::string& out, std::uint32_t& type, std::size_t& needed) {
  needed = 0;
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return plat::RegRead::Unreadable;
  std::string n = Fold(name);
  std::string data;
  if (!StoredData(k->second, n, data, type)) {
    type = plat::kRegSz;
    return k->second.dwords.count(n) ? plat::RegRead::Unreadable : plat::RegRead::Missing;
  }
  if (type != plat::kRegSz && type != plat::kRegExpandSz) return plat::RegRead::Unreadable;
  if (size == 0) return plat::RegRead::Unreadable;
  if (data.size() > size) {
    needed = data.size();
    return plat::RegRead::MoreData;
  }
  // Without its terminating zero the text needs one byte more than it has.
  if (data.size() == size && data.back() != '\0') {
    needed = size + 1;
    return plat::RegRead::MoreData;
  }
  out = data.substr(0, data.find('\0'));
  return plat::RegRead::Ok;
}

// kRegSz leaves no entry in types; other types are kept there.
plat::Status FakeRegistry::setText(plat::RegKey key, const std::string& name, const std::string& value,
                                   std::uint32_t type) {
  plat::Status failure;
  Key* k = keyOf(key, failure);
  if (!k) return failure;
  k->dwords.erase(Fold(name));
  k->bytes.erase(Fold(name));
  k->strings[Fold(name)] = value;
  if (type == plat::kRegSz)
    k->types.erase(Fold(name));
  else
    k->types[Fold(name)] = type;
  return {};
}

// 0 for a missing key and for any name not held as text, numbers included.
std::uint32_t FakeRegistry::typeOf(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return 0;
  if (!k->second.strings.count(Fold(name))) return 0;
  auto t = k->second.types.find(Fold(name));
  return t == k->second.types.end() ? plat::kRegSz : t->second;
}

plat::Status FakeRegistry::setDword(plat::RegKey key, const std::string& name, std::uint32_t value) {
  plat::Status failure;
  Key* k = keyOf(key, failure);
  if (!k) return failure;
  k->strings.erase(Fold(name));
  k->types.erase(Fold(name));
  k->bytes.erase(Fold(name));
  k->dwords[Fold(name)] = value;
  return {};
}

// With KeyOnly, the first key at or after full + "\" shares that prefix only when a subkey exists,
// since the map is ordered; the tree form erases the key and everything under it, and handles
// still open on them then fail through keyOf.
plat::Status FakeRegistry::deleteKey(plat::RegKey parent, const std::string& path, plat::KeyTree tree) {
  std::string full = pathOf(parent) + "\\" + Fold(path);
  if (!keys.count(full)) return plat::Status::Failure(plat::kErrorFileNotFound);
  if (tree == plat::KeyTree::KeyOnly) {
    // Windows NT refuses a key that still has subkeys as access denied.
    auto below = keys.lower_bound(full + "\\");
    if (below != keys.end() && below->first.rfind(full + "\\", 0) == 0)
      return plat::Status::Failure(plat::kErrorAccessDenied);
    keys.erase(full);
    return {};
  }
  for (auto it = keys.begin(); it != keys.end();) {
    if (it->first == full || it->first.rfind(full + "\\", 0) == 0) {
      it = keys.erase(it);
    } else {
      ++it;
    }
  }
  return {};
}

plat::Status FakeRegistry::deleteValue(plat::RegKey key, const std::string& name) {
  plat::Status failure;
  Key* k = keyOf(key, failure);
  if (!k) return failure;
  k->types.erase(Fold(name));
  // The erase counts are summed: when no map held the name, the call fails with file not found.
  bool had = k->strings.erase(Fold(name)) + k->dwords.erase(Fold(name)) + k->bytes.erase(Fold(name)) > 0;
  return plat::Status::Of(had, plat::kErrorFileNotFound);
}

// ---- Files ----
void FakeFiles::put(const std::string& path, const std::string& content) {
  std::string p = Fold(path);
  std::vector<std::string> parents;
  for (std::string d = ParentOf(p); !d.empty() && !IsRoot(d); d = ParentOf(d)) parents.push_back(d);
  for (auto d = parents.rbegin(); d != parents.rend(); ++d) {
    announce(*d, true);
    dirs.insert(*d);
  }
  announce(p);
  report(PathOp::Write, p);
  files[p] = content;
  if (onChange) onChange();
}

// Fails for a folder, or for a new file whose folder cannot take files; unlike put, no report is
// made and no folders are created.
bool FakeFiles::place(const std::string& path, const std::string& content) {
  std::string p = Fold(path);
  if (dirs.count(p) || (!files.count(p) && !canCreateIn(p))) return false;
  announce(p);
  files[p] = content;
  if (onChange) onChange();
  return true;
}

bool FakeFiles::has(const std::string& path) const { return files.count(Fold(path)) != 0; }

std::string FakeFiles::get(const std::string& path) const {
  auto it = files.find(Fold(path));
  return it == files.end() ? std::string() : it->second;
}

// unwritable is checked first, so it refuses even a drive root.
bool FakeFiles::canCreateIn(const std::string& folded) const {
  std::string parent = ParentOf(folded);
  if (unwritable.count(parent)) return false;
  return IsRoot(parent) || dirs.count(parent);
}

// Example: "c:\a\b.txt" with no "c:\a" gives path not found; with it, file not found.
std::uint32_t FakeFiles::missingCode(const std::string& folded) const {
  std::string parent = ParentOf(folded);
  return IsRoot(parent) || dirs.count(parent) ? plat::kErrorFileNotFound : plat::kErrorPathNotFound;
}

std::uint32_t FakeFiles::createFailure(const std::string& folded) const {
  return unwritable.count(ParentOf(folded)) ? plat::kErrorAccessDenied : plat::kErrorPathNotFound;
}

// Links are followed first. A folder gives access denied and a file in inUse a sharing violation;
// "r+" also writes, "w" empties the file, "a" starts at its end and writes there, and any other
// first letter gives invalid parameter. Read-only refuses every write mode.
plat::FileId FakeFiles::open(const std::string& path, const char* mode, std::uint32_t& code) {
  std::string p = followLinks(Fold(path));
  OpenFile f;
  f.path = p;
  // A file held open without sharing cannot be opened again at all.
  code = plat::kErrorAccessDenied;
  if (dirs.count(p)) return 0;
  code = plat::kErrorSharingViolation;
  if (inUse.count(p)) return 0;
  code = plat::kErrorAccessDenied;
  switch (mode[0]) {
    case 'r':
      f.write = std::strchr(mode, '+') != nullptr;
      if (!files.count(p)) {
        code = missingCode(p);
        return 0;
      }
      if (f.write && readOnly.count(p)) return 0;
      break;
    case 'w':
    case 'a':
      if (readOnly.count(p)) return 0;
      if (!files.count(p) && !canCreateIn(p)) {
        code = createFailure(p);
        return 0;
      }
      announce(p);
      f.write = true;
      if (mode[0] == 'w') {
        if (!files[p].empty()) report(PathOp::Truncate, p);
        files[p].clear();
      } else {
        f.append = true;
        f.pos = files[p].size();
      }
      break;
    default:
      code = kErrorInvalidParameter;
      return 0;
  }
  code = 0;
  plat::FileId id = next_++;
  open_[id] = f;
  return id;
}

void FakeFiles::close(plat::FileId f) {
  // The result of the flush is dropped; data it cut stays cut.
  flush(f);  // what a close cannot write is lost
  open_.erase(f);
}

// Only with fullOnlyAtFlush: a file over writeLimit is cut to it and the flush fails; writeLimit
// 100 and 150 bytes leave 100.
plat::Status FakeFiles::flush(plat::FileId id) {
  auto it = open_.find(id);
  if (it == open_.end()) return plat::Status::Failure(kErrorInvalidHandle);
  if (!it->second.write || !fullOnlyAtFlush) return {};
  std::string& data = files[it->second.path];
  if (data.size() <= writeLimit) return {};
  data.resize(writeLimit);
  if (onChange) onChange();
  return plat::Status::Failure(plat::kErrorDiskFull);
}

// At or past the end it reads 0 bytes.
std::size_t FakeFiles::read(plat::FileId id, void* buf, std::size_t n) {
  auto it = open_.find(id);
  if (it == open_.end()) return 0;
  const std::string& data = files[it->second.path];
  if (it->second.pos >= data.size()) return 0;
  std::size_t take = std::min(n, data.size() - it->second.pos);
  std::memcpy(buf, data.data() + it->second.pos, take);
  it->second.pos += take;
  return take;
}

// Append mode moves to the end before each write. Without fullOnlyAtFlush the position is capped
// at writeLimit: limit 10, position 8 and 5 bytes store 2 and fail with disk full; a write past
// the end zero-fills the gap.
plat::Status FakeFiles::write(plat::FileId id, const void* buf, std::size_t n) {
  auto it = open_.find(id);
  if (it == open_.end()) return plat::Status::Failure(kErrorInvalidHandle);
  if (!it->second.write) return plat::Status::Failure(plat::kErrorAccessDenied);
  report(PathOp::Write, it->second.path);
  std::string& data = files[it->second.path];
  if (it->second.append) it->second.pos = data.size();
  std::size_t limit = fullOnlyAtFlush ? static_cast<std::size_t>(-1) : writeLimit;
  std::size_t room = limit > it->second.pos ? limit - it->second.pos : 0;
  std::size_t take = std::min(n, room);
  if (data.size() < it->second.pos + take) data.resize(it->second.pos + take);
  std::memcpy(&data[it->second.pos], buf, take);
  it->second.pos += take;
  if (onChange) onChange();
  return plat::Status::Of(take == n, plat::kErrorDiskFull);
}

// Every offset is recorded, even one refused; a negative offset is refused.
bool FakeFiles::seek(plat::FileId id, long offset) {
  seeks.push_back(offset);
  auto it = open_.find(id);
  if (it == open_.end() || offset < 0) return false;
  it->second.pos = static_cast<std::size_t>(offset);
  return true;
}

// Reads as fgets does in text mode: a CR before LF is dropped, a line ends after LF or size - 1
// characters, and false means the end was reached. Example: "ab\r\ncd" gives "ab\n", then "cd",
// then false; a lone CR is kept.
bool FakeFiles::readLine(plat::FileId id, char* buf, int size) {
  auto it = open_.find(id);
  if (it == open_.end() || size < 2) return false;
  const std::string& data = files[it->second.path];
  std::size_t& pos = it->second.pos;
  if (pos >= data.size()) return false;
  int n = 0;
  while (n < size - 1 && pos < data.size()) {
    char c = data[pos++];
    if (c == '\r' && pos < data.size() && data[pos] == '\n') continue;  // text mode
    buf[n++] = c;
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return true;
}

// An existing file or folder fails as file exists; otherwise an empty file is made.
plat::Status FakeFiles::createNew(const std::string& path) {
  std::string p = Fold(path);
  if (files.count(p) || dirs.count(p)) return plat::Status::Failure(plat::kErrorFileExists);
  if (!canCreateIn(p)) return plat::Status::Failure(createFailure(p));
  announce(p);
  files[p];
  return {};
}

// Links are followed; a drive root always exists.
bool FakeFiles::exists(const std::string& path) {
  std::string p = followLinks(Fold(path));
  return files.count(p) || dirs.count(p) || IsRoot(p);
}

// Trailing separators go first, so "c:\new\" makes "c:\new"; only one level is made, and its
// parent must already take files.
plat::Status FakeFiles::createDirectory(const std::string& path) {
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  if (files.count(p) || dirs.count(p)) return plat::Status::Failure(plat::kErrorAlreadyExists);
  if (!canCreateIn(p)) return plat::Status::Failure(createFailure(p));
  announce(p, true);
  dirs.insert(p);
  return {};
}

// A failure to create is returned as it is; only a created folder is added to openDirs.
plat::Status FakeFiles::createOpenDirectory(const std::string& path) {
  if (plat::Status made = createDirectory(path); !made) return made;
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  openDirs.insert(p);
  return {};
}

// Checks in order: missing source, either side in inUse, an existing target without overwrite, a
// read-only target, a new target in a folder that refuses it. Links are not followed. writeLimit
// applies to the whole file: 150 bytes with a limit of 100 leave 100 and fail with disk full.
plat::Status FakeFiles::copy(const std::string& from, const std::string& to, bool overwrite) {
  std::string f = Fold(from), t = Fold(to);
  if (!files.count(f)) return plat::Status::Failure(missingCode(f));
  if (inUse.count(f) || inUse.count(t)) return plat::Status::Failure(plat::kErrorSharingViolation);
  if (files.count(t) && !overwrite) return plat::Status::Failure(plat::kErrorFileExists);
  if (files.count(t) && readOnly.count(t)) return plat::Status::Failure(plat::kErrorAccessDenied);
  if (!files.count(t) && !canCreateIn(t)) return plat::Status::Failure(createFailure(t));
  announce(t);
  report(PathOp::Write, t);
  // As Wine copies: the target is made (or emptied) first, and a copy that
  // does not fit leaves the part that did.
  bool fits = files[f].size() <= writeLimit;
  files[t] = fits ? files[f] : files[f].substr(0, writeLimit);
  if (onChange) onChange();
  return plat::Status::Of(fits, plat::kErrorDiskFull);
}

// Renaming a file onto itself succeeds and keeps its content, with no Remove reported; any other
// existing target fails.
plat::Status FakeFiles::rename(const std::string& from, const std::string& to) {
  std::string f = Fold(from), t = Fold(to);
  if (!files.count(f)) return plat::Status::Failure(missingCode(f));
  if (inUse.count(f)) return plat::Status::Failure(plat::kErrorSharingViolation);
  if (f != t && files.count(t)) return plat::Status::Failure(plat::kErrorAlreadyExists);
  if (f != t && !canCreateIn(t)) return plat::Status::Failure(createFailure(t));
  std::string content = files[f];
  if (f != t) report(PathOp::Remove, f);
  files.erase(f);
  announce(t);
  files[t] = content;
  if (onChange) onChange();
  return {};
}

// attributeChanges records the path as the caller wrote it, and only when the flag was set.
plat::Status FakeFiles::clearReadOnly(const std::string& path) {
  std::string p = Fold(path);
  if (!files.count(p) && !dirs.count(p)) return plat::Status::Failure(missingCode(p));
  if (readOnly.erase(p)) attributeChanges.push_back(path);
  return {};
}

// A known short name is returned, else the path unchanged; a missing path fails.
bool FakeFiles::shortPath(const std::string& path, std::string& out) {
  if (!exists(path)) return false;
  auto it = shortNames.find(Fold(path));
  out = it == shortNames.end() ? path : it->second;
  return true;
}

// Every attempt is recorded first. Checks in order: folder, missing, in use, running, then
// read-only, which refuses only when readOnlyFile is Leave.
plat::Status FakeFiles::removeFile(const std::string& path, plat::ReadOnlyFile readOnlyFile) {
  removeCalls.push_back(path);
  std::string p = followLinks(Fold(path));
  if (dirs.count(p)) return plat::Status::Failure(plat::kErrorAccessDenied);
  if (!files.count(p)) return plat::Status::Failure(missingCode(p));
  if (inUse.count(p)) return plat::Status::Failure(plat::kErrorSharingViolation);
  if (running.count(p)) return plat::Status::Failure(plat::kErrorAccessDenied);
  if (readOnlyFile == plat::ReadOnlyFile::Leave && readOnly.count(p))
    return plat::Status::Failure(plat::kErrorAccessDenied);
  report(PathOp::Remove, p);
  files.erase(p);
  readOnly.erase(p);
  return {};
}

// Any file, folder or link beneath makes it not empty; a file at the path gives 267.
plat::Status FakeFiles::removeDirectory(const std::string& path) {
  removeCalls.push_back(path);
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  p = followLinks(p);
  constexpr std::uint32_t kErrorDirectory = 267;  // what RemoveDirectory says of a file
  if (files.count(p)) return plat::Status::Failure(kErrorDirectory);
  if (!dirs.count(p)) return plat::Status::Failure(missingCode(p));
  std::string below = p + "\\";
  plat::Status notEmpty = plat::Status::Failure(plat::kErrorDirNotEmpty);
  for (const auto& [f, content] : files)
    if (f.rfind(below, 0) == 0) return notEmpty;
  for (const std::string& d : dirs)
    if (d.rfind(below, 0) == 0) return notEmpty;
  for (const auto& [link, target] : links)
    if (link.rfind(below, 0) == 0) return notEmpty;
  if (inUse.count(p)) return plat::Status::Failure(plat::kErrorSharingViolation);
  if (readOnly.count(p)) return plat::Status::Failure(plat::kErrorAccessDenied);
  report(PathOp::Remove, p);
  dirs.erase(p);
  return {};
}

// Every open is recorded; the unnamed flag is ignored. Without truncate an existing log keeps its
// content, and the handle lives in logs_, apart from open files.
plat::FileId FakeFiles::openLog(const std::string& path, bool truncate, bool, std::uint32_t& code) {
  logOpens.push_back(path);
  std::string p = Fold(path);
  code = plat::kErrorAccessDenied;
  if (dirs.count(p) || readOnly.count(p)) return 0;
  code = createFailure(p);
  if (!files.count(p) && !canCreateIn(p)) return 0;
  code = 0;
  announce(p);
  if (truncate && !files[p].empty()) report(PathOp::Truncate, p);
  if (truncate) files[p].clear();
  files[p];
  plat::FileId id = next_++;
  logs_[id] = p;
  return id;
}

// logRoom is one budget shared by all logs: with 3 left, "hello" stores "hel", leaves 0 and fails
// with disk full.
plat::Status FakeFiles::appendLog(plat::FileId id, std::string_view bytes) {
  auto it = logs_.find(id);
  if (it == logs_.end()) return plat::Status::Failure(kErrorInvalidHandle);
  report(PathOp::Write, it->second);
  std::size_t take = std::min(bytes.size(), logRoom);
  logRoom -= take;
  files[it->second].append(bytes.data(), take);
  if (onChange) onChange();
  return plat::Status::Of(take == bytes.size(), plat::kErrorDiskFull);
}

void FakeFiles::closeLog(plat::FileId id) { logs_.erase(id); }

// Appends to `names` without clearing it; only direct children, in folded form. A drive root can
// be listed though it is not in dirs.
bool FakeFiles::listDirectory(const std::string& dir, std::vector<std::string>& names) {
  listings.push_back(dir);
  std::string d = Fold(dir);
  while (!d.empty() && d.back() == '\\') d.pop_back();
  d = followLinks(d);
  if (!dirs.count(d) && !IsRoot(d)) return false;
  for (const auto& [path, content] : files)
    if (ParentOf(path) == d) names.push_back(path.substr(d.size() + 1));
  for (const std::string& sub : dirs)
    if (ParentOf(sub) == d) names.push_back(sub.substr(d.size() + 1));
  for (const auto& [link, target] : links)
    if (ParentOf(link) == d) names.push_back(link.substr(d.size() + 1));
  return true;
}

// Each step replaces the longest leading part that is a link with its target, then starts again.
// Example: with "c:\l" leading to "D:\Real\", "c:\l\f" becomes "d:\real\f". A path that needs 32
// or more replacements comes out as "?:\link loop".
std::string FakeFiles::followLinks(const std::string& folded) const {
  std::string p = folded;
  // A loop of links ends the way Windows ends it: after a bounded number of
  // steps, at a path that does not exist.
  for (int step = 0; step < 32 && !links.empty(); ++step) {
    bool followed = false;
    for (std::size_t cut = p.size(); cut != std::string::npos && cut > 0;
         cut = p.find_last_of('\\', cut - 1)) {
      auto it = links.find(p.substr(0, cut));
      if (it == links.end()) continue;
      std::string target = Fold(it->second);
      while (!target.empty() && target.back() == '\\') target.pop_back();
      p = target + p.substr(cut);
      followed = true;
      break;
    }
    if (!followed) return p;
  }
  return links.empty() ? p : std::string("?:\\link loop");
}

bool FakeFiles::isReparsePoint(const std::string& path) {
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  // The link itself lies where its folder leads.
  std::string parent = ParentOf(p);
  // The folder part is resolved but the last name is not, so the link itself is looked up; it
  // counts only when it leads to a folder.
  std::string at = (parent.empty() ? p : followLinks(parent) + p.substr(parent.size()));
  return links.count(at) && dirs.count(followLinks(at));
}

bool FakeFiles::finalPath(const std::string& path, std::string& out) {
  out.clear();
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  p = followLinks(p);
  if (!files.count(p) && !dirs.count(p) && !IsRoot(p)) return false;
  // Folded, with links followed; a root gets its separator, so "c:" gives "c:\".
  out = IsRoot(p) ? p + "\\" : p;
  return true;
}

// Only records the path; the file stays in place.
plat::Status FakeFiles::removeAtRestart(const std::string& path) {
  if (!files.count(Fold(path))) return plat::Status::Failure(missingCode(Fold(path)));
  atRestart.push_back(path);
  return {};
}

// ---- Version ----
namespace {

const char kSzdd[] = "SZDD\x88\xF0\x27\x33";

// Example: "c:\x" becomes "c:\x\"; empty stays empty.
std::string Slash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

// Four bytes at `at`, low byte first.
std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// What the platform's library makes of a source, as Wine's does: content
// without the whole 14-byte header of its compressed format is copied as it
// is; with another method than 'A' nothing comes out; else the data is
// expanded up to where it ends, whatever length the header gives, and a
// reference cut by the end gives nothing.
std::string ExpandAsLibrary(const std::string& content) {
  if (content.size() < 14 || content.compare(0, 8, kSzdd, 8) != 0) return content;
  if (content[8] != 'A') return {};
  std::string out;
  // References into parts not yet written read blanks.
  unsigned char ring[4096];
  std::memset(ring, ' ', sizeof ring);
  unsigned at = 4096 - 16;
  std::size_t i = 14;
  while (i < content.size()) {
    // Each flag byte rules up to eight items, low bit first: 1 is one literal byte, 0 a two-byte
    // reference.
    unsigned flags = static_cast<unsigned char>(content[i++]);
    for (int bit = 0; bit < 8 && i < content.size(); ++bit, flags >>= 1) {
      if (flags & 1u) {
        unsigned char c = static_cast<unsigned char>(content[i++]);
        out += static_cast<char>(c);
        ring[at] = c;
        at = (at + 1) & 4095u;
        continue;
      }
      if (i + 1 >= content.size()) return out;
      unsigned lo = static_cast<unsigned char>(content[i]), hi = static_cast<unsigned char>(content[i + 1]);
      i += 2;
      // Example: lo 0x34 and hi 0x12 give position 0x134 and length 2 + 3 = 5; each copied byte is
      // also written to the ring, so a reference may overlap its own output.
      unsigned from = lo | (hi & 0xF0u) << 4;
      for (unsigned k = 0; k < (hi & 0x0Fu) + 3; ++k) {
        unsigned char c = ring[(from + k) & 4095u];
        out += static_cast<char>(c);
        ring[at] = c;
        at = (at + 1) & 4095u;
      }
    }
  }
  return out;
}

// The fixed file version of a version resource (after its signature), or
// the number of a "v<n>:" text; -1 for none.
long long ContentVersion(const std::string& content) {
  static const std::string kSignature("\xBD\x04\xEF\xFE", 4);
  std::size_t at = content.find(kSignature);
  // The signature must lie on a four-byte boundary with 12 bytes after it; the words at +8 and +12
  // become the high and low halves.
  if (at != std::string::npos && at % 4 == 0 && at + 16 <= content.size())
    return static_cast<long long>(Le32(content, at + 8)) << 32 | Le32(content, at + 12);
  if (content.size() < 3 || content[0] != 'v') return -1;
  std::size_t colon = content.find(':');
  if (colon == std::string::npos || colon == 1) return -1;
  // Example: "v12:..." gives 12 << 48; "v:" gives -1, and digits strtoll cannot read give 0.
  return std::strtoll(content.substr(1, colon - 1).c_str(), nullptr, 10) << 48;
}

// The FileVersion text of a version resource (its key and value in UTF-16).
bool VersionText(const std::string& content, std::string& out) {
  // The key is "FileVersion" in little-endian UTF-16 with its two-byte terminator; the value
  // starts at the next four-byte boundary, and only the low byte of each unit up to a zero unit is
  // kept. Only the first match counts.
  std::string key;
  for (char c : std::string("FileVersion")) key += std::string{c, '\0'};
  key += std::string(2, '\0');
  std::size_t at = content.find(key);
  if (at == std::string::npos) return false;
  at += key.size();
  while (at % 4) ++at;
  out.clear();
  for (; at + 1 < content.size() && (content[at] || content[at + 1]); at += 2) out += content[at];
  return true;
}

}  // namespace

// A version set in `versions` wins over the file's content.
bool FakeVersion::fileVersionText(const std::string& path, std::string& out) {
  auto it = versions.find(Fold(path));
  if (it != versions.end()) {
    out = it->second;
    return true;
  }
  return placeFiles && placeFiles->has(path) && VersionText(placeFiles->get(path), out);
}

plat::VerFindResult FakeVersion::findFile(unsigned flags, const std::string& fileName,
                                          const std::string& windowsDir, const std::string& appDir) {
  if (model && placeFiles) {
    // As the version library looks: a shared file belongs in the system
    // directory, a private one in the application's.
    plat::VerFindResult r;
    // A folder counts only when named and when placeFiles holds the file in it.
    auto has = [&](const std::string& dir) { return !dir.empty() && placeFiles->has(Slash(dir) + fileName); };
    // Example: a shared file only in appDir gives destDir systemDir, currentDir appDir and
    // kVffCurNeDest.
    if (flags & plat::kVfffIsSharedFile) {
      r.destDir = systemDir;
      if (has(systemDir)) r.currentDir = systemDir;
      else if (has(appDir)) r.currentDir = appDir;
      if (!has(systemDir)) r.flags |= plat::kVffCurNeDest;
    } else {
      r.destDir = appDir;
      if (has(appDir)) r.currentDir = appDir;
      else if (has(windowsDir)) r.currentDir = windowsDir;
      else if (has(systemDir)) r.currentDir = systemDir;
      if (!has(appDir)) r.flags |= plat::kVffCurNeDest;
    }
    // kVffFileInUse looks only at the copy found, not at the destination.
    if (!r.currentDir.empty() && placeFiles->inUse.count(Fold(Slash(r.currentDir) + fileName)))
      r.flags |= plat::kVffFileInUse;
    return r;
  }
  // Without the model, queued results are handed out in order; once they run out, the file belongs
  // in appDir.
  if (findResults.empty()) {
    plat::VerFindResult r;
    r.destDir = appDir;
    return r;
  }
  plat::VerFindResult r = findResults.front();
  findResults.pop_front();
  return r;
}

unsigned FakeVersion::installFile(unsigned flags, const std::string& srcName,
                                  const std::string& destName, const std::string& srcDir,
                                  const std::string& destDir, const std::string& curDir) {
  // Every call is recorded, whatever follows. The destination folder defaults to srcDir.
  installCalls.push_back({flags, srcName, destName, srcDir, destDir, curDir});
  std::string src = Slash(srcDir) + srcName;
  std::string destFolder = destDir.empty() ? srcDir : destDir, dest = Slash(destFolder) + destName;
  auto folderTakesFiles = [&] {
    std::string folder = Fold(Slash(destFolder));
    folder.pop_back();
    return placeFiles->dirs.count(folder) && !placeFiles->unwritable.count(folder);
  };
  if (model && placeFiles) {
    lastTemp.clear();
    // Checks in order: unreadable source, a folder that takes no files, then, for an existing
    // target, read-only, an older source, and a target in use; last, a result over writeLimit.
    if (!placeFiles->has(src) || placeFiles->inUse.count(Fold(src))) return plat::kVifCannotReadSrc;
    if (!folderTakesFiles()) return plat::kVifCannotCreate;
    std::string content = placeFiles->get(src);
    content = ExpandAsLibrary(content);
    if (placeFiles->has(dest)) {
      if (placeFiles->readOnly.count(Fold(dest))) return plat::kVifWriteProt;
      long long mine = ContentVersion(content), theirs = ContentVersion(placeFiles->get(dest));
      // Skipped when ForceInstall is set or either version is unknown (-1). Example: source v1
      // over target v2 leaves the expanded source as VER1.TMP in the folder and reports it old,
      // mismatched and in a temp file.
      if (!(flags & plat::kViffForceInstall) && mine >= 0 && theirs >= 0 && mine < theirs) {
        lastTemp = "VER1.TMP";
        placeFiles->place(Slash(destFolder) + lastTemp, content);
        return plat::kVifSrcOld | plat::kVifMismatch | plat::kVifTempFile;
      }
      if (placeFiles->inUse.count(Fold(dest))) return plat::kVifSharingViolation | plat::kVifCannotDelete;
    }
    if (content.size() > placeFiles->writeLimit) return plat::kVifOutOfSpace;
    placeFiles->place(dest, content);
    return 0;
  }
  unsigned r = 0;
  if (!installResults.empty()) {
    r = installResults.front();
    installResults.pop_front();
  }
  // Every other bit says the file was not put in place.
  constexpr unsigned kPlacedBits = plat::kVifTempFile | plat::kVifCannotDeleteCur;
  // Without the model the result comes from installResults, 0 once empty; the file is copied only
  // when the result has no bits but kPlacedBits, and then without expansion.
  if (placeFiles && !(r & ~kPlacedBits) && placeFiles->has(src)) {
    if (!folderTakesFiles()) return plat::kVifCannotCreate;
    placeFiles->place(dest, placeFiles->get(src));
  }
  lastTemp.clear();
  if (!tempFiles.empty()) {
    lastTemp = tempFiles.front();
    tempFiles.pop_front();
  }
  // A queued temp name gets a copy of the source beside the destination, whatever the result.
  if (placeFiles && !lastTemp.empty()) placeFiles->place(Slash(destFolder) + lastTemp, placeFiles->get(src));
  return r;
}

// ---- Progress ----
plat::WindowId FakeProgress::create(plat::WindowId parent, const std::string& aviPath) {
  // Ids run from 0x501 in order of creation; windows are never removed, so an id stays valid after
  // destroy.
  Window w;
  w.parent = parent;
  w.avi = aviPath;
  windows.push_back(w);
  return static_cast<plat::WindowId>(0x500 + windows.size());
}

FakeProgress::Window* FakeProgress::find(plat::WindowId w) {
  // An id below 0x501 wraps to a huge index and finds nothing, so the setters ignore it.
  std::size_t i = static_cast<std::size_t>(w) - 0x501;
  return i < windows.size() ? &windows[i] : nullptr;
}

int FakeProgress::liveCount() const {
  int n = 0;
  for (const Window& w : windows) n += w.destroyed ? 0 : 1;
  return n;
}

void FakeProgress::setTitle(plat::WindowId w, const std::string& title) {
  if (Window* p = find(w)) p->title = title;
}
void FakeProgress::setText(plat::WindowId w, const std::string& text) {
  if (Window* p = find(w)) p->text = text;
}
void FakeProgress::setPercent(plat::WindowId w, int percent) {
  if (Window* p = find(w)) p->percent = percent;
}
void FakeProgress::repaint(plat::WindowId w) {
  if (Window* p = find(w)) ++p->repaints;
}
void FakeProgress::destroy(plat::WindowId w) {
  if (Window* p = find(w)) p->destroyed = true;
}

// ---- UI ----
int FakeUi::messageBox(plat::WindowId owner, const std::string& text, const std::string& caption,
                       unsigned style) {
  int answer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  } else {
    // With no queued answer, a yes/no box, judged by the low four style bits, gets Yes and any
    // other OK; every box is recorded with its answer.
    answer = (style & 0xF) == plat::kMbYesNo ? plat::kIdYes : plat::kIdOk;
  }
  boxes.push_back({owner, text, caption, style, answer});
  return answer;
}

// ---- Shell ----
bool FakeShell::specialFolder(int csidl, std::string& path) {
  auto it = folders.find(csidl);
  if (it == folders.end()) return false;
  path = it->second;
  return true;
}

std::int32_t FakeShell::createShortcut(const plat::ShellLink& link, const std::string& linkPath) {
  // A preset failure wins over every other check.
  if (failure) return failure;
  // The path does not fit the 260 characters it is converted into.
  if (linkPath.size() > 259) return static_cast<std::int32_t>(0x8007007A);  // ERROR_INSUFFICIENT_BUFFER
  // The link file is made through FakeFiles, so its folder rules apply; with no FakeFiles or a
  // refused open the path-not-found code is returned.
  plat::FileId f = files ? files->open(linkPath, "wb") : 0;
  if (!f) return static_cast<std::int32_t>(0x80070003);  // the path was not found
  files->close(f);
  links[Fold(linkPath)] = link;
  saved.push_back(linkPath);
  return 0;
}

// ---- Dialogs ----
int FakeDialogs::runPage(plat::WindowId, int resource, plat::PageController& page) {
  // Past 500 pages the process aborts, which ends a wizard that keeps showing pages.
  if (runs.size() >= 500) {
    std::fprintf(stderr, "FakeDialogs: more than 500 pages shown, the wizard loops\n");
    std::abort();
  }
  PageRun run;
  run.resource = resource;
  run.picture = page.showsPicture();
  run.view = plat::MemoryPageView(0x1000 + static_cast<plat::WindowId>(resource));
  // onInit, then the scripted typing, then buttons until the page ends; a page still open gets
  // command 2 and is then ended with 2, so an empty script always returns.
  page.onInit(run.view);
  UserAction action;
  if (!actions.empty()) {
    action = std::move(actions.front());
    actions.pop_front();
  }
  if (action.type) action.type(run.view);
  for (int button : action.buttons) {
    if (run.view.ended) break;
    page.onCommand(run.view, button);
  }
  if (!run.view.ended) page.onCommand(run.view, 2);
  if (!run.view.ended) run.view.end(2);
  int result = run.view.endResult;
  runs.push_back(std::move(run));
  return result;
}

bool FakeDialogs::browseFolder(plat::WindowId, const std::string& title, std::string& path) {
  browseTitles.push_back(title);
  // Even when it returns false, path is overwritten with a marker.
  if (!browseChoosesFolder) {
    path = "(changed by a cancelled browser)";
    return false;
  }
  path = browseFolderPath;
  return true;
}

std::uintptr_t FakeDialogs::shellOpen(plat::WindowId, const char* verb, const std::string& file) {
  // Recorded as verb, "|" and file; a null verb records as empty.
  shellCalls.push_back(std::string(verb ? verb : "") + "|" + file);
  return shellResult;
}

void FakeDialogs::showHelp(plat::WindowId, const std::string& helpFile, unsigned context) {
  helpCalls.emplace_back(helpFile, context);
}

std::vector<int> FakeDialogs::shown() const {
  std::vector<int> ids;
  for (const PageRun& r : runs) ids.push_back(r.resource);
  return ids;
}

// Every part is reachable through plat, shell and profile use the same files, and the Windows and
// system folders exist from the start.
FakePlatform::FakePlatform() {
  plat::Platform p;
  p.system = &system;
  p.profile = &profile;
  p.registry = &registry;
  p.files = &files;
  p.version = &version;
  p.ui = &ui;
  p.progress = &progress;
  p.dialogs = &dialogs;
  p.shell = &shell;
  shell.files = &files;
  profile.files = &files;
  plat::install(p);
  files.dirs.insert(Fold(system.windowsDir));
  files.dirs.insert(Fold(system.systemDir));
}

// Installs an empty Platform, so nothing points at the destroyed parts.
FakePlatform::~FakePlatform() { plat::install(plat::Platform{}); }

}  // namespace fake
