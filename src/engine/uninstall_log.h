// The uninstall log in the installation directory (core::kUninstallLogName).
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace engine {

// Probes and creates DestDir and starts the log (after the Destination page).
void PrepareDestination();
// The same for a package that extends an installation (a service pack):
// the installation folder is made again when it is missing, and the log
// there is extended, or started when there is none.
void PrepareInstallationFolder(bool startAfresh);
// Points the log at DestDir's uninstall log and writes its header line,
// truncating an earlier log or extending it.
void StartUninstallLog(bool startAfresh);
// Closes the log (it stays open from its start to the end of the run).
void CloseUninstallLog();
// Appends "<verb> <path>" to the log. A failure when there is no log (code
// 0) or the line did not reach it whole (the system's code): the caller
// must then not make what the line names. After a failed write the log
// counts as gone for the rest of the run (a later line could only follow a
// cut one).
plat::Status AppendUninstallLine(std::string_view verb, std::string_view path);

}  // namespace engine
