// A file in the compressed format the version library expands (the SZDD
// format of the Windows expander): its header, then the data as
// compression groups of eight literal bytes, each after a flag byte whose
// set bits mark literals. Nothing is actually compressed.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

inline std::string Compressed(const std::string& data, char lastNameChar = '\0') {
  std::string out("SZDD\x88\xF0\x27\x33", 8);
  out += 'A';
  out += lastNameChar;
  std::uint32_t n = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>(n >> (8 * i) & 0xFF);
  for (std::size_t at = 0; at < data.size(); at += 8) {
    out += '\xFF';
    out += data.substr(at, 8);
  }
  return out;
}

}  // namespace testsupport
