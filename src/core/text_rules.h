// Text rules the setup shares with the Windows API it was written against:
// case folding in the ANSI code page, lstrcmpi-style comparison and the C
// library scans ("%lx", "%f") applied to values read from a medium.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

char ToUpperAnsi(char c);
char ToLowerAnsi(char c);
std::string UpperAnsi(std::string_view s);
std::string LowerAnsi(std::string_view s);
// Only the ASCII letters change (the setup's own upper-casing of paths).
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// Case-insensitive equality as lstrcmpi decides it for the texts the setup
// compares (keywords, names, extensions, paths).
bool EqualsNoCase(std::string_view a, std::string_view b);

// sscanf(text, "%lx"): leading white space, an optional sign, an optional
// 0x prefix, then hexadecimal digits, kept modulo 2^32. False when no digit
// could be scanned (the value is then left alone by callers).
bool ScanHex32(std::string_view text, std::uint32_t& value);

// sscanf(text, "%f") into a single-precision value; false when nothing scans.
bool ScanFloat(std::string_view text, float& value);

// printf-style formatting of the program's own literal formats (log lines)
// into a std::string of any length; texts from resources go through FillIn.
std::string Format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace core
