// The fixed names the IDE's registry knows: tools and targets, in
// publication order.
#pragma once

#include <cstddef>

namespace core {

constexpr std::size_t kToolNameCount = 54;
extern const char* const kToolNames[kToolNameCount];

constexpr std::size_t kTargetNameCount = 11;
extern const char* const kTargetNames[kTargetNameCount];

}  // namespace core
