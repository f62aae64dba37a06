// Expanding files in the platform's compressed-file format, the one its
// expansion library and its version library read (made by "compress" /
// mscompress, entries such as FOO.DL_ on a kit medium).
//
// A file is a 14-byte header, then the data:
//   "SZDD" 88 F0 27 33   signature
//   'A'                  method (the only one there is)
//   one byte             the last character of the original name
//   4 bytes              the expanded length, little-endian
// The data is a run of groups: a flag byte, then for each of its eight bits,
// low bit first, either one literal byte (bit set) or a two-byte reference
// (bit clear) to 3 to 18 bytes already in a 4096-byte ring of recent output:
// position = b0 | (b1 & 0xF0) << 4, length = (b1 & 0x0F) + 3. The ring starts
// filled with spaces and is written from position 4096 - 16. The data ends
// where the file ends.
//
// The expander is fed the file in pieces of any size and hands the expanded
// bytes on in pieces, so nothing larger than its ring and one output buffer
// is ever held. It checks every byte it is given: it accepts only a file
// that is whole by every measure the format has (signature, method, no
// reference cut by the end, exactly the length the header promises); for
// anything else it says Corrupt and leaves the judgement to the platform's
// own expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::size_t kCompressedHeaderSize = 14;

// Whether content starting with these bytes carries the format's signature.
bool HasCompressedSignature(const char* start, std::size_t n);

// Where expanded bytes go; false stops the expansion (a failed write).
class ExpandedSink {
 public:
  virtual ~ExpandedSink() = default;
  virtual bool Write(const char* data, std::size_t n) = 0;
};

class CompressedExpander {
 public:
  enum class Status {
    Going,     // more input may follow
    Expanded,  // Finish: the whole file, expanded and handed on
    Corrupt,   // not a whole, well-formed file of the format
    Failed,    // the sink refused a write
  };

  explicit CompressedExpander(ExpandedSink& out) : out_(out) {}
  CompressedExpander(const CompressedExpander&) = delete;
  CompressedExpander& operator=(const CompressedExpander&) = delete;

  // The next bytes of the file. Going while it may still be whole.
  Status Feed(const char* data, std::size_t n);
  // The end of the file: Expanded when it was whole (everything handed on).
  Status Finish();

  // The length the header promises (once the header was read).
  std::uint32_t ExpectedLength() const { return expected_; }

 private:
  Status Fail(Status s) {
    status_ = s;
    return s;
  }
  bool Flush();

  ExpandedSink& out_;
  Status status_ = Status::Going;
  unsigned char header_[kCompressedHeaderSize] = {};
  std::size_t headerHave_ = 0;
  std::uint32_t expected_ = 0;
  std::uint32_t produced_ = 0;
  // The flag byte in use, shifted as its items go, with a marker bit above
  // the ones left: 1 when the next byte is a flag byte.
  unsigned flags_ = 1;
  bool lowPending_ = false;  // a reference's first byte came at the end of a piece
  unsigned low_ = 0;
  unsigned ringAt_ = 0;
  std::size_t buffered_ = 0;
  unsigned char ring_[4096];
  char buffer_[32768];
};

enum class ExpandResult { Expanded, Corrupt, Failed };

// Expands a whole file held in memory (tests, probes, tools).
ExpandResult ExpandCompressed(std::string_view file, std::string& out);

}  // namespace core
