// Installing one component of the medium: its .INS script run against its
// .DAT data file.
#pragma once

#include <string>

namespace engine {

class Session;

// 1 when the script ran to its end, 0 when the component was abandoned.
int InstallComponent(Session& session, std::string name);

}  // namespace engine
