// Names and paths derived from a "copy" line, and the path rules the engine
// shows and compares paths by.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Extensions of files stored compressed ("FOO.DL_"), searched in order.
constexpr std::size_t kCompressedExtensionCount = 29;
extern const char* const kCompressedExtensionTable[kCompressedExtensionCount];

// ".DL_" -> ".DLL"; an extension not ending in '_' or without a match stays.
std::string RestoreExtension(std::string_view ext);
// StoredName with every '~' replaced by '_'.
std::string UnTilde(std::string_view storedName);
// UnTilde(storedName) with its extension restored.
std::string InstallNameOf(std::string_view storedName);
// Base longer than 8 or extension (dot included) longer than 4.
bool IsLongName(std::string_view fileName);

// The path as the progress window shows it: shortened to drive + "\...\" +
// name when longer than `limit`, doubled backslashes dropped, ASCII upper case.
std::string ShortenPathForDisplay(std::string_view path, std::size_t limit = 34);

// Whether two directories differ: drives (when both have one) or the rest,
// case-insensitively, one trailing backslash ignored.
bool DifferentDirectory(std::string_view a, std::string_view b);

// A path from a medium that may only name something below the directory it
// is joined to: not absolute, no drive or stream colon, never climbing above
// its base with "..", and every folder a name Windows reads as written (no
// device, wildcard, control character, trailing dot or blank).
bool IsSafeRelativePath(std::string_view rel);
// A bare file name Windows reads as written: non-empty, no separator, not
// "." or "..", no device, wildcard, control character, trailing dot or blank.
bool IsPlainFileName(std::string_view name);

}  // namespace engine
