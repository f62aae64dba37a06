// Reading the staging profile LUMO.ini, the only way the environment
// configuration learns what the installation staged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace environment {

// The read buffer of most staged values: 259 characters.
constexpr std::size_t kStagedTextSize = 260;

// Reads `key` of `section` from `file`, or from LUMO.ini in the Windows
// directory when no file is given, with the default text "x": true when the
// key is present (the text read differs from "x"). `out` receives at most
// size - 1 characters.
bool ReadLumoProfile(std::string_view key, std::string_view section, std::string& out,
                     std::size_t size = kStagedTextSize, const char* file = nullptr);

// The staged value, or nothing when it is absent or empty: an empty name or
// directory can only name the key above it.
bool ReadStagedText(std::string_view key, std::string_view section, std::string& out,
                    std::size_t size = kStagedTextSize);

}  // namespace environment
