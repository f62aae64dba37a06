// What a full edition tells Windows about the environment: the uninstall
// entry, the application path, the shared-library counts and the project
// file association.
#pragma once

#include <string>

namespace environment {

// "DisplayName" and the staged uninstaller command line, and beside them
// what Add/Remove Programs and distribution systems read: the publisher, the
// installation folder, the icon (the IDE program, or the uninstaller when
// none is staged), the same command with -SILENT, and that the entry offers
// neither a change nor a repair. The build and the size follow at the end
// of the run (engine::UpdateUninstallEntry).
void WriteUninstallEntry(const std::string& ideProgram);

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
