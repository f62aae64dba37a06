// A file of a name nobody uses, made without opening anything that exists.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Creates a new, empty file in `dir` (create-new: an existing file is never
// opened, let alone emptied): `stem` + `ext` when that name is free, else
// `stem` + a number + `ext`. The path it made, or empty when the folder
// takes no new file (missing, not writable, or every such name taken).
std::string CreateUnusedFile(std::string_view dir, std::string_view stem, std::string_view ext);

}  // namespace core
