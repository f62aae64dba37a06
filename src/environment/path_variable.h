// The environment's program directory on the system-wide PATH (Windows NT).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace environment {

// The Path text with `dir` added at its end, followed by ";" (a ";" is put
// between when the old text does not end with one); nothing when an entry of
// the list already is that directory: compared whole, without regard to
// case, one trailing backslash ignored, so "C:\LUMO\Bin2" is not
// "C:\LUMO\Bin".
std::optional<std::string> PathWithDirectory(std::string_view path, std::string_view dir);

// Adds the staged "PavoBin" directory to the machine's Path, keeping the
// value's type. A Path that exists but cannot be read as text is reported
// (1089) and left as it is.
void AddIdeToSystemPath();

}  // namespace environment
