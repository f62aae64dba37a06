// The program entry of install.exe, before the application object exists.
#pragma once

#include <string>
#include <vector>

namespace setup {

// `args` are the command-line arguments after the program name.
// Returns the process exit code.
int ProgramEntry(const std::vector<std::string>& args);

}  // namespace setup
