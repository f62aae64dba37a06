#include "engine/component_installer.h"

#include "setup/run_log.h"

namespace engine {

// Placeholder until the script engine lands.
int InstallComponent(setup::SetupApp&, std::string name) {
  setup::LogLine("component " + name + " 0");
  return 0;
}

}  // namespace engine
