#include <windows.h>

#include <cstdio>

#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

FILE* F(FileId f) { return reinterpret_cast<FILE*>(f); }

class Win32Files final : public FileApi {
 public:
  FileId open(const std::string& path, const char* mode) override {
    return reinterpret_cast<FileId>(std::fopen(path.c_str(), mode));
  }
  void close(FileId f) override {
    if (f) std::fclose(F(f));
  }
  std::size_t read(FileId f, void* buf, std::size_t n) override {
    return std::fread(buf, 1, n, F(f));
  }
  std::size_t write(FileId f, const void* buf, std::size_t n) override {
    return std::fwrite(buf, 1, n, F(f));
  }
  bool flush(FileId f) override { return std::fflush(F(f)) == 0; }
  bool seek(FileId f, long offset) override { return std::fseek(F(f), offset, SEEK_SET) == 0; }
  bool readLine(FileId f, char* buf, int size) override {
    return std::fgets(buf, size, F(f)) != nullptr;
  }
  bool createNew(const std::string& path) override {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }
  bool remove(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }
  bool exists(const std::string& path) override {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool createDirectory(const std::string& path) override {
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
  }
  bool createOpenDirectory(const std::string& path) override {
    // A null DACL (not an empty one) grants everyone full access.
    SECURITY_DESCRIPTOR sd;
    if (!InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE))
      return false;
    SECURITY_ATTRIBUTES sa = {sizeof sa, &sd, TRUE};
    return CreateDirectoryA(path.c_str(), &sa) != 0;
  }
  bool copy(const std::string& from, const std::string& to, bool overwrite) override {
    return CopyFileA(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != 0;
  }
  bool rename(const std::string& from, const std::string& to) override {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
  }
  bool clearReadOnly(const std::string& path) override {
    DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    return SetFileAttributesA(path.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)) != 0;
  }
  bool shortPath(const std::string& path, std::string& out) override {
    char buf[MAX_PATH] = {};
    DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return false;
    out.assign(buf, n);
    return true;
  }
};

}  // namespace

FileApi& Files() {
  static Win32Files f;
  return f;
}

}  // namespace plat::win32
