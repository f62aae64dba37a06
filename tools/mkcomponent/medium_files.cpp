#include "medium_files.h"

#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/text_rules.h"

namespace mkcomponent {

namespace {

// Every lookup key here is folded this way, so listings, sections and keys compare alike.
std::string Fold(std::string_view s) { return core::UpperAnsi(s); }

std::string Trim(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  // A trailing carriage return from CRLF lines is dropped too.
  std::size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

// The medium does not change while it is read: each folder is listed once.
const std::map<std::string, std::string>& MediumFiles::Listing(const std::string& hostDir) const {
  // An unreadable folder still gets an entry, an empty map, so later lookups in it fail without
  // listing again.
  auto [it, fresh] = listings_.try_emplace(hostDir);
  if (fresh) {
    if (DIR* d = opendir(hostDir.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // An exact name wins over one that differs only in case.
        auto [at, added] = it->second.try_emplace(Fold(name), name);
        if (!added && name == at->second) at->second = name;
      }
      closedir(d);
    }
  }
  return it->second;
}

std::string MediumFiles::Host(const std::string& path) const {
  if (path.size() < 2 || path[1] != ':') return path;  // the checker's own scratch files
  if (path.size() < 3 || !core::EqualsNoCase(path.substr(0, 3), kMediumRoot)) return {};
  std::string at = root_;
  std::size_t pos = 3;
  while (pos <= path.size()) {
    std::size_t end = path.find_first_of("\\/", pos);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty()) continue;
    if (name == "." || name == "..") return {};  // the medium's paths never climb
    const std::map<std::string, std::string>& names = Listing(at);
    auto found = names.find(Fold(name));
    if (found == names.end()) return {};
    at += "/" + found->second;
  }
  return at;
}

plat::FileId MediumFiles::open(const std::string& path, const char* mode, std::uint32_t& code) {
  std::string host = Host(path);
  bool medium = path.size() >= 2 && path[1] == ':';
  // code gives the reason for a 0 result: not found when Host has no path, access denied for a
  // medium file opened to write.
  code = plat::kErrorFileNotFound;
  if (host.empty()) return 0;
  code = plat::kErrorAccessDenied;
  if (medium && std::string_view(mode).find_first_of("wa+") != std::string_view::npos) return 0;
  return HostFiles::open(host, mode, code);
}

bool MediumFiles::exists(const std::string& path) {
  std::string host = Host(path);
  return !host.empty() && HostFiles::exists(host);
}

plat::Status MediumFiles::removeFile(const std::string& path, plat::ReadOnlyFile readOnly) {
  // Any path with a drive letter is refused, not only those below D:\.
  if (path.size() >= 2 && path[1] == ':') return plat::Status::Failure(plat::kErrorAccessDenied);
  return HostFiles::removeFile(path, readOnly);
}

const MediumProfile::Ini& MediumProfile::Load(const std::string& file) {
  std::string key = Fold(file);
  auto cached = cache_.find(key);
  if (cached != cache_.end()) return cached->second;
  // The entry is made before reading, so a missing file is cached as empty and not looked up
  // again.
  Ini& ini = cache_[key];
  std::string host = files_.Host(file);
  if (host.empty()) return ini;
  std::ifstream in(host, std::ios::binary);
  Section* section = nullptr;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      std::size_t close = t.find(']');
      // A header without ']' takes the rest of the line as its name; a repeated section adds to
      // the first, keeping its name and line.
      std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      auto [it, fresh] = ini.try_emplace(Fold(name));
      if (fresh) {
        it->second.name = name;
        it->second.line = number;
      }
      section = &it->second;
      continue;
    }
    std::size_t eq = t.find('=');
    // Line numbers still count the skipped lines.
    if (!section || eq == std::string::npos) continue;
    std::string value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    section->keys.try_emplace(Fold(Trim(t.substr(0, eq))), Value{value, number});
  }
  return ini;
}

MediumProfile::Value MediumProfile::Raw(const std::string& file, const std::string& section,
                                        const std::string& key) {
  const Ini& ini = Load(file);
  auto s = ini.find(Fold(section));
  if (s == ini.end()) return {};
  auto k = s->second.keys.find(Fold(key));
  return k == s->second.keys.end() ? Value{} : k->second;
}

std::string MediumProfile::read(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& def, std::size_t size) {
  Value v = Raw(file, section, key);
  // A key present with an empty value gives the empty text, not def.
  std::string text = v.line ? v.text : def;
  if (size == 0) return {};
  // As with a buffer of size bytes ending in a zero: size 5 turns Hello! into Hell.
  if (text.size() > size - 1) text.resize(size - 1);
  return text;
}

}  // namespace mkcomponent
