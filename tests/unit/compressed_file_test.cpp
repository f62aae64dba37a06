// The expander of the platform's compressed-file format: whole files of
// every shape come back as they were, fed in any pieces; anything cut,
// mislabelled or longer than promised is refused without handing on more
// than the header promised.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/compressed_file.h"
#include "support/compressed_writer.h"

using core::CompressedExpander;
using core::ExpandCompressed;
using core::ExpandResult;
using testsupport::Compress;
using testsupport::CompressedHeader;

namespace {

std::string Random(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(g() & 0xFF);
  return s;
}

// Groups of eight references of 18 bytes each (flag byte 0, then pairs).
std::string LongReferences(int groups) {
  std::string s;
  for (int g = 0; g < groups; ++g) {
    s += '\0';
    for (int k = 0; k < 8; ++k) s += std::string("\x00\x0F", 2);
  }
  return s;
}

struct Collect final : core::ExpandedSink {
  std::string data;
  std::size_t writes = 0;
  std::size_t failAfter = SIZE_MAX;  // writes accepted before one fails
  bool Write(const char* d, std::size_t n) override {
    if (writes++ >= failAfter) return false;
    data.append(d, n);
    return true;
  }
};

// Feeds the file in pieces of `piece` bytes.
CompressedExpander::Status FeedInPieces(const std::string& file, std::size_t piece, Collect& out) {
  CompressedExpander x(out);
  for (std::size_t at = 0; at < file.size(); at += piece) {
    CompressedExpander::Status s = x.Feed(file.data() + at, std::min(piece, file.size() - at));
    if (s != CompressedExpander::Status::Going) return s;
  }
  return x.Finish();
}

TEST(CompressedFile, WholeFilesExpandToTheirContentInAnyPieces) {
  std::string period;  // repeats across the ring's end
  for (int i = 0; i < 10000; ++i) period += static_cast<char>("0123456789abcdef"[(i % 4000) % 16] + (i % 4000) / 700);
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"highly repetitive", std::string(70000, 'a') + std::string(3000, 'b')},
      {"text", "hello world, hello world, hello world! the quick brown fox jumps over the lazy dog"},
      {"random", Random(50000, 1)},
      {"one below the ring", Random(4095, 2)},
      {"the ring", Random(4096, 3)},
      {"one above the ring", Random(4097, 4)},
      {"a period longer than a reference reaches, across the ring's end", period},
      {"spaces the ring starts with", std::string(40, ' ') + "x"},
  };
  for (const auto& c : cases) {
    std::string file = Compress(c.content);
    std::string out;
    EXPECT_EQ(ExpandCompressed(file, out), ExpandResult::Expanded) << c.what;
    EXPECT_EQ(out, c.content) << c.what;
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      Collect sink;
      EXPECT_EQ(FeedInPieces(file, piece, sink), CompressedExpander::Status::Expanded) << c.what << " " << piece;
      EXPECT_EQ(sink.data, c.content) << c.what << " " << piece;
    }
  }
  // The encoder above is ours; these references are written by hand. The
  // ring starts as spaces, written from 4080; a reference may run into
  // the bytes it writes itself.
  std::string out;
  EXPECT_EQ(ExpandCompressed(CompressedHeader(5) + std::string("\x00\x00\x02", 3), out), ExpandResult::Expanded);
  EXPECT_EQ(out, "     ");
  // Position 0xFF0 is where 'a' went; length 2 + 3, overlapping.
  EXPECT_EQ(ExpandCompressed(CompressedHeader(6) + std::string("\x01" "a" "\xF0\xF2", 4), out), ExpandResult::Expanded);
  EXPECT_EQ(out, "aaaaaa");
  // Flag bits are read low bit first: 0x05 is literal, reference, literal.
  EXPECT_EQ(ExpandCompressed(CompressedHeader(5) + std::string("\x05" "x" "\xF0\xF0" "y", 5), out),
            ExpandResult::Expanded);
  EXPECT_EQ(out, "xxxxy");
}

TEST(CompressedFile, AnythingNotWholeIsRefusedAndBounded) {
  std::string good = Compress(std::string(3000, 'z') + Random(3000, 9));
  std::string badSignature = good;
  badSignature[7] = '\x34';
  std::string badMethod = good;
  badMethod[8] = 'B';
  std::string promisesMore = good, promisesLess = good;
  promisesMore.replace(10, 4, CompressedHeader(6001).substr(10));
  promisesLess.replace(10, 4, CompressedHeader(100).substr(10));
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"nothing", ""},
      {"a cut header", good.substr(0, 10)},
      {"a header alone that promises bytes", good.substr(0, 14)},
      {"a wrong signature byte", badSignature},
      {"another method", badMethod},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut inside a reference, all promised bytes given", CompressedHeader(1) + std::string("\x01" "a" "\xF0", 3)},
      {"more promised than the data gives", promisesMore},
      {"less promised than the data gives", promisesLess},
      {"a literal beyond the end", CompressedHeader(1) + std::string("\x03" "ab", 3)},
      {"eight literals, three promised, then long references",
       CompressedHeader(3) + std::string("\xFF" "abcdefgh", 9) + LongReferences(300)},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(ExpandCompressed(c.file, out), ExpandResult::Corrupt) << c.what;
    for (std::size_t piece : {std::size_t{5}, std::size_t{4096}}) {
      Collect sink;
      EXPECT_EQ(FeedInPieces(c.file, piece, sink), CompressedExpander::Status::Corrupt) << c.what;
      if (c.file.size() >= 14) {
        std::uint32_t promised = 0;
        for (int i = 0; i < 4; ++i)
          promised |= static_cast<std::uint32_t>(static_cast<unsigned char>(c.file[10 + i])) << (8 * i);
        EXPECT_LE(sink.data.size(), promised) << c.what;
      }
    }
  }
  // A file that would give more than it promised stops at the promise.
  Collect sink;
  FeedInPieces(promisesLess, 3, sink);
  EXPECT_LE(sink.data.size(), 100u);
}

TEST(CompressedFile, AFailedWriteStopsTheExpansion) {
  std::string file = Compress(Random(40000, 5));
  Collect sink;
  sink.failAfter = 1;
  EXPECT_EQ(FeedInPieces(file, 1000, sink), CompressedExpander::Status::Failed);
  EXPECT_EQ(sink.writes, 2u) << "nothing is written after the failure";
  EXPECT_GT(sink.data.size(), 0u);
  EXPECT_LT(sink.data.size(), 40000u);
  EXPECT_TRUE(core::HasCompressedSignature(file.data(), file.size()));
  EXPECT_FALSE(core::HasCompressedSignature(file.data(), 7));
}

}  // namespace
