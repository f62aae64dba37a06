// Registry keys the setup reads and writes (all below HKEY_LOCAL_MACHINE
// unless a caller says otherwise).
#pragma once

namespace core {

inline constexpr const char* kLumoKey = "Software\\CORVANE\\Lumo\\6.1";
inline constexpr const char* kDefaultDirectoriesKey = "Software\\CORVANE\\Lumo\\6.1\\Default Directories";
inline constexpr const char* kUserInfoKey = "Software\\CORVANE\\Lumo\\6.1\\User Info";
inline constexpr const char* kRegistrationKey = "Software\\CORVANE\\Lumo\\6.1\\User Info\\Registration";
inline constexpr const char* kMiscellaneousKey = "Software\\CORVANE\\Lumo\\6.1\\Miscellaneous";

}  // namespace core
