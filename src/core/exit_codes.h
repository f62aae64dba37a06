// Process exit codes of install.exe, the same in interactive and unattended runs.
#pragma once

namespace core {

enum ExitCode : int {
  kExitInstalled = 0,   // the installation ran to its end
  kExitRefused = 1,     // stopped before the first page, or bad command line/input
  kExitIncomplete = 2,  // the installation failed part-way ("not complete")
  kExitCancelled = 3,   // the user left the wizard
};

}  // namespace core
