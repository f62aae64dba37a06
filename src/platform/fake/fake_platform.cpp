#include "platform/fake/fake_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fake {

std::string Fold(const std::string& s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c == '/') c = '\\';
  }
  return r;
}

namespace {

std::string ParentOf(const std::string& folded) {
  std::size_t cut = folded.find_last_of('\\');
  return cut == std::string::npos ? std::string() : folded.substr(0, cut);
}

bool IsRoot(const std::string& folded) { return folded.size() == 2 && folded[1] == ':'; }

}  // namespace

// ---- System ----
bool FakeSystem::searchPath(const std::string& name, std::string& found) {
  auto it = onPath.find(Fold(name));
  if (it == onPath.end()) return false;
  found = it->second;
  return true;
}

bool FakeSystem::fullPathName(const std::string& path, std::string& out) {
  bool rooted = (path.size() >= 2 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
  if (rooted) {
    out = path;
  } else {
    out = currentDir;
    if (!out.empty() && out.back() != '\\') out += '\\';
    out += path;
  }
  return true;
}

std::string FakeSystem::loadString(unsigned id) {
  auto it = strings.find(id);
  return it != strings.end() ? it->second : "#" + std::to_string(id);
}

// ---- Profiles ----
void FakeProfile::set(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) {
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
  std::string v = has(file, section, key) ? get(file, section, key) : def;
  if (size == 0) return {};
  if (v.size() > size - 1) v.resize(size - 1);
  return v;
}

bool FakeProfile::write(const std::string& file, const std::string& section,
                        const std::string& key, const char* value) {
  if (failingFiles.count(Fold(file))) return false;
  writes.push_back({file, section, key, value == nullptr, value ? value : ""});
  if (value) {
    set(file, section, key, value);
  } else {
    auto f = data.find(Fold(file));
    if (f != data.end()) {
      auto s = f->second.find(Fold(section));
      if (s != f->second.end()) s->second.erase(Fold(key));
    }
  }
  return true;
}

// ---- Registry ----
std::string FakeRegistry::RootName(plat::RegKey root) {
  switch (root) {
    case plat::kClassesRoot: return "hkcr";
    case plat::kCurrentUser: return "hkcu";
    case plat::kLocalMachine: return "hklm";
    default: return {};
  }
}

std::string FakeRegistry::pathOf(plat::RegKey k) const {
  std::string root = RootName(k);
  if (!root.empty()) return root;
  auto it = handles_.find(k);
  return it == handles_.end() ? std::string() : it->second;
}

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

plat::RegKey FakeRegistry::open(plat::RegKey parent, const std::string& path, plat::RegAccess) {
  std::string base = pathOf(parent);
  if (base.empty()) return 0;
  std::string full = path.empty() ? base : base + "\\" + Fold(path);
  if (!keys.count(full)) return 0;
  return handleFor(full);
}

plat::RegKey FakeRegistry::create(plat::RegKey parent, const std::string& path, bool nullDacl) {
  std::string base = pathOf(parent);
  if (base.empty()) return 0;
  std::string full = path.empty() ? base : base + "\\" + Fold(path);
  if (failingCreate.count(full)) return 0;
  for (std::size_t cut = full.find('\\'); cut != std::string::npos; cut = full.find('\\', cut + 1))
    keys[full.substr(0, cut)];
  bool fresh = !keys.count(full);
  Key& k = keys[full];
  if (fresh) k.nullDacl = nullDacl;
  return handleFor(full);
}

void FakeRegistry::close(plat::RegKey key) { handles_.erase(key); }

bool FakeRegistry::deleteSingleKey(plat::RegKey parent, const std::string& path) {
  std::string full = pathOf(parent) + "\\" + Fold(path);
  if (!keys.count(full)) return false;
  auto below = keys.lower_bound(full + "\\");
  if (below != keys.end() && below->first.rfind(full + "\\", 0) == 0) return false;
  keys.erase(full);
  return true;
}

bool FakeRegistry::valueExists(plat::RegKey key, const std::string& name) {
  return hasValue(pathOf(key), name);
}

bool FakeRegistry::hasValue(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return false;
  std::string n = Fold(name);
  return k->second.strings.count(n) || k->second.dwords.count(n) || k->second.bytes.count(n);
}

std::uint32_t FakeRegistry::dwordOf(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return 0;
  auto v = k->second.dwords.find(Fold(name));
  return v == k->second.dwords.end() ? 0 : v->second;
}

bool FakeRegistry::readFourBytes(plat::RegKey key, const std::string& name, std::uint32_t& value,
                                 std::uint32_t& type) {
  value = type = 0;
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  auto d = k->second.dwords.find(Fold(name));
  if (d != k->second.dwords.end()) {
    value = d->second;
    type = plat::kRegDword;
    return true;
  }
  auto b = k->second.bytes.find(Fold(name));
  if (b == k->second.bytes.end() || b->second.second.size() != 4) return false;
  const std::string& data = b->second.second;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(data[i]);
  type = b->second.first;
  return true;
}

bool FakeRegistry::setBytes(plat::RegKey key, const std::string& name, std::uint32_t type,
                            const std::string& bytes) {
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  std::string n = Fold(name);
  k->second.strings.erase(n);
  k->second.dwords.erase(n);
  k->second.types.erase(n);
  if (type == plat::kRegDword && bytes.size() == 4) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
    k->second.bytes.erase(n);
    k->second.dwords[n] = v;
  } else {
    k->second.bytes[n] = {type, bytes};
  }
  return true;
}

bool FakeRegistry::queryString(plat::RegKey key, const std::string& name, std::size_t size,
                               std::string& out) {
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  auto v = k->second.strings.find(Fold(name));
  if (v == k->second.strings.end() || size == 0) return false;
  out = v->second.substr(0, size - 1);
  return true;
}

bool FakeRegistry::setString(plat::RegKey key, const std::string& name, const std::string& value) {
  return setText(key, name, value, plat::kRegSz);
}

plat::RegRead FakeRegistry::readText(plat::RegKey key, const std::string& name, std::size_t size,
                                     std::string& out, std::uint32_t& type, std::size_t& needed) {
  needed = 0;
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return plat::RegRead::Missing;
  auto v = k->second.strings.find(Fold(name));
  if (v == k->second.strings.end() || size == 0) return plat::RegRead::Missing;
  auto t = k->second.types.find(Fold(name));
  type = t == k->second.types.end() ? plat::kRegSz : t->second;
  if (v->second.size() + 1 > size) {
    needed = v->second.size() + 1;
    return plat::RegRead::MoreData;
  }
  out = v->second;
  return plat::RegRead::Ok;
}

bool FakeRegistry::setText(plat::RegKey key, const std::string& name, const std::string& value,
                           std::uint32_t type) {
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  k->second.strings[Fold(name)] = value;
  if (type == plat::kRegSz)
    k->second.types.erase(Fold(name));
  else
    k->second.types[Fold(name)] = type;
  return true;
}

std::uint32_t FakeRegistry::typeOf(const std::string& fullPath, const std::string& name) const {
  auto k = keys.find(Fold(fullPath));
  if (k == keys.end()) return 0;
  if (!k->second.strings.count(Fold(name))) return 0;
  auto t = k->second.types.find(Fold(name));
  return t == k->second.types.end() ? plat::kRegSz : t->second;
}

bool FakeRegistry::setDword(plat::RegKey key, const std::string& name, std::uint32_t value) {
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  k->second.dwords[Fold(name)] = value;
  return true;
}

bool FakeRegistry::deleteKey(plat::RegKey parent, const std::string& path) {
  std::string full = pathOf(parent) + "\\" + Fold(path);
  if (!keys.count(full)) return false;
  for (auto it = keys.begin(); it != keys.end();) {
    if (it->first == full || it->first.rfind(full + "\\", 0) == 0) {
      it = keys.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

bool FakeRegistry::deleteValue(plat::RegKey key, const std::string& name) {
  auto k = keys.find(pathOf(key));
  if (k == keys.end()) return false;
  k->second.types.erase(Fold(name));
  return k->second.strings.erase(Fold(name)) + k->second.dwords.erase(Fold(name)) > 0;
}

// ---- Files ----
void FakeFiles::put(const std::string& path, const std::string& content) {
  std::string p = Fold(path);
  std::vector<std::string> parents;
  for (std::string d = ParentOf(p); !d.empty() && !IsRoot(d); d = ParentOf(d)) parents.push_back(d);
  for (auto d = parents.rbegin(); d != parents.rend(); ++d) {
    announce(*d);
    dirs.insert(*d);
  }
  announce(p);
  files[p] = content;
  if (onChange) onChange();
}

bool FakeFiles::has(const std::string& path) const { return files.count(Fold(path)) != 0; }

std::string FakeFiles::get(const std::string& path) const {
  auto it = files.find(Fold(path));
  return it == files.end() ? std::string() : it->second;
}

bool FakeFiles::canCreateIn(const std::string& folded) const {
  std::string parent = ParentOf(folded);
  if (unwritable.count(parent)) return false;
  return IsRoot(parent) || dirs.count(parent);
}

plat::FileId FakeFiles::open(const std::string& path, const char* mode) {
  std::string p = Fold(path);
  OpenFile f;
  f.path = p;
  if (dirs.count(p)) return 0;
  switch (mode[0]) {
    case 'r':
      if (!files.count(p)) return 0;
      f.write = std::strchr(mode, '+') != nullptr;
      if (f.write && readOnly.count(p)) return 0;
      break;
    case 'w':
      if (readOnly.count(p) || (!files.count(p) && !canCreateIn(p))) return 0;
      announce(p);
      files[p].clear();
      f.write = true;
      break;
    case 'a':
      if (readOnly.count(p) || (!files.count(p) && !canCreateIn(p))) return 0;
      announce(p);
      files[p];
      f.write = true;
      f.append = true;
      f.pos = files[p].size();
      break;
    default:
      return 0;
  }
  plat::FileId id = next_++;
  open_[id] = f;
  return id;
}

void FakeFiles::close(plat::FileId f) { open_.erase(f); }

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

std::size_t FakeFiles::write(plat::FileId id, const void* buf, std::size_t n) {
  auto it = open_.find(id);
  if (it == open_.end() || !it->second.write) return 0;
  std::string& data = files[it->second.path];
  if (it->second.append) it->second.pos = data.size();
  std::size_t room = writeLimit > it->second.pos ? writeLimit - it->second.pos : 0;
  std::size_t take = std::min(n, room);
  if (data.size() < it->second.pos + take) data.resize(it->second.pos + take);
  std::memcpy(&data[it->second.pos], buf, take);
  it->second.pos += take;
  if (onChange) onChange();
  return take;
}

bool FakeFiles::seek(plat::FileId id, long offset) {
  seeks.push_back(offset);
  auto it = open_.find(id);
  if (it == open_.end() || offset < 0) return false;
  it->second.pos = static_cast<std::size_t>(offset);
  return true;
}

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

bool FakeFiles::createNew(const std::string& path) {
  std::string p = Fold(path);
  if (files.count(p) || dirs.count(p) || !canCreateIn(p)) return false;
  announce(p);
  files[p];
  return true;
}

bool FakeFiles::remove(const std::string& path) {
  std::string p = Fold(path);
  if (readOnly.count(p)) return false;
  return files.erase(p) != 0;
}

bool FakeFiles::exists(const std::string& path) {
  std::string p = Fold(path);
  return files.count(p) || dirs.count(p) || IsRoot(p);
}

bool FakeFiles::createDirectory(const std::string& path) {
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  if (files.count(p) || dirs.count(p) || !canCreateIn(p)) return false;
  announce(p);
  dirs.insert(p);
  return true;
}

bool FakeFiles::createOpenDirectory(const std::string& path) {
  if (!createDirectory(path)) return false;
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  openDirs.insert(p);
  return true;
}

bool FakeFiles::copy(const std::string& from, const std::string& to, bool overwrite) {
  std::string f = Fold(from), t = Fold(to);
  if (!files.count(f)) return false;
  if (files.count(t) && (!overwrite || readOnly.count(t))) return false;
  if (!files.count(t) && !canCreateIn(t)) return false;
  announce(t);
  files[t] = files[f];
  if (onChange) onChange();
  return true;
}

bool FakeFiles::rename(const std::string& from, const std::string& to) {
  std::string f = Fold(from), t = Fold(to);
  if (!files.count(f) || inUse.count(f) || (f != t && (files.count(t) || !canCreateIn(t)))) return false;
  std::string content = files[f];
  files.erase(f);
  announce(t);
  files[t] = content;
  if (onChange) onChange();
  return true;
}

bool FakeFiles::clearReadOnly(const std::string& path) {
  std::string p = Fold(path);
  if (!files.count(p) && !dirs.count(p)) return false;
  if (readOnly.erase(p)) attributeChanges.push_back(path);
  return true;
}

bool FakeFiles::shortPath(const std::string& path, std::string& out) {
  if (!exists(path)) return false;
  auto it = shortNames.find(Fold(path));
  out = it == shortNames.end() ? path : it->second;
  return true;
}

plat::Removal FakeFiles::removeFile(const std::string& path) {
  removeCalls.push_back(path);
  std::string p = Fold(path);
  if (dirs.count(p)) return plat::Removal::Denied;
  if (!files.count(p)) return plat::Removal::Missing;
  if (inUse.count(p)) return plat::Removal::InUse;
  if (running.count(p)) return plat::Removal::Denied;
  files.erase(p);
  readOnly.erase(p);
  return plat::Removal::Removed;
}

plat::Removal FakeFiles::removeDirectory(const std::string& path) {
  removeCalls.push_back(path);
  std::string p = Fold(path);
  while (!p.empty() && p.back() == '\\') p.pop_back();
  if (files.count(p)) return plat::Removal::Denied;
  if (!dirs.count(p)) return plat::Removal::Missing;
  std::string below = p + "\\";
  for (const auto& [f, content] : files)
    if (f.rfind(below, 0) == 0) return plat::Removal::NotEmpty;
  for (const std::string& d : dirs)
    if (d.rfind(below, 0) == 0) return plat::Removal::NotEmpty;
  if (inUse.count(p)) return plat::Removal::InUse;
  if (readOnly.count(p)) return plat::Removal::Denied;
  dirs.erase(p);
  return plat::Removal::Removed;
}

plat::FileId FakeFiles::openLog(const std::string& path, bool truncate, bool) {
  logOpens.push_back(path);
  std::string p = Fold(path);
  if (dirs.count(p) || readOnly.count(p) || (!files.count(p) && !canCreateIn(p))) return 0;
  announce(p);
  if (truncate) files[p].clear();
  files[p];
  plat::FileId id = next_++;
  logs_[id] = p;
  return id;
}

bool FakeFiles::appendLog(plat::FileId id, std::string_view bytes) {
  auto it = logs_.find(id);
  if (it == logs_.end()) return false;
  files[it->second].append(bytes.data(), bytes.size());
  if (onChange) onChange();
  return true;
}

void FakeFiles::closeLog(plat::FileId id) { logs_.erase(id); }

bool FakeFiles::listDirectory(const std::string& dir, std::vector<std::string>& names) {
  listings.push_back(dir);
  std::string d = Fold(dir);
  while (!d.empty() && d.back() == '\\') d.pop_back();
  if (!dirs.count(d) && !IsRoot(d)) return false;
  for (const auto& [path, content] : files)
    if (ParentOf(path) == d) names.push_back(path.substr(d.size() + 1));
  for (const std::string& sub : dirs)
    if (ParentOf(sub) == d) names.push_back(sub.substr(d.size() + 1));
  return true;
}

bool FakeFiles::removeAtRestart(const std::string& path) {
  if (!files.count(Fold(path))) return false;
  atRestart.push_back(path);
  return true;
}

// ---- Version ----
bool FakeVersion::fileVersionText(const std::string& path, std::string& out) {
  auto it = versions.find(Fold(path));
  if (it == versions.end()) return false;
  out = it->second;
  return true;
}

namespace {

constexpr unsigned kModelSrcOld = 0x0004, kModelTempFile = 0x0001, kModelWriteProt = 0x0002,
                   kModelOutOfSpace = 0x0100, kModelAccess = 0x0200, kModelCannotReadSrc = 0x0020;
const char kSzdd[] = "SZDD\x88\xF0\x27\x33";

std::string Slash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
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
  unsigned char ring[4096];
  std::memset(ring, ' ', sizeof ring);
  unsigned at = 4096 - 16;
  std::size_t i = 14;
  while (i < content.size()) {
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

long ContentVersion(const std::string& content) {
  if (content.size() < 3 || content[0] != 'v') return -1;
  std::size_t colon = content.find(':');
  if (colon == std::string::npos || colon == 1) return -1;
  return std::strtol(content.substr(1, colon - 1).c_str(), nullptr, 10);
}

}  // namespace

plat::VerFindResult FakeVersion::findFile(unsigned flags, const std::string& fileName,
                                          const std::string& windowsDir, const std::string& appDir) {
  if (model && placeFiles) {
    // As the version library looks: a shared file belongs in the system
    // directory, a private one in the application's.
    plat::VerFindResult r;
    auto has = [&](const std::string& dir) { return !dir.empty() && placeFiles->has(Slash(dir) + fileName); };
    if (flags & 1u) {
      r.destDir = systemDir;
      if (has(systemDir)) r.currentDir = systemDir;
      else if (has(appDir)) r.currentDir = appDir;
      if (!has(systemDir)) r.flags |= 0x0001;
    } else {
      r.destDir = appDir;
      if (has(appDir)) r.currentDir = appDir;
      else if (has(windowsDir)) r.currentDir = windowsDir;
      else if (has(systemDir)) r.currentDir = systemDir;
      if (!has(appDir)) r.flags |= 0x0001;
    }
    if (!r.currentDir.empty() && placeFiles->inUse.count(Fold(Slash(r.currentDir) + fileName))) r.flags |= 0x0002;
    return r;
  }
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
  installCalls.push_back({flags, srcName, destName, srcDir, destDir, curDir});
  if (model && placeFiles) {
    lastTemp.clear();
    std::string src = Slash(srcDir) + srcName, dest = Slash(destDir.empty() ? srcDir : destDir) + destName;
    if (!placeFiles->has(src)) return kModelCannotReadSrc;
    std::string content = placeFiles->get(src);
    content = ExpandAsLibrary(content);
    if (placeFiles->has(dest) && !(flags & 1u)) {
      long mine = ContentVersion(content), theirs = ContentVersion(placeFiles->get(dest));
      unsigned r = 0;
      if (mine >= 0 && theirs >= 0 && mine < theirs) r = kModelSrcOld;
      else if (placeFiles->readOnly.count(Fold(dest))) r = kModelWriteProt;
      if (r) {
        lastTemp = "VER1.TMP";
        placeFiles->put(Slash(destDir) + lastTemp, content);
        return r | kModelTempFile;
      }
    }
    if (!placeFiles->has(dest) && placeFiles->unwritable.count(ParentOf(Fold(dest)))) return kModelAccess;
    if (content.size() > placeFiles->writeLimit) return kModelOutOfSpace;
    placeFiles->readOnly.erase(Fold(dest));
    placeFiles->put(dest, content);
    return 0;
  }
  unsigned r = 0;
  if (!installResults.empty()) {
    r = installResults.front();
    installResults.pop_front();
  }
  constexpr unsigned kFailureBits = 0x0004 | 0x0100 | 0x0200 | 0x0400 | 0x8000;
  std::string src = srcDir;
  if (!src.empty() && src.back() != '\\') src += '\\';
  std::string dest = destDir.empty() ? srcDir : destDir;
  if (!dest.empty() && dest.back() != '\\') dest += '\\';
  if (placeFiles && !(r & kFailureBits) && placeFiles->has(src + srcName))
    placeFiles->put(dest + destName, placeFiles->get(src + srcName));
  lastTemp.clear();
  if (!tempFiles.empty()) {
    lastTemp = tempFiles.front();
    tempFiles.pop_front();
  }
  if (placeFiles && !lastTemp.empty()) placeFiles->put(dest + lastTemp, placeFiles->get(src + srcName));
  return r;
}

// ---- Progress ----
plat::WindowId FakeProgress::create(plat::WindowId parent, const std::string& aviPath) {
  Window w;
  w.parent = parent;
  w.avi = aviPath;
  windows.push_back(w);
  return static_cast<plat::WindowId>(0x500 + windows.size());
}

FakeProgress::Window* FakeProgress::find(plat::WindowId w) {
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
  if (failure) return failure;
  if (linkPath.size() > 259) return static_cast<std::int32_t>(0x80070057);  // E_INVALIDARG
  plat::FileId f = files ? files->open(linkPath, "wb") : 0;
  if (!f) return static_cast<std::int32_t>(0x80070003);  // the path was not found
  files->close(f);
  links[Fold(linkPath)] = link;
  saved.push_back(linkPath);
  return 0;
}

// ---- Dialogs ----
int FakeDialogs::runPage(plat::WindowId, int resource, plat::PageController& page) {
  if (runs.size() >= 500) {
    std::fprintf(stderr, "FakeDialogs: more than 500 pages shown, the wizard loops\n");
    std::abort();
  }
  PageRun run;
  run.resource = resource;
  run.picture = page.showsPicture();
  run.view = plat::MemoryPageView(0x1000 + static_cast<plat::WindowId>(resource));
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
  if (!browseChoosesFolder) {
    path = "(changed by a cancelled browser)";
    return false;
  }
  path = browseFolderPath;
  return true;
}

std::uintptr_t FakeDialogs::shellOpen(plat::WindowId, const char* verb, const std::string& file) {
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
  plat::install(p);
  files.dirs.insert(Fold(system.windowsDir));
  files.dirs.insert(Fold(system.systemDir));
}

FakePlatform::~FakePlatform() { plat::install(plat::Platform{}); }

}  // namespace fake
