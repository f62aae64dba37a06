#include "engine/entry_extraction.h"

#include <cstdint>
#include <cstring>

#include "core/compressed_file.h"
#include "core/text_rules.h"

namespace engine {

namespace {
constexpr std::size_t kCopyChunk = 2048;
constexpr std::size_t kSignatureSize = 8;
}  // namespace

bool IsCompressedContent(const char* start, std::size_t n) { return core::HasCompressedSignature(start, n); }

namespace {

// Where an entry's content goes: a plain file, or a staged one. A call
// that fails keeps the system's code of the failure in `failure`.
class Output {
 public:
  virtual ~Output() = default;
  virtual bool Open() = 0;
  virtual bool Write(const char* data, std::size_t n) = 0;
  virtual bool Finish() = 0;  // all written; false when it could not be
  virtual void Abort() = 0;   // a failure before Finish
  std::uint32_t failure = 0;

 protected:
  bool Kept(const plat::Status& s) {
    if (!s) failure = s.code();
    return static_cast<bool>(s);
  }
};

class PlainOutput final : public Output {
 public:
  PlainOutput(plat::FileApi& fs, const std::string& path) : fs_(fs), path_(path) {}
  bool Open() override { return (file_ = fs_.open(path_, "wb+", failure)) != 0; }
  bool Write(const char* data, std::size_t n) override { return Kept(fs_.write(file_, data, n)); }
  bool Finish() override {
    bool flushed = Kept(fs_.flush(file_));
    fs_.close(file_);
    return flushed;
  }
  void Abort() override { fs_.close(file_); }

 private:
  plat::FileApi& fs_;
  const std::string& path_;
  plat::FileId file_ = 0;
};

class StagedOutput final : public Output {
 public:
  StagedOutput(plat::FileApi& fs, const std::string& path, plat::FileId& file)
      : fs_(fs), path_(path), file_(file) {}
  bool Open() override { return (file_ = fs_.openStaged(path_, failure)) != 0; }
  bool Write(const char* data, std::size_t n) override { return Kept(fs_.writeStaged(file_, data, n)); }
  bool Finish() override {
    if (Kept(fs_.flushStaged(file_))) return true;
    Abort();
    return false;
  }
  void Abort() override {
    fs_.discardStaged(file_, path_);
    file_ = 0;
  }

 private:
  plat::FileApi& fs_;
  const std::string& path_;
  plat::FileId& file_;
};

// Hands the expanded bytes of a compressed entry to its output.
class ExpandedOutput final : public core::ExpandedSink {
 public:
  explicit ExpandedOutput(Output& out) : out_(out) {}
  bool Write(const char* data, std::size_t n) override { return out_.Write(data, n); }

 private:
  Output& out_;
};

// The rest of a compressed entry, `first` (its signature, already read)
// and then what is left of its L bytes, expanded into `out` (open).
EntryResult Expand(plat::FileApi& fs, plat::FileId data, const char* first, std::size_t firstSize,
                   long left, Output& out) {
  ExpandedOutput sink(out);
  core::CompressedExpander expander(sink);
  using Status = core::CompressedExpander::Status;
  Status s = expander.Feed(first, firstSize);
  char chunk[kCopyChunk];
  while (s == Status::Going && left > 0) {
    std::size_t n = static_cast<std::size_t>(left) < kCopyChunk ? static_cast<std::size_t>(left) : kCopyChunk;
    if (fs.read(data, chunk, n) != n) {
      out.Abort();
      return EntryResult::Corrupted;
    }
    left -= static_cast<long>(n);
    s = expander.Feed(chunk, n);
  }
  if (s == Status::Going) s = expander.Finish();
  if (s == Status::Expanded) return EntryResult::Extracted;
  out.Abort();
  // Content the expander does not take as whole is for the platform's own
  // expansion to judge.
  return s == Status::Failed ? EntryResult::NotWritten : EntryResult::Compressed;
}

EntryResult Extract(plat::FileApi& fs, plat::FileId data, const CopyAttributes& a,
                    std::string_view storedName, Output& out, bool expandCompressed, long* position) {
  // Where the data file stands is known only until something fails.
  long at = position ? *position : -1;
  if (position) *position = -1;
  if (!data || a.offset < 0) return EntryResult::Corrupted;
  // A seek empties the read buffer; entries mostly follow each other.
  if (at != a.offset && !fs.seek(data, a.offset)) return EntryResult::Corrupted;
  char header[kFieldSize + 1];
  std::size_t want = storedName.size() + 1;
  if (want > sizeof header || fs.read(data, header, want) != want || header[want - 1] != '\0' ||
      std::strlen(header) != storedName.size() ||
      !core::EqualsNoCase(std::string_view(header, storedName.size()), storedName))
    return EntryResult::Corrupted;

  // The signature is read ahead and written first, so nothing is read twice.
  char chunk[kCopyChunk];
  std::size_t ahead = 0;
  if (expandCompressed && a.length >= static_cast<long>(kSignatureSize)) {
    ahead = kSignatureSize;
    if (fs.read(data, chunk, ahead) != ahead) return EntryResult::Corrupted;
    if (IsCompressedContent(chunk, ahead)) {
      if (!out.Open()) return EntryResult::NotWritten;
      EntryResult r = Expand(fs, data, chunk, ahead, a.length - static_cast<long>(ahead), out);
      if (r != EntryResult::Extracted) return r;
      if (position) *position = a.offset + static_cast<long>(want) + a.length;
      return out.Finish() ? EntryResult::Extracted : EntryResult::NotWritten;
    }
  }

  if (!out.Open()) return EntryResult::NotWritten;
  for (long left = a.length; left > 0;) {
    std::size_t n = static_cast<std::size_t>(left) < kCopyChunk ? static_cast<std::size_t>(left)
                                                                : kCopyChunk;
    if (fs.read(data, chunk + ahead, n - ahead) != n - ahead) {
      out.Abort();
      return EntryResult::Corrupted;
    }
    ahead = 0;
    if (!out.Write(chunk, n)) {
      out.Abort();
      return EntryResult::NotWritten;
    }
    left -= static_cast<long>(n);
  }
  if (position) *position = a.offset + static_cast<long>(want) + a.length;
  return out.Finish() ? EntryResult::Extracted : EntryResult::NotWritten;
}

}  // namespace

EntryResult ExtractEntry(plat::FileApi& fs, plat::FileId data, const CopyAttributes& a,
                         std::string_view storedName, const std::string& outPath, long* position,
                         std::uint32_t* cause) {
  PlainOutput out(fs, outPath);
  EntryResult r = Extract(fs, data, a, storedName, out, false, position);
  if (cause) *cause = r == EntryResult::NotWritten ? out.failure : 0;
  return r;
}

EntryResult ExtractEntryStaged(plat::FileApi& fs, plat::FileId data, const CopyAttributes& a,
                               std::string_view storedName, const std::string& stagedPath,
                               plat::FileId& staged, long* position, std::uint32_t* cause) {
  staged = 0;
  StagedOutput out(fs, stagedPath, staged);
  EntryResult r = Extract(fs, data, a, storedName, out, true, position);
  if (cause) *cause = r == EntryResult::NotWritten ? out.failure : 0;
  return r;
}

}  // namespace engine
