// What the setup recorded about its changes to the machine outside the
// uninstall log, in a key below HKEY_LOCAL_MACHINE that only administrators
// can change (core::kSetupRecordKey): the log it belongs to, the Windows and
// system folder files it placed, the entry it added to the machine's Path,
// and the build environment it set. The uninstall log is a file of the
// installation folder that its users may change; this record is what the
// uninstaller trusts for anything beyond that folder, and it undoes exactly
// what the record says.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "uninstall/outcome.h"
#include "uninstall/removal_paths.h"

namespace uninstall {

struct MachineRecord {
  bool present = false;       // the key exists (an installation made before it did has none)
  std::string uninstallLog;   // empty: not recorded
  std::string pathEntry;      // the entry the setup added to Path; empty: none
  std::vector<std::string> placedFiles;  // Windows and system folder files
  // Windows NT: the system variables set (name, value) and the element put
  // on Path (empty: none).
  std::vector<std::pair<std::string, std::string>> variables;
  std::string pathElement;
  // Elsewhere: the batch file, its backup, the lines appended to it.
  std::string batchFile;
  std::string batchBackup;
  std::vector<std::string> batchLines;
};

MachineRecord ReadMachineRecord();

// Whether the record names `file` among the files it placed.
bool RecordNamesFile(const MachineRecord& record, const RemovalPath& file);

// The system variables of the record that still point into `destination`,
// and the Path element with them (its type kept); running programs are
// told. A variable that now points elsewhere is another installation's.
void UndoEnvironment(const MachineRecord& record, const RemovalPath& destination,
                     Outcome& outcome);

// The recorded lines, taken out of the recorded batch file: each once, the
// last line that is exactly it; every other byte stays. The file as it was
// is first written to the recorded backup, when one is recorded.
void UndoBatchLines(const MachineRecord& record, Outcome& outcome);

// The record, and on Windows NT the key above it when that holds nothing
// else.
void RemoveMachineRecord(bool nt, Outcome& outcome);

}  // namespace uninstall
