// Where a setup run from a fake medium may leave files: the destination,
// the Windows directory (and its system directory); the medium only as the
// test laid it out.
// Used by the tests that feed the engine hostile media.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The path Windows would open for a folded fake path: "." and ".."
// resolved, empty levels dropped, trailing dots dropped from each level
// (and trailing blanks from the last, as GetFullPathName does: "bin." is
// "bin"), a drive letter in the middle kept as it is (Windows refuses it).
inline std::string Resolved(const std::string& folded) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t cut = folded.find('\\', start);
    std::string part = folded.substr(start, cut == std::string::npos ? cut : cut - start);
    bool last = cut == std::string::npos || folded.find_first_not_of('\\', cut) == std::string::npos;
    if (part == "..") {
      if (parts.size() > 1) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      std::size_t keep = part.find_last_not_of(last ? ". " : ".");
      if (keep != std::string::npos) parts.push_back(part.substr(0, keep + 1));
    }
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  std::string out;
  for (const auto& part : parts) out += part + "\\";
  return out;
}

// Where a setup run may write: anywhere in the destination, and straight
// in the Windows folder or its system folder (the version library's
// WINDIR and WINSYS files), never below them.
inline bool Allowed(const std::string& folded) {
  std::string path = Resolved(folded);
  if (path.rfind("c:\\lumo\\", 0) == 0) return true;
  for (const char* dir : {"c:\\windows\\", "c:\\windows\\system32\\"}) {
    std::string d = dir;
    if (path.size() > d.size() && path.rfind(d, 0) == 0 && path.find('\\', d.size()) == path.size() - 1)
      return true;
  }
  return false;
}

// The medium, which the test lays out and a run only reads.
inline bool OnMedium(const std::string& folded) { return Resolved(folded).rfind("d:\\", 0) == 0; }

}  // namespace testsupport
