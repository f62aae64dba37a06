// Loading the medium's description and the earlier installation's facts.
#pragma once

namespace setup {

// True when the setup may write the system directory and open the system's
// environment key with full access.
bool CheckAdminRights();

// Fills SetupContext from the medium's INI files and the registry; false
// (after its message) when the setup must not go on.
bool LoadSetupConfiguration();

// One "config <Name>=<value>" line per loaded value in the run log.
void LogConfiguration();

}  // namespace setup
