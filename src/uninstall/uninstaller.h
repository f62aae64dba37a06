// PAVORMV.EXE: removes an installation described by its uninstall log.
//
//   PAVORMV "<folder>\uninst.ins" [-SILENT] [-LOG=<file>] [-ANSWER:<id>=<button>]...
//
// It asks once, then removes every file of a "copy" line, the engine's
// scratch files a stopped setup left, what the setup registered with
// Windows, and every folder of an "md" line (and the folders between it and
// the installation folder) that is then empty, deepest first; the
// installation folder itself goes last when nothing else is in it.
//
// It touches only what the log names: a path that climbs (".."), lies on
// another drive than the log, or outside both the installation folder and
// the Windows and system folders is refused, and so is one the file system
// leads elsewhere (a link on the way, or a real place outside). Beyond the
// installation folder it trusts only the machine's record of the setup
// (machine_record.h): a Windows or system folder file goes only when that
// record names it. A file other programs have counted as shared
// ("SharedDlls") stays wherever it is. When something stays that a second
// run could remove (in use, access denied), or a line of the log could not
// be read, the uninstaller's own file, the log, the uninstall entry and the
// "Pavo Uninstall" shortcut stay as well, so the user can run it again.
#pragma once

#include <string>
#include <vector>

#include "uninstall/log_reader.h"
#include "uninstall/removal_paths.h"

namespace uninstall {

enum ExitCode : int {
  kExitRemoved = 0,     // everything the log lists is gone
  kExitBadStart = 1,    // bad command line, a log that cannot be read, is not the recorded
                        // one or lies in a folder that is never removed
  kExitIncomplete = 2,  // something stayed against the user's wish (listed in the run log)
  kExitDeclined = 3,    // the user answered No
};

// The command line: the log's path and the switches shared with install.exe
// (-SILENT, -LOG=, -ANSWER:), which go to the run's options. False with
// `error` set for anything else.
bool ParseCommandLine(const std::vector<std::string>& args, std::string& logFile,
                      std::string& error);

// The facts of this machine the removal depends on.
struct Machine {
  RemovalPath windowsDir;
  RemovalPath systemDir;
  RemovalPath ownImage;  // the running program, which cannot delete itself
  bool isNT = false;
  static Machine Current();
};

// What the log asks to remove, checked and ordered.
struct Plan {
  RemovalPath logFile;
  RemovalPath destination;                // the log's folder
  std::vector<RemovalPath> files;         // each listed file once, in log order
  std::vector<RemovalPath> systemFiles;   // those straight in the Windows or system folder
  std::vector<RemovalPath> ownFiles;      // the uninstaller's: removed last, kept for a retry
  std::vector<RemovalPath> scratchFiles;  // where a stopped setup may have left them
  std::vector<RemovalPath> directories;   // deepest first; the destination not among them
  struct Refused {
    std::string path;  // as the log wrote it
    const char* why;   // "unsafe-path", "other-drive", "outside"
  };
  std::vector<Refused> refused;
};

Plan MakePlan(const UninstallLog& log, const RemovalPath& logFile, const Machine& machine);

// The whole program, after the platform is installed; returns the exit code.
int RunUninstall(const std::vector<std::string>& args);

}  // namespace uninstall
