#include "engine/finishing_files.h"

namespace engine {

// Placeholders until the finishing files land.
void CopyReleaseDocuments() {}
void WriteBuildManifest() {}

}  // namespace engine
