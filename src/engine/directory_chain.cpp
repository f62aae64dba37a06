#include "engine/directory_chain.h"

#include <string>

#include "engine/engine_text.h"
#include "core/shared_names.h"
#include "platform/platform.h"

namespace engine {

namespace {

bool LevelIsWritable(const std::string& dir) {
  std::string probe = JoinPath(dir, core::kProbeFileName);
  plat::FileId f = plat::files().open(probe, "w");
  if (!f) return false;
  plat::files().close(f);
  plat::files().remove(probe);
  return true;
}

}  // namespace

bool CreateDirectoryChain(std::string_view path,
                          const std::function<void(const std::string&)>& beforeCreating) {
  // Only a level that is not there is announced: an existing one that cannot
  // be written to is tried (and refused) without being reported as new.
  auto create = [&](const std::string& level) {
    if (beforeCreating && !plat::files().exists(level)) beforeCreating(level);
    return plat::files().createDirectory(level);
  };
  // The first separator after the root ("C:\" or "\\server\share\" are not
  // levels of their own).
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == ':') start = 2;
  // Windows reads '/' as a separator too: each level before one is made
  // first, or the next cannot be.
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (start < path.size() && separator(path[start])) ++start;
  for (std::size_t i = start; i < path.size(); ++i) {
    if (!separator(path[i]) || i == start) continue;
    if (separator(path[i - 1])) continue;  // an empty level of a doubled separator
    std::string level(path.substr(0, i));
    if (LevelIsWritable(level)) continue;
    if (!create(level)) return false;
  }
  if (path.empty() || separator(path.back())) return true;
  return create(std::string(path));
}

}  // namespace engine
