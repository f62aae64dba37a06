// The two profile routines every subsystem uses: reading the medium's INI
// files and writing the IDE's configuration profile.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The IDE's configuration profile in the Windows directory: the setup
// stages the catalogue's sections there, the environment reads them back,
// and a full edition starts it afresh.
inline constexpr char kLumoProfileName[] = "LUMO.ini";

// Reads `key` of `section` from dir + file (joined as given: callers pass a
// directory ending in a backslash or a file starting with one). Missing keys
// read as "x"; `out` receives at most size - 1 characters. 1 when present.
int ReadSetupProfile(std::string_view dir, std::string_view key, std::string_view section,
                     std::string& out, std::size_t size, std::string_view file);

// Writes key=value into `section` of DestDir\file, or of the IDE's profile in the
// Windows directory when no file is given. An empty value deletes the key.
// The first failure of the process shows the system's error text once.
bool WriteLumoProfile(std::string_view key, std::string_view section, std::string_view value,
                      const char* file = nullptr);

}  // namespace core
