// The finish phase's files: release documents and the version manifest.
#pragma once

namespace engine {

void CopyReleaseDocuments();
void WriteBuildManifest();

}  // namespace engine
