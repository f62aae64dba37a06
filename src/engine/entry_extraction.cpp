#include "engine/entry_extraction.h"

#include <cstring>

#include "core/text_rules.h"

namespace engine {

namespace {
constexpr std::size_t kCopyChunk = 2048;
constexpr char kCompressedSignature[] = "SZDD\x88\xF0\x27\x33";
constexpr std::size_t kSignatureSize = 8;
}  // namespace

bool IsCompressedContent(const char* start, std::size_t n) {
  return n >= kSignatureSize && std::memcmp(start, kCompressedSignature, kSignatureSize) == 0;
}

EntryResult ExtractEntry(plat::FileApi& fs, plat::FileId data, const CopyAttributes& a,
                         std::string_view storedName, const std::string& outPath,
                         bool refuseCompressed) {
  if (!data || a.offset < 0 || !fs.seek(data, a.offset)) return EntryResult::Corrupted;
  char header[kFieldSize + 1];
  std::size_t want = storedName.size() + 1;
  if (want > sizeof header || fs.read(data, header, want) != want || header[want - 1] != '\0' ||
      std::strlen(header) != storedName.size() ||
      !core::EqualsNoCase(std::string_view(header, storedName.size()), storedName))
    return EntryResult::Corrupted;

  if (refuseCompressed && a.length >= static_cast<long>(kSignatureSize)) {
    char start[kSignatureSize];
    if (fs.read(data, start, kSignatureSize) != kSignatureSize) return EntryResult::Corrupted;
    if (IsCompressedContent(start, kSignatureSize)) return EntryResult::Compressed;
    if (!fs.seek(data, a.offset + static_cast<long>(want))) return EntryResult::Corrupted;
  }

  plat::FileId out = fs.open(outPath, "wb+");
  if (!out) return EntryResult::NotWritten;
  char chunk[kCopyChunk];
  for (long left = a.length; left > 0;) {
    std::size_t n = static_cast<std::size_t>(left) < kCopyChunk ? static_cast<std::size_t>(left)
                                                                : kCopyChunk;
    if (fs.read(data, chunk, n) != n) {
      fs.close(out);
      return EntryResult::Corrupted;
    }
    if (fs.write(out, chunk, n) != n) {
      fs.close(out);
      return EntryResult::NotWritten;
    }
    left -= static_cast<long>(n);
  }
  bool flushed = fs.flush(out);
  fs.close(out);
  return flushed ? EntryResult::Extracted : EntryResult::NotWritten;
}

}  // namespace engine
