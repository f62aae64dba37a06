// The registry keys the environment configuration writes. Every key created
// or opened for writing is named in the run log ("registry <root>\<path>").
// Keys below HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT are created with a
// null DACL so every user may change them later; HKEY_CURRENT_USER keys get
// the default security.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace environment {

class WriteKey {
 public:
  WriteKey() = default;
  ~WriteKey();
  WriteKey(WriteKey&& other) noexcept;
  WriteKey& operator=(WriteKey&& other) noexcept;
  WriteKey(const WriteKey&) = delete;
  WriteKey& operator=(const WriteKey&) = delete;

  // Creates root\path, or opens it when it exists.
  static WriteKey Create(plat::RegKey root, std::string_view path);
  // Opens an existing key with full access; nothing is created.
  static WriteKey Open(plat::RegKey root, std::string_view path);
  // The same below this key (a path of one or more levels).
  WriteKey Create(std::string_view subPath) const;
  WriteKey Open(std::string_view subPath) const;

  explicit operator bool() const { return handle_ != 0; }
  plat::RegKey handle() const { return handle_; }
  const std::string& path() const { return path_; }

  // REG_SZ, its terminating zero counted in the data.
  void Text(std::string_view name, std::string_view value) const;
  void Dword(std::string_view name, std::uint32_t value) const;
  // `bytes` as the whole data, with the given type.
  void Bytes(std::string_view name, std::uint32_t type, const std::string& bytes) const;
  // True when the subkey exists (opened for querying only).
  bool HasSubkey(std::string_view name) const;

 private:
  WriteKey(plat::RegKey root, plat::RegKey handle, std::string path)
      : root_(root), handle_(handle), path_(std::move(path)) {}
  static WriteKey Made(plat::RegKey root, plat::RegKey handle, std::string path);

  plat::RegKey root_ = 0;
  plat::RegKey handle_ = 0;
  std::string path_;  // "HKLM\Software\..." for the log
};

// True when root\path exists (opened for querying only).
bool KeyExists(plat::RegKey root, std::string_view path);

}  // namespace environment
