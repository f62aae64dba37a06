#include "engine/directory_chain.h"

#include <string>

#include "core/path_rules.h"
#include "core/shared_names.h"
#include "core/unused_file.h"
#include "platform/platform.h"

namespace engine {

namespace {

// Where the levels of a path start: after "C:\" or after the share of
// "\\server\share\" (neither the server nor the share is a level one can
// create). npos when the path names no level below its root.
// Windows reads '/' as a separator too: each level before one is made
// first, or the next cannot be.
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t FirstLevelSeparator(std::string_view path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t server = path.find_first_of("\\/", 2);
    if (server == std::string_view::npos) return std::string_view::npos;
    return path.find_first_of("\\/", server + 1);
  }
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == ':') start = 2;
  if (start < path.size() && IsSeparator(path[start])) ++start;
  return start;
}

}  // namespace

bool DirectoryIsWritable(std::string_view dir) {
  static const core::PathParts probe = core::SplitPath(core::kProbeFileName);
  std::string made = core::CreateUnusedFile(dir, probe.name, probe.ext);
  if (made.empty()) return false;
  plat::files().removeFile(made, plat::ReadOnlyFile::Leave);  // only the file this call made
  return true;
}

bool CreateDirectoryChain(std::string_view path,
                          const std::function<bool(const std::string&)>& beforeCreating) {
  // Only a level that is not there is announced: an existing one that cannot
  // be written to is tried (and refused) without being reported as new.
  auto create = [&](const std::string& level) {
    if (beforeCreating && !plat::files().exists(level) && !beforeCreating(level)) return false;
    return static_cast<bool>(plat::files().createDirectory(level));
  };
  std::size_t start = FirstLevelSeparator(path);
  if (start == std::string_view::npos) return false;  // a server or a share alone
  for (std::size_t i = start; i < path.size(); ++i) {
    if (!IsSeparator(path[i]) || i == start) continue;
    if (IsSeparator(path[i - 1])) continue;  // an empty level of a doubled separator
    std::string level(path.substr(0, i));
    if (DirectoryIsWritable(level)) continue;
    if (!create(level)) return false;
  }
  if (path.empty() || IsSeparator(path.back())) return true;
  return create(std::string(path));
}

}  // namespace engine
