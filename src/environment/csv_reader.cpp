/*
 * Reads the derivative databases' CSV files and splits their lines into fields. CsvFile opens the
 * file and skips its two header lines at construction, hands out each further line without its
 * terminator through NextLine, and closes the file when destroyed. ReadCsvField then picks one
 * field out of such a line.
 */
#include "environment/csv_reader.h"

#include <cstring>

namespace environment {

bool ReadCsvField(std::string_view line, int n, std::string& out) {
  out.clear();
  std::size_t at = 0;
  // Steps past n commas. With fewer than n commas it returns false and `out` stays empty.
  for (int comma = 0; comma < n; ++comma) {
    std::size_t next = line.find(',', at);
    if (next == std::string_view::npos) return false;
    at = next + 1;
  }
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::size_t end = line.find(',', at);
  std::size_t stop = end == std::string_view::npos ? line.size() : end;
  // For example, " b,c" as field 1 of "a, b,c" gives "b" and true.
  std::size_t take = stop - at < kCsvFieldSize - 1 ? stop - at : kCsvFieldSize - 1;
  out.assign(line.substr(at, take));
  return end != std::string_view::npos;
}

CsvFile::CsvFile(const std::string& path) : file_(plat::files().open(path, "rt")) {
  std::string header;
  for (int i = 0; i < 2 && isOpen(); ++i) NextLine(header);
}

CsvFile::~CsvFile() {
  if (file_) plat::files().close(file_);
}

bool CsvFile::NextLine(std::string& line) {
  if (!file_) return false;
  char buf[kCsvLineSize];
  if (!plat::files().readLine(file_, buf, sizeof buf)) return false;
  std::size_t n = std::strlen(buf);
  bool whole = n > 0 && buf[n - 1] == '\n';
  // A line longer than the buffer keeps its first 1023 characters; the rest
  // up to its terminator is passed over, never read as lines of its own.
  if (!whole && n == kCsvLineSize - 1) {
    char rest[kCsvLineSize];
    // Drains the rest of an over-long line piece by piece. It stops at a piece ending in a
    // newline, or at a shorter piece, which is the file's last line.
    while (plat::files().readLine(file_, rest, sizeof rest)) {
      std::size_t m = std::strlen(rest);
      if (m > 0 && rest[m - 1] == '\n') break;
      if (m < kCsvLineSize - 1) break;
    }
  }
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) --n;
  line.assign(buf, n);
  return true;
}

}  // namespace environment
