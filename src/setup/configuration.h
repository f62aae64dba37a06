// Loading the medium's description and the earlier installation's facts.
#pragma once

namespace setup {

// True when the setup may write the system directory and open the system's
// environment key with full access.
bool CheckAdminRights();

// Fills SetupContext: the administrator warning, the medium's description
// (its INI files), the system's language, the earlier installation (the
// registry), whether this medium may install over what it found, and the
// user's details. False (after its message) when the setup must not go on.
bool LoadSetupConfiguration();

// One "config <Name>=<value>" line per loaded value in the run log.
void LogConfiguration();

}  // namespace setup
