// What a setup did to the machine beyond its uninstall log, kept below
// HKEY_LOCAL_MACHINE with the default rights (only administrators may
// change it), in the layout of core/shared_names.h that the uninstaller
// reads. Every write belongs to the record of the uninstall log this run
// writes: a record that names another log (another installation's) is
// never added to, so nothing is ever credited to the wrong installation.
// Recording is best effort: a change whose record could not be written
// is one the uninstaller leaves alone.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The run's uninstall log was started at `logPath`. A record of the same
// log is kept and added to; a record of another log is replaced by a new
// one when the log was started afresh (a full edition), and left alone
// otherwise (this run then records nothing).
void RecordUninstallLog(const std::string& logPath, bool startedAfresh);

// A file of the Windows or system folder this run put in place.
void RecordPlacedFile(const std::string& path);
// The entry this run added to the machine's Path.
void RecordPathEntry(const std::string& entry);
// A system variable the build environment sets, with its value; and the
// element it puts on the machine's Path.
void RecordEnvironmentVariable(const std::string& name, const std::string& value);
void RecordPathElement(const std::string& element);
// The boot drive's batch file and the backup made before it is rewritten
// (empty: none, there was no batch file), and the lines this run appends to it (replacing those of an earlier run).
void RecordBatchLines(const std::string& file, const std::string& backup, const std::string* lines,
                      std::size_t count);

}  // namespace core
