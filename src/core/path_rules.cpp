#include "core/path_rules.h"

namespace core {

PathParts SplitPath(std::string_view path) {
  PathParts p;
  if (path.size() >= 2 && path[1] == ':') {
    p.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    p.dir = std::string(path.substr(0, slash + 1));
    path.remove_prefix(slash + 1);
  }
  std::size_t dot = path.find_last_of('.');
  if (dot != std::string_view::npos) {
    p.ext = std::string(path.substr(dot));
    path = path.substr(0, dot);
  }
  p.name = std::string(path);
  return p;
}

}  // namespace core
