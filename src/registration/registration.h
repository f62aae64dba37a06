// The installation phase (wizard state 7): installs and registers every tool
// family the medium carries.
#pragma once

namespace engine {
class Session;
}

namespace registration {

// Runs the writers in their order; the environment configuration ends the
// phase either way. True when every component was installed: the wizard
// goes on to the finish phase (state 8), or to "not complete" (state 9).
bool RegisterToolChains(engine::Session& session);

// The patch path: only the patch writer, which installs the component the
// patch names. True when it installed.
bool InstallPatch(engine::Session& session);

}  // namespace registration
