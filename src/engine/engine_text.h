// Small text helpers of the engine.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Puts each argument in place of the next "%s" of a message text. The texts
// come from the string resources, so they are never used as printf formats.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> args);
// String id + LanguageOffset with its "%s" filled in.
std::string Message(unsigned id, std::initializer_list<std::string_view> args);

// dir + "\" + name, without doubling a backslash dir already ends in.
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace engine
