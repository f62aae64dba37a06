// Registry entries of tools the run does not install: a full edition asks
// once whether the previous configuration is kept, and removes them if not.
#pragma once

#include <string_view>

#include "core/features.h"

namespace registration {

// keyPath is a full path below HKEY_LOCAL_MACHINE ("Software\CORVANE\Lumo\6.1\Emulators"),
// entry the subkey below it. Only a LUMO edition (by `words`) touches the
// registry; the question (1236) is asked the first time an entry is found,
// and its answer holds for the rest of the run: No deletes, Yes keeps every
// stale entry.
void RemoveStaleEntry(core::FeatureWords words, std::string_view keyPath, std::string_view entry);

}  // namespace registration
