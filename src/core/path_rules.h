// Path handling the setup shares with the C runtime it was written against.
#pragma once

#include <string>
#include <string_view>

namespace core {

struct PathParts {
  std::string drive;  // "X:" or empty
  std::string dir;    // up to and including the last backslash or slash
  std::string name;   // base name, without the extension
  std::string ext;    // from the last dot of the name, dot included
};

// _splitpath: drive, directory, base name and extension.
PathParts SplitPath(std::string_view path);

}  // namespace core
