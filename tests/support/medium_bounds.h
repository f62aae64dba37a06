// Where a setup run from a fake medium may leave files: the destination,
// the Windows directory (and its system directory) and the medium itself.
// Used by the tests that feed the engine hostile media.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The path Windows would open for a folded fake path: "." and ".."
// resolved, empty levels dropped, a drive letter in the middle kept as it
// is (Windows refuses it).
inline std::string Resolved(const std::string& folded) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t cut = folded.find('\\', start);
    std::string part = folded.substr(start, cut == std::string::npos ? cut : cut - start);
    if (part == "..") {
      if (parts.size() > 1) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  std::string out;
  for (const auto& part : parts) out += part + "\\";
  return out;
}

inline bool Allowed(const std::string& folded) {
  std::string path = Resolved(folded);
  for (const char* root : {"c:\\lumo\\", "c:\\windows\\", "d:\\"})
    if (path.rfind(root, 0) == 0) return true;
  return false;
}

}  // namespace testsupport
