#include "engine/media_check.h"

namespace engine {

// Placeholders until the media check lands.
bool ComponentPresent(const std::string&) { return true; }
bool CheckInstallationMedia() { return true; }

}  // namespace engine
