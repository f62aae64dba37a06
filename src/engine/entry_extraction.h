// Reading one entry of a component's data file: the stored-name header at
// the copy line's offset, then its content. Works on any file interface, so
// a medium tool can check a data file exactly as the setup will read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script_line.h"
#include "platform/platform.h"

namespace engine {

enum class EntryResult {
  Extracted,
  Corrupted,   // P missing or unreachable, a different or unended name, content short of L
  NotWritten,  // the output file could not be created or written completely
  Compressed,  // compressed content not taken as whole: left to the version library
};

// Whether content starting with these bytes is in the compressed format the
// version library expands ("SZDD" and its four signature bytes).
bool IsCompressedContent(const char* start, std::size_t n);

// Copies the entry that `a` (P and L) locates in `data` to `outPath`,
// created or truncated, in chunks of 2048 bytes. The header must be
// `storedName` (case-insensitively) and its zero byte.
// `position`, when given, is where the data file stands (-1: unknown),
// kept current: an entry that starts there is read without a seek.
// `cause`, when given, is the system's code of the failure that left the
// entry NotWritten (0 for none, and for any other result).
EntryResult ExtractEntry(plat::FileApi& files, plat::FileId data, const CopyAttributes& a,
                         std::string_view storedName, const std::string& outPath,
                         long* position = nullptr, std::uint32_t* cause = nullptr);
// As ExtractEntry, into a new file staged at `stagedPath`
// (FileApi::openStaged), except that content in the compressed format is
// expanded on its way, as the version library would expand it. Compressed
// content the expander does not take as whole (core/compressed_file.h)
// leaves nothing written (Compressed): the library is to judge it. On
// Extracted `staged` is that file, all written and still open for the
// caller to commit; otherwise nothing is left open or on the disk.
EntryResult ExtractEntryStaged(plat::FileApi& files, plat::FileId data, const CopyAttributes& a,
                               std::string_view storedName, const std::string& stagedPath,
                               plat::FileId& staged, long* position = nullptr,
                               std::uint32_t* cause = nullptr);

}  // namespace engine
