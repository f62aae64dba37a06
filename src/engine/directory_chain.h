// Creating a directory path level by level.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Whether a file can be made in the directory: a probe file of a name not
// in use is created (an existing file is never opened) and removed again.
bool DirectoryIsWritable(std::string_view dir);

// Walks every level below the root ("C:\", or "\\server\share\" of a network
// path): a writable level exists and is kept; any other level is created,
// and a failure there ends the walk with false. A last level without a
// trailing backslash is created too and decides the result (an existing
// one gives false); a path ending in a backslash gives true after the walk.
// `beforeCreating`, when given, is told each level that does not exist yet
// (the last one included) just before it is created, so a caller can record
// the directory before it can exist; when it answers false the level is not
// created and the walk ends with false.
bool CreateDirectoryChain(std::string_view path,
                          const std::function<bool(const std::string&)>& beforeCreating = nullptr);

}  // namespace engine
