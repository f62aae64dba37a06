// Small text helpers of the engine.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// dir + "\" + name, without doubling a backslash dir already ends in.
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace engine
