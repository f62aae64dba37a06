/*
 * Turns a stored file name from a medium into the name it is installed under, and holds the path
 * tests the engine shows, compares and screens paths by. InstallNameOf chains UnTilde, the path
 * split and RestoreExtension; the other functions each stand alone over core's path and text
 * rules.
 */
#include "engine/install_names.h"

#include "core/path_rules.h"
#include "core/text_rules.h"

namespace engine {

const char* const kCompressedExtensionTable[kCompressedExtensionCount] = {
    ".DLL", ".EXE", ".LIB", ".OBJ", ".LST", ".A51", ".INC", ".PDF", ".DCL", ".MAC",
    ".BAT", ".AXA", ".HLP", ".INC", ".UTL", ".CNT", ".WMC", ".AOF", ".251", ".MAP",
    ".XRF", ".PRJ", ".GID", ".MXA", ".M25", ".ST6", ".MS6", ".H51", ".BMP",
};

std::string RestoreExtension(std::string_view ext) {
  if (ext.empty() || ext.back() != '_') return std::string(ext);
  // Tries the table in order and keeps the first entry whose first three characters plus '_' match
  // case-insensitively: ".dl_" matches ".DLL" as ".DL" + "_".
  for (const char* candidate : kCompressedExtensionTable) {
    std::string compressed = std::string(candidate, 3) + "_";
    if (core::EqualsNoCase(compressed, ext)) return candidate;
  }
  return std::string(ext);
}

std::string UnTilde(std::string_view storedName) {
  std::string s(storedName);
  for (char& c : s)
    if (c == '~') c = '_';
  return s;
}

std::string InstallNameOf(std::string_view storedName) {
  core::PathParts p = core::SplitPath(UnTilde(storedName));
  return p.name + RestoreExtension(p.ext);
}

bool IsLongName(std::string_view fileName) {
  core::PathParts p = core::SplitPath(fileName);
  return p.name.size() > 8 || p.ext.size() > 4;
}

std::string ShortenPathForDisplay(std::string_view path, std::size_t limit) {
  core::PathParts p = core::SplitPath(path);
  if (p.drive.empty() || p.dir.empty()) return std::string(path);
  // Only drive, name and extension survive a shortening: "C:\A\B\LONGNAME.TXT" longer than the
  // limit becomes "C:\...\LONGNAME.TXT". A path without a drive or a directory returns unchanged
  // and is not upper-cased.
  std::string s = path.size() > limit ? p.drive + "\\...\\" + p.name + p.ext : std::string(path);
  std::string out;
  for (char c : s) {
    // A backslash right after another is skipped, so "C:\\X" shows as "C:\X".
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

bool DifferentDirectory(std::string_view a, std::string_view b) {
  auto split = [](std::string_view p, std::string_view& drive, std::string_view& rest) {
    drive = {};
    if (p.size() >= 2 && p[1] == ':') {
      drive = p.substr(0, 2);
      p.remove_prefix(2);
    }
    if (!p.empty() && p.back() == '\\') p.remove_suffix(1);
    rest = p;
  };
  std::string_view da, ra, db, rb;
  split(a, da, ra);
  split(b, db, rb);
  // A drive counts only when both paths have one, so "C:\TOOLS" and "\TOOLS\" compare as the same
  // directory.
  if (!da.empty() && !db.empty() && !core::EqualsNoCase(da, db)) return true;
  return !core::EqualsNoCase(ra, rb);
}

bool IsSafeRelativePath(std::string_view rel) {
  if (rel.find(':') != std::string_view::npos) return false;
  if (!rel.empty() && (rel[0] == '\\' || rel[0] == '/')) return false;
  int depth = 0;
  std::size_t i = 0;
  // Runs one step past the last separator (i <= size) so the final component is checked too. A
  // trailing separator yields an empty part, which is skipped.
  while (i <= rel.size()) {
    std::size_t end = rel.find_first_of("\\/", i);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view part = rel.substr(i, end - i);
    // Windows drops trailing dots of a component, so "..." climbs like "..".
    bool dotsOnly = !part.empty() && part.find_first_not_of('.') == std::string_view::npos;
    if (dotsOnly && part.size() >= 2) {
      // depth is folders entered minus folders climbed. "A\..\.." reaches -1 and is refused, while
      // "A\..\B" never drops below 0.
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      // A folder Windows would name otherwise ("BIN.", "CON", "A*") is not
      // the folder the log names.
      if (!core::IsNameAsWritten(part)) return false;
      ++depth;
    }
    i = end + 1;
  }
  return true;
}

bool IsPlainFileName(std::string_view name) {
  return name.find_first_of("\\/") == std::string_view::npos && core::IsNameAsWritten(name);
}

}  // namespace engine
