// The media check before the first page.
#pragma once

#include <string>
#include <vector>

#include "core/features.h"

namespace engine {

class Session;

// True when the component's script and data file open in one of the layouts.
bool ComponentPresent(const Session& session, const std::string& name);
// False when a component the feature words announce is missing.
bool CheckInstallationMedia(const Session& session);
// The components the feature words announce, in the order they are checked
// (a name may repeat when two rows list it).
std::vector<std::string> ComponentsToCheck(core::FeatureWords words);
// The keywords of the check's rows that are no keyword at all (a misspelt
// row would never be checked); empty for a sound table (tests check it).
std::vector<std::string> UnknownMediaKeywords();

}  // namespace engine
