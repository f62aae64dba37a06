// The media check before the first page.
#pragma once

#include <string>

namespace engine {

// True when the component's script and data file open in one of the layouts.
bool ComponentPresent(const std::string& name);
// False when a component the feature words announce is missing.
bool CheckInstallationMedia();

}  // namespace engine
