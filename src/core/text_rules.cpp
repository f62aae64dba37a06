/*
 * Implements per-byte text helpers that depend on no locale. The case maps work on single bytes,
 * with ASCII-only variants beside them, and equality folds both sides to lower case. Hand-written
 * hexadecimal and float scanners follow sscanf's rules, and a printf wrapper measures the output
 * before formatting it.
 */
#include "core/text_rules.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace core {

namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Matches the C locale's isspace: space, \t, \n, \v, \f and \r.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Windows-1252: the Latin-1 letters and the few letters of 0x80..0x9F.
char ToUpperAnsi(char c) {
  unsigned char b = Byte(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  // Bytes 0xE0..0xFE except 0xF7 move down 0x20, three bytes move down 0x10, and 0xFF maps to
  // 0x9F. ToLowerAnsi is the exact reverse of each mapping.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
  if (b == 0x9A || b == 0x9C || b == 0x9E) return static_cast<char>(b - 0x10);
  if (b == 0xFF) return static_cast<char>(0x9F);
  return c;
}

char ToLowerAnsi(char c) {
  unsigned char b = Byte(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
  if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 0x10);
  if (b == 0x9F) return static_cast<char>(0xFF);
  return c;
}

std::string UpperAnsi(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ToUpperAnsi(c);
  return r;
}

std::string LowerAnsi(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ToLowerAnsi(c);
  return r;
}

std::string UpperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  return r;
}

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ToLowerAnsi(a[i]) != ToLowerAnsi(b[i])) return false;
  return true;
}

bool ScanHex32(std::string_view text, std::uint32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // The sign is consumed before any "0x" prefix.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // "0x" is skipped only when a hex digit follows it. "0x" alone scans the '0' and gives 0.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && HexDigit(text[i + 2]) >= 0)
    i += 2;
  std::uint32_t v = 0;
  bool any = false;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    // The shift drops the high bits, so only the last eight digits count: "123456789" gives
    // 0x23456789.
    v = (v << 4) | static_cast<std::uint32_t>(HexDigit(text[i]));
    any = true;
  }
  if (!any) return false;
  // A negative value wraps modulo 2^32: "-1" gives 0xFFFFFFFF.
  value = negative ? 0u - v : v;
  return true;
}

bool ScanFloat(std::string_view text, float& value) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double mantissa = 0;
  int digits = 0;
  int scale = 0;
  // Digits on both sides of the point go into one mantissa, and each fractional digit lowers scale
  // by one. "12.5" gives mantissa 125 and scale -1, hence 12.5.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    mantissa = mantissa * 10 + (text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, --scale)
      mantissa = mantissa * 10 + (text[i] - '0');
  }
  // Text such as "." or "-" scans no digit, so the function returns false and value is left
  // unchanged.
  if (digits == 0) return false;
  // The exponent applies only when it has digits, so "1e" scans as 1. Growth stops once exp
  // reaches 10000, which keeps the int from overflowing; pow then gives infinity or zero.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    int exp = 0;
    bool expDigits = false;
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
      expDigits = true;
      if (exp < 10000) exp = exp * 10 + (text[j] - '0');
    }
    if (expDigits) scale += expNegative ? -exp : exp;
  }
  double v = mantissa * std::pow(10.0, scale);
  value = static_cast<float>(negative ? -v : v);
  return true;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // The first call, with a null buffer, returns the needed length. It uses a copy of args because
  // a va_list is consumed once it is read.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  // A negative n (a format error) or zero gives an empty string.
  if (n > 0) {
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    out.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(args);
  return out;
}

}  // namespace core
