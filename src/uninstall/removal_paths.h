// Paths the uninstaller reads from the uninstall log and the registry,
// taken apart the way Windows resolves them, so that what is compared is
// what would be removed: a path that climbs (".."), names a device or a
// stream, or is not absolute is refused as a whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

// The longest path the setup writes (its buffers hold 260 bytes).
constexpr std::size_t kMaxPathChars = 259;

class RemovalPath {
 public:
  RemovalPath() = default;

  // Parses an absolute path ("C:\DIR\FILE" or "\\SERVER\SHARE\DIR");
  // false, with the path left empty, when Windows could resolve it to
  // something else than it reads (see the rules in the source).
  static bool Parse(std::string_view text, RemovalPath& out);

  bool empty() const { return root_.empty(); }
  // "C:" or "\\server\share", as written.
  const std::string& root() const { return root_; }
  const std::vector<std::string>& names() const { return names_; }
  std::size_t depth() const { return names_.size(); }
  bool isRoot() const { return names_.empty(); }

  // The path with one backslash between its parts ("C:" alone for a root
  // gives "C:\").
  std::string text() const;
  // The same, folded to upper case: equal keys name the same file.
  std::string key() const;

  RemovalPath parent() const;
  RemovalPath child(std::string_view name) const;

  bool sameRoot(const RemovalPath& other) const;
  bool operator==(const RemovalPath& other) const { return key() == other.key(); }
  // True when this path is `dir` itself or lies anywhere below it.
  bool within(const RemovalPath& dir) const;

 private:
  std::string root_;
  std::vector<std::string> names_;
};

}  // namespace uninstall
