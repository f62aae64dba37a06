#include "core/compressed_file.h"

#include <cstring>

namespace core {

namespace {
constexpr unsigned char kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr unsigned char kMethod = 'A';
constexpr unsigned kRingMask = 4095;
constexpr unsigned kRingStart = 4096 - 16;
constexpr unsigned kMinReference = 3;
}  // namespace

bool HasCompressedSignature(const char* start, std::size_t n) {
  return n >= sizeof kSignature && std::memcmp(start, kSignature, sizeof kSignature) == 0;
}

CompressedExpander::Status CompressedExpander::Fail(Status s) {
  status_ = s;
  stage_ = Stage::Done;
  return s;
}

bool CompressedExpander::Flush() {
  if (buffered_ == 0) return true;
  std::size_t n = buffered_;
  buffered_ = 0;
  return out_.Write(buffer_, n);
}

bool CompressedExpander::Emit(unsigned char c) {
  // Never more than the header promised: a file that would give more is
  // corrupt, and stops here instead of filling the disk.
  if (produced_ >= expected_) return false;
  ++produced_;
  ring_[ringAt_] = c;
  ringAt_ = (ringAt_ + 1) & kRingMask;
  buffer_[buffered_++] = static_cast<char>(c);
  if (buffered_ == sizeof buffer_ && !Flush()) {
    status_ = Status::Failed;
    return false;
  }
  return true;
}

CompressedExpander::Status CompressedExpander::Feed(const char* data, std::size_t n) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n && status_ == Status::Going; ++i) {
    unsigned char b = in[i];
    switch (stage_) {
      case Stage::Header:
        header_[headerHave_++] = b;
        if (headerHave_ < kCompressedHeaderSize) break;
        if (std::memcmp(header_, kSignature, sizeof kSignature) != 0 || header_[8] != kMethod)
          return Fail(Status::Corrupt);
        expected_ = static_cast<std::uint32_t>(header_[10]) | static_cast<std::uint32_t>(header_[11]) << 8 |
                    static_cast<std::uint32_t>(header_[12]) << 16 | static_cast<std::uint32_t>(header_[13]) << 24;
        std::memset(ring_, ' ', sizeof ring_);
        ringAt_ = kRingStart;
        stage_ = Stage::Flags;
        break;
      case Stage::Flags:
        flags_ = b | 0x100u;
        stage_ = (flags_ & 1u) ? Stage::Literal : Stage::RefLow;
        break;
      case Stage::Literal:
      case Stage::RefHigh: {
        if (stage_ == Stage::Literal) {
          if (!Emit(b)) return Fail(status_ == Status::Failed ? Status::Failed : Status::Corrupt);
        } else {
          unsigned at = refLow_ | (static_cast<unsigned>(b) & 0xF0u) << 4;
          unsigned length = (b & 0x0Fu) + kMinReference;
          for (unsigned k = 0; k < length; ++k) {
            // The source may overlap what this reference writes: byte by
            // byte, a short run repeats.
            if (!Emit(ring_[(at + k) & kRingMask]))
              return Fail(status_ == Status::Failed ? Status::Failed : Status::Corrupt);
          }
        }
        flags_ >>= 1;
        if (flags_ == 1u) stage_ = Stage::Flags;
        else stage_ = (flags_ & 1u) ? Stage::Literal : Stage::RefLow;
        break;
      }
      case Stage::RefLow:
        refLow_ = b;
        stage_ = Stage::RefHigh;
        break;
      case Stage::Done:
        return status_;
    }
  }
  return status_;
}

CompressedExpander::Status CompressedExpander::Finish() {
  if (status_ != Status::Going) return status_;
  // The data may end after any whole item, but not inside a reference,
  // and only with every byte the header promised.
  if (stage_ == Stage::Header || stage_ == Stage::RefHigh || produced_ != expected_) return Fail(Status::Corrupt);
  if (!Flush()) return Fail(Status::Failed);
  stage_ = Stage::Done;
  status_ = Status::Expanded;
  return status_;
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
