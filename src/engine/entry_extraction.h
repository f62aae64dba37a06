// Reading one entry of a component's data file: the stored-name header at
// the copy line's offset, then its content. Works on any file interface, so
// a medium tool can check a data file exactly as the setup will read it.
#pragma once

#include <string>
#include <string_view>

#include "engine/script_line.h"
#include "platform/platform.h"

namespace engine {

enum class EntryResult {
  Extracted,
  Corrupted,   // P missing or unreachable, a different or unended name, content short of L
  NotWritten,  // the output file could not be created or written completely
};

// Copies the entry that `a` (P and L) locates in `data` to `outPath`,
// created or truncated, in chunks of 2048 bytes. The header must be
// `storedName` (case-insensitively) and its zero byte.
EntryResult ExtractEntry(plat::FileApi& files, plat::FileId data, const CopyAttributes& a,
                         std::string_view storedName, const std::string& outPath);

}  // namespace engine
