// The installation phase (wizard state 7): installs and registers every tool
// family the medium carries.
#pragma once

namespace setup {
class SetupApp;
}

namespace registration {

// Leaves WizardState at 8 on success and at 9 on failure.
void RegisterToolChains(setup::SetupApp& app);

}  // namespace registration
