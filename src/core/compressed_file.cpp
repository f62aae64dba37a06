#include "core/compressed_file.h"

#include <cstring>

namespace core {

namespace {
constexpr unsigned char kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr unsigned char kMethod = 'A';
constexpr unsigned kRingMask = 4095;
constexpr unsigned kRingStart = 4096 - 16;
constexpr unsigned kMinReference = 3;
constexpr unsigned kMaxReference = 18;
}  // namespace

bool HasCompressedSignature(const char* start, std::size_t n) {
  return n >= sizeof kSignature && std::memcmp(start, kSignature, sizeof kSignature) == 0;
}

bool CompressedExpander::Flush() {
  if (buffered_ == 0) return true;
  std::size_t n = buffered_;
  buffered_ = 0;
  return out_.Write(buffer_, n);
}

CompressedExpander::Status CompressedExpander::Feed(const char* data, std::size_t n) {
  if (status_ != Status::Going) return status_;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
  const unsigned char* const end = in + n;

  while (headerHave_ < kCompressedHeaderSize) {
    if (in == end) return status_;
    header_[headerHave_++] = *in++;
    if (headerHave_ < kCompressedHeaderSize) continue;
    if (std::memcmp(header_, kSignature, sizeof kSignature) != 0 || header_[8] != kMethod)
      return Fail(Status::Corrupt);
    expected_ = static_cast<std::uint32_t>(header_[10]) | static_cast<std::uint32_t>(header_[11]) << 8 |
                static_cast<std::uint32_t>(header_[12]) << 16 | static_cast<std::uint32_t>(header_[13]) << 24;
    std::memset(ring_, ' ', sizeof ring_);
    ringAt_ = kRingStart;
  }

  // The state in locals while the bytes go by; written back at the end.
  unsigned flags = flags_, at = ringAt_;
  std::uint32_t produced = produced_;
  std::size_t buffered = buffered_;
  Status result = Status::Going;
  while (in != end) {
    if (flags == 1u && !lowPending_) {
      flags = *in++ | 0x100u;
      // Eight literals in a row (what data that does not repeat gives):
      // one check for the group.
      if (flags == 0x1FFu && end - in >= 8 && expected_ - produced >= 8 && buffered + 8 <= sizeof buffer_) {
        for (int k = 0; k < 8; ++k) {
          unsigned char c = in[k];
          ring_[(at + k) & kRingMask] = c;
          buffer_[buffered + k] = static_cast<char>(c);
        }
        in += 8;
        at = (at + 8) & kRingMask;
        buffered += 8;
        produced += 8;
        flags = 1u;
      }
      continue;
    }
    // Room for the longest item, so the item itself needs no checks.
    if (buffered + kMaxReference > sizeof buffer_) {
      buffered_ = buffered;
      if (!Flush()) {
        result = Status::Failed;
        break;
      }
      buffered = 0;
    }
    if (flags & 1u) {
      // Never more than the header promised: a file that would give more
      // is corrupt, and stops here instead of filling the disk.
      if (produced == expected_) {
        result = Status::Corrupt;
        break;
      }
      unsigned char c = *in++;
      ring_[at] = c;
      at = (at + 1) & kRingMask;
      buffer_[buffered++] = static_cast<char>(c);
      ++produced;
    } else {
      if (!lowPending_) {
        low_ = *in++;
        if (in == end) {
          lowPending_ = true;
          break;
        }
      }
      lowPending_ = false;
      unsigned high = *in++;
      unsigned from = low_ | (high & 0xF0u) << 4;
      unsigned length = (high & 0x0Fu) + kMinReference;
      if (expected_ - produced < length) {
        result = Status::Corrupt;
        break;
      }
      // Byte by byte: the source may overlap what this reference writes,
      // and a short run then repeats.
      for (unsigned k = 0; k < length; ++k) {
        unsigned char c = ring_[(from + k) & kRingMask];
        ring_[at] = c;
        at = (at + 1) & kRingMask;
        buffer_[buffered++] = static_cast<char>(c);
      }
      produced += length;
    }
    flags >>= 1;
  }
  flags_ = flags;
  ringAt_ = at;
  produced_ = produced;
  buffered_ = buffered;
  return result == Status::Going ? status_ : Fail(result);
}

CompressedExpander::Status CompressedExpander::Finish() {
  if (status_ != Status::Going) return status_;
  // The data may end after any whole item, but not inside a reference,
  // and only with every byte the header promised.
  if (headerHave_ < kCompressedHeaderSize || lowPending_ || produced_ != expected_) return Fail(Status::Corrupt);
  if (!Flush()) return Fail(Status::Failed);
  return Fail(Status::Expanded);
}

ExpandResult ExpandCompressed(std::string_view file, std::string& out) {
  struct ToString final : ExpandedSink {
    std::string& s;
    explicit ToString(std::string& target) : s(target) {}
    bool Write(const char* data, std::size_t n) override {
      s.append(data, n);
      return true;
    }
  } sink(out);
  out.clear();
  CompressedExpander x(sink);
  x.Feed(file.data(), file.size());
  switch (x.Finish()) {
    case CompressedExpander::Status::Expanded: return ExpandResult::Expanded;
    case CompressedExpander::Status::Failed: return ExpandResult::Failed;
    default: return ExpandResult::Corrupt;
  }
}

}  // namespace core
