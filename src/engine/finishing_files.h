// The finish phase's files: release documents and the version manifest.
#pragma once

#include <string>
#include <vector>
#include <string_view>

namespace engine {

void CopyReleaseDocuments();
void WriteBuildManifest();

// The medium's version file of a tool, utility or product name
// ("BUILD51.INI", "BUILDXA.INI", ..., "BUILD.INI").
std::string VersionFileFor(std::string_view name);
// Every name whose version the manifest records, in the order it reads
// them: the tools, the utilities, the products.
std::vector<std::string> VersionedNames();

}  // namespace engine
