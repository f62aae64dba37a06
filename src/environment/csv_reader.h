// The derivative databases' CSV files: two header lines, then one record a
// line, fields separated by commas with no quoting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace environment {

constexpr std::size_t kCsvLineSize = 1024;  // a line holds at most 1023 characters
constexpr std::size_t kCsvFieldSize = 260;  // a field holds at most 259

// Field n (from 0) of `line`: the text after comma n, up to the next comma
// or the end, with leading blanks removed and trailing blanks kept, cut to
// 259 characters; empty when the line has fewer than n commas. True when a
// comma follows the field.
bool ReadCsvField(std::string_view line, int n, std::string& out);

// Whether a derivative's name can be its key: one level below its family's
// key, so neither empty nor holding a backslash, which would name a key
// somewhere else in the tree (a level of its own, or none at all).
inline bool IsDerivativeKeyName(std::string_view name) {
  return !name.empty() && name.find('\\') == std::string_view::npos;
}

// A CSV file opened for reading, its two header lines already skipped.
class CsvFile {
 public:
  explicit CsvFile(const std::string& path);
  ~CsvFile();
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;

  bool isOpen() const { return file_ != 0; }
  // The next line without its terminator; false at the end of the file. A
  // last line without a terminator still counts.
  bool NextLine(std::string& line);

 private:
  plat::FileId file_ = 0;
};

}  // namespace environment
