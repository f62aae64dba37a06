// The installation phase (wizard state 7): installs and registers every tool
// family the medium carries.
#pragma once

namespace engine {
class Session;
}

namespace registration {

// True when every component was installed; the wizard goes on to the
// finish phase (state 8), or to "not complete" (state 9) on false.
bool RegisterToolChains(engine::Session& session);

}  // namespace registration
