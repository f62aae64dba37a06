// Path handling the setup shares with the C runtime it was written against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct PathParts {
  std::string drive;  // "X:" or empty
  std::string dir;    // up to and including the last backslash or slash
  std::string name;   // base name, without the extension
  std::string ext;    // from the last dot of the name, dot included
};

// _splitpath: drive, directory, base name and extension.
PathParts SplitPath(std::string_view path);

// ---- names as Windows reads them --------------------------------------------
// One rule for both programs: the setup refuses to install under a name that
// Windows would read otherwise, and the uninstaller resolves every name of a
// path it removes the same way.

// Characters no file name may hold (control characters, wildcards, quotes,
// pipes and redirections; a colon past the drive names a stream).
bool IsForbiddenNameChar(char c);
// CON, NUL, COM1 ... open a device whatever directory and extension they get.
bool IsDeviceName(std::string_view name);
// One name between separators, as Windows will use it: trailing dots and
// blanks are dropped ("BIN." is "BIN"), "." and "" are no name at all (true,
// nothing added). False for a name that climbs ("..", "...") or that Windows
// would read differently (a device, a forbidden character, a leading blank).
bool TakeName(std::string_view part, std::vector<std::string>& names);
// A name Windows reads exactly as written: TakeName keeps it as it is.
bool IsNameAsWritten(std::string_view name);

}  // namespace core
