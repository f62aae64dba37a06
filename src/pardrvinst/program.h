#pragma once
// The program: its command line, the dialog or the unattended operation,
// the run log and the exit code.

#include <string>
#include <vector>

#include "pardrvinst/driver_system.h"

namespace pardrv {

enum class Action { Dialog, Install, Uninstall };

struct Options {
  Action action = Action::Dialog;
  bool silent = false;
  std::string logPath;
};

// Switches are case-insensitive, start with "-" or "/", and take a value
// after "=" or ":". Every argument is read even after a bad one, so -SILENT
// and -LOG still apply to the report of the error.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

// The module path cut at its last backslash; a drive's root keeps it.
std::string ProgramDirectory(const std::string& modulePath);

// args: the command line without the program name. Returns the exit code.
int RunProgram(DriverSystem& sys, const std::vector<std::string>& args);

}  // namespace pardrv
