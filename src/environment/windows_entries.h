// What a full edition tells Windows about the environment: the uninstall
// entry, the application path, the shared-library counts and the project
// file association.
#pragma once

#include <string>

namespace environment {

// "DisplayName" and the staged uninstaller command line.
void WriteUninstallEntry();

// The IDE program and its directory, when "PavoBin" is staged.
void WriteApplicationPath(const std::string& ideProgram);

// The shared libraries the installation recorded in LUMO.ini: over an
// earlier installation (its "Default Directories" key existed) the records
// are only removed; otherwise each library that already has a count gets
// one more.
void UpdateSharedLibraryCounts(bool earlierInstallation);

// ".prj" files open with the IDE.
void WriteProjectAssociation(const std::string& ideProgram);

}  // namespace environment
