// Writes files in the platform's compressed-file format for tests: a plain
// greedy encoder (recent matches of three bytes, overlapping references
// included), so the tests need no tool to make their entries.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The 14-byte header: signature, method, the last character of the
// original name (kept by the format, used by no reader here), length.
inline std::string CompressedHeader(std::uint32_t length, char method = 'A', char lastNameChar = '\0') {
  std::string h("SZDD\x88\xF0\x27\x33", 8);
  h += method;
  h += lastNameChar;
  for (int i = 0; i < 4; ++i) h += static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

// The data as groups of eight literal bytes, each after a flag byte whose
// set bits mark literals: nothing is actually compressed, so the result
// does not depend on an encoder's choices.
inline std::string CompressedLiterals(std::string_view data, char lastNameChar = '\0') {
  std::string out = CompressedHeader(static_cast<std::uint32_t>(data.size()), 'A', lastNameChar);
  for (std::size_t at = 0; at < data.size(); at += 8) {
    out += '\xFF';
    out += data.substr(at, 8);
  }
  return out;
}

// The whole file: header (with the data's length) and the encoded data.
inline std::string Compress(std::string_view data) {
  constexpr unsigned kMask = 4095, kStart = 4096 - 16, kMax = 18, kMin = 3;
  std::string out = CompressedHeader(static_cast<std::uint32_t>(data.size()));
  std::string group;
  unsigned flags = 0, items = 0;
  auto endItem = [&] {
    if (++items < 8) return;
    out += static_cast<char>(flags);
    out += group;
    group.clear();
    flags = items = 0;
  };
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> recent;  // three bytes -> where they started
  auto key = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
           static_cast<unsigned char>(data[at + 2]);
  };
  std::size_t i = 0;
  while (i < data.size()) {
    unsigned bestLen = 0, bestAt = 0;
    if (i + kMin <= data.size()) {
      auto found = recent.find(key(i));
      if (found != recent.end()) {
        const std::vector<std::size_t>& starts = found->second;
        for (std::size_t n = 0; n < starts.size() && n < 16; ++n) {
          std::size_t from = starts[starts.size() - 1 - n];
          if (i - from >= 4096 - kMax) break;
          unsigned len = 0;
          // Byte by byte, as the expander copies: the source may run into
          // what this reference writes.
          while (len < kMax && i + len < data.size() && data[from + len] == data[i + len]) ++len;
          if (len > bestLen) {
            bestLen = len;
            bestAt = static_cast<unsigned>((kStart + from) & kMask);
          }
        }
      }
    }
    std::size_t step = 1;
    if (bestLen >= kMin) {
      group += static_cast<char>(bestAt & 0xFF);
      group += static_cast<char>(((bestAt >> 4) & 0xF0) | (bestLen - kMin));
      step = bestLen;
    } else {
      flags |= 1u << items;
      group += data[i];
    }
    for (std::size_t k = 0; k < step; ++k, ++i)
      if (i + kMin <= data.size()) recent[key(i)].push_back(i);
    endItem();
  }
  if (items) {
    out += static_cast<char>(flags);
    out += group;
  }
  return out;
}

}  // namespace testsupport
