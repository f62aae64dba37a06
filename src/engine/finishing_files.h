// The finish phase's files: release documents and the version manifest.
#pragma once

#include <string>
#include <string_view>

namespace engine {

void CopyReleaseDocuments();
void WriteBuildManifest();

// The medium's version file of a tool, utility or product name
// ("BUILD51.INI", "BUILDXA.INI", ..., "BUILD.INI").
std::string VersionFileFor(std::string_view name);

}  // namespace engine
