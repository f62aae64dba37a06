// The program group in the Start menu and its three shortcuts.
#pragma once

#include <cstdint>
#include <string>

namespace environment {

// Creates or replaces the link file `linkPath` (a full path of at most 259
// characters) through the shell's link objects; the shell's result.
std::int32_t CreateShortcut(const std::string& target, const std::string& linkPath,
                            const std::string& description, const std::string& workingDirectory,
                            const std::string& arguments);

// The programs folder of all users, else the user's, else the one the
// shell's folder list in the registry names; false when none is found.
bool FindProgramsFolder(std::string& folder);

// "Corvane Kit 6.1" below the programs folder, with the links to the IDE,
// its reference and the uninstaller. Nothing when no folder is found.
void CreateProgramGroup();

}  // namespace environment
