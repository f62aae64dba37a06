// The uninstall log in the installation directory (core::kUninstallLogName).
#pragma once

#include <string_view>

namespace engine {

// Probes and creates DestDir and starts the log (after the Destination page).
void PrepareDestination();
// Points the log at DestDir's uninstall log and writes its header line,
// truncating an earlier log or extending it.
void StartUninstallLog(bool startAfresh);
// Closes the log (it stays open from its start to the end of the run).
void CloseUninstallLog();
// Appends "<verb> <path>" to the log; silently nothing when there is none.
void AppendUninstallLine(std::string_view verb, std::string_view path);

}  // namespace engine
