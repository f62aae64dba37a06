#include "engine/uninstall_log.h"

namespace engine {

// Placeholders until the uninstall log lands.
void PrepareDestination() {}
void AppendUninstallLine(std::string_view, std::string_view) {}

}  // namespace engine
