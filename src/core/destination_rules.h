// Which folders may hold an installation. The uninstaller deletes what lies
// below the installation folder; a drive's root, the Windows folder or the
// system folder (or a folder inside or above them) would make the whole
// drive or the system "the installation".
#pragma once

#include <string>
#include <string_view>

namespace core {

enum class DestinationRefusal {
  None,
  DriveRoot,      // "C:\", a share's root "\\server\share", or no folder at all
  WindowsFolder,  // the Windows folder, inside it or above it
  SystemFolder,   // the same for the system folder
};

// Compares as Windows would name the folders: the full path (relative
// parts, "." and ".." resolved against the current directory), without
// regard to case or a trailing backslash, and through the short (8.3) form
// of the part that exists, so "C:\WINDOW~1" is the Windows folder too.
// An empty Windows or system folder refuses nothing of its own.
DestinationRefusal RefuseDestination(std::string_view dir, std::string_view windowsDir,
                                     std::string_view systemDir);

// The reason in words, for the run log.
const char* RefusalText(DestinationRefusal r);

}  // namespace core
