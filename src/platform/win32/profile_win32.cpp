/*
 * Reads and writes keys in INI-style files through the system's private profile calls, behind
 * ProfileApi, with one static instance handed out by Profile().
 */
#include <windows.h>

#include <vector>

#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

class Win32Profile final : public ProfileApi {
 public:
  std::string read(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def, std::size_t size) override {
    // A zero size leaves no room for the terminating zero, so nothing is read.
    if (size == 0) return {};
    std::vector<char> buf(size, '\0');
    DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buf.data(),
                                       static_cast<DWORD>(size), file.c_str());
    // Keeps the result within the buffer's size minus its zero: size 8 yields at most 7
    // characters.
    if (n >= size) n = static_cast<DWORD>(size - 1);
    return std::string(buf.data(), n);
  }
  Status write(const std::string& file, const std::string& section, const std::string& key,
               const char* value) override {
    if (WritePrivateProfileStringA(section.c_str(), key.c_str(), value, file.c_str())) return {};
    return Status::Failure(GetLastError());
  }
};

}  // namespace

ProfileApi& Profile() {
  static Win32Profile p;
  return p;
}

}  // namespace plat::win32
