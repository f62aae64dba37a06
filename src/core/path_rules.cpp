/*
 * Splits paths into their parts and checks single names against the way Windows reads them:
 * forbidden characters, device names, and trailing dots and blanks. TakeName holds the rule, and
 * IsNameAsWritten accepts a name only when TakeName keeps it unchanged.
 */
#include "core/path_rules.h"

#include "core/text_rules.h"

namespace core {

PathParts SplitPath(std::string_view path) {
  PathParts p;
  // For example, "C:\a\b.txt" gives drive "C:", dir "\a\", name "b" and ext ".txt".
  if (path.size() >= 2 && path[1] == ':') {
    p.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    p.dir = std::string(path.substr(0, slash + 1));
    path.remove_prefix(slash + 1);
  }
  // The dot is looked for only after the directory, so "a.b\c" has no extension, and ".profile"
  // has an empty name.
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos) {
    p.ext = std::string(path.substr(dot));
    path = path.substr(0, dot);
  }
  p.name = std::string(path);
  return p;
}

bool IsForbiddenNameChar(char c) {
  return static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

bool IsDeviceName(std::string_view name) {
  // The base runs up to the first dot with its trailing blanks dropped, so "nul .txt" and
  // "COM1.log" both count as devices.
  std::string base = UpperAscii(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (const char* d : kDevices)
    if (base == d) return true;
  // Only a single digit from 1 to 9 counts: "COM0" and "COM10" are not devices.
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool TakeName(std::string_view part, std::vector<std::string>& names) {
  if (part.empty() || part == ".") return true;
  if (part.find_first_not_of('.') == std::string_view::npos) return false;  // "..", "..."
  for (char c : part)
    if (IsForbiddenNameChar(c)) return false;
  // For example, "BIN. ." is cut to "BIN"; a part of blanks and dots alone has no such character
  // and is refused.
  std::size_t end = part.find_last_not_of(". ");
  if (end == std::string_view::npos) return false;
  std::string_view name = part.substr(0, end + 1);
  if (name.front() == ' ' || IsDeviceName(name)) return false;
  names.emplace_back(name);
  return true;
}

bool IsNameAsWritten(std::string_view name) {
  std::vector<std::string> taken;
  // "BIN." is taken as "BIN", which differs from it, so it is refused; "." adds no name and is
  // refused too.
  return TakeName(name, taken) && taken.size() == 1 && taken[0] == name;
}

}  // namespace core
