// Creating a directory path level by level.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Walks every level below the root: a level where the probe file can be created
// exists and is writable; any other level is created, and a failure there
// ends the walk with false. A last level without a trailing backslash is
// created too and decides the result (an existing one gives false); a path
// ending in a backslash gives true after the walk.
// `beforeCreating`, when given, is told each level that does not exist yet
// (the last one included) just before it is created, so a caller can record
// the directory before it can exist.
bool CreateDirectoryChain(std::string_view path,
                          const std::function<void(const std::string&)>& beforeCreating = nullptr);

}  // namespace engine
