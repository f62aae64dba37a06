// Paths of the environment configuration are built by plain concatenation
// into buffers of 260 characters: what does not fit is cut, never spilled.
#pragma once

#include <string>
#include <string_view>

#include "core/fixed_text.h"
#include "core/registry_paths.h"
#include "core/setup_context.h"

namespace environment {

inline std::string PathText(std::string_view a, std::string_view b = {}, std::string_view c = {},
                            std::string_view d = {}) {
  core::FixedText<core::kPathSize> path(a);
  path += b;
  path += c;
  path += d;
  return path.str();
}

// True when the pieces fit in the 260-character buffer without a cut.
inline bool PathFits(std::size_t length) { return length < core::kPathSize; }

// The registry key of the environment's settings and its subkeys.
inline std::string LumoSubkey(std::string_view name) {
  return std::string(core::kLumoKey) + "\\" + std::string(name);
}

}  // namespace environment
