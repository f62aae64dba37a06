// The setup-path prompt: asks for the location of the next installation
// disk when a component cannot be found.
#pragma once

#include <string>

namespace setup {

class SetupApp;

// Shows `message` with `location` editable. True with the edited location
// (ending in a backslash) on OK; false on Cancel. Unattended runs cancel.
bool RunSetupPathPrompt(SetupApp& app, const std::string& message, std::string& location);

}  // namespace setup
