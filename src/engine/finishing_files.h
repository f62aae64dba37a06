// The finish phase's files: release documents and the version manifest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace engine {

void CopyReleaseDocuments();
void WriteBuildManifest();
// After the manifest: the uninstall entry of this installation (its
// command names this installation's log) gets the build it now holds,
// "DisplayVersion", and "EstimatedSize" in KB: for a full edition what
// this run installed, for any other package that added to the size before.
// Another installation's entry, or none, is left alone.
void UpdateUninstallEntry(std::uint64_t installedBytes);

// The medium's version file of a tool, utility or product name
// ("BUILD51.INI", "BUILDXA.INI", ..., "BUILD.INI").
std::string VersionFileFor(std::string_view name);
// Every name whose version the manifest records, in the order it reads
// them: the tools, the utilities, the products.
std::vector<std::string> VersionedNames();

}  // namespace engine
