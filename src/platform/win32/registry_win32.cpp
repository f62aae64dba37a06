#include <windows.h>

#include <vector>

#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

HKEY H(RegKey k) { return reinterpret_cast<HKEY>(k); }

// The registry functions return their error code rather than setting it.
Status Result(LONG r) { return r == ERROR_SUCCESS ? Status() : Status::Failure(static_cast<std::uint32_t>(r)); }
RegKey K(HKEY h) { return reinterpret_cast<RegKey>(h); }

bool IsPredefined(RegKey k) { return k >= 0x80000000u && k <= 0x80000006u; }

// Deletes a key with everything below it (NT refuses keys with subkeys).
LONG DeleteTree(HKEY parent, const char* path) {
  HKEY key;
  if (RegOpenKeyExA(parent, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    char name[MAX_PATH];
    for (;;) {
      DWORD len = sizeof name;
      if (RegEnumKeyExA(key, 0, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        break;
      if (DeleteTree(key, name) != ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
  }
  return RegDeleteKeyA(parent, path);
}

class Win32Registry final : public RegistryApi {
 public:
  using RegistryApi::open;
  using RegistryApi::create;
  RegKey open(RegKey parent, const std::string& path, RegAccess access, std::uint32_t& code) override {
    HKEY key = nullptr;
    REGSAM sam = access == RegAccess::All ? KEY_ALL_ACCESS : KEY_QUERY_VALUE;
    code = Result(RegOpenKeyExA(H(parent), path.c_str(), 0, sam, &key)).code();
    return code ? 0 : K(key);
  }
  RegKey create(RegKey parent, const std::string& path, bool nullDacl, std::uint32_t& code) override {
    SECURITY_DESCRIPTOR sd;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    if (nullDacl) {
      // A null DACL (not an empty one) grants everyone full access.
      if (!InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) ||
          !SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE)) {
        code = GetLastError();
        return 0;
      }
      sa.lpSecurityDescriptor = &sd;
    }
    HKEY key = nullptr;
    DWORD disposition = 0;
    code = Result(RegCreateKeyExA(H(parent), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullDacl ? &sa : nullptr, &key, &disposition))
               .code();
    if (code) return 0;
    // Some systems create the key without the descriptor they are given
    // (Wine does); a new key gets it set explicitly, so every user can still
    // change it. An existing key keeps its own.
    if (nullDacl && disposition == REG_CREATED_NEW_KEY)
      RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd);
    return K(key);
  }
  bool canMakeNullDacl() override {
    SECURITY_DESCRIPTOR sd;
    return InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE);
  }
  void close(RegKey key) override {
    if (key && !IsPredefined(key)) RegCloseKey(H(key));
  }
  bool valueExists(RegKey key, const std::string& name) override {
    DWORD type = 0;
    DWORD len = 0;
    LONG r = RegQueryValueExA(H(key), name.c_str(), nullptr, &type, nullptr, &len);
    return r == ERROR_SUCCESS || r == ERROR_MORE_DATA;
  }
  bool readFourBytes(RegKey key, const std::string& name, std::uint32_t& value,
                     std::uint32_t& type) override {
    value = type = 0;
    BYTE data[4] = {};
    DWORD t = 0;
    DWORD len = sizeof data;
    if (RegQueryValueExA(H(key), name.c_str(), nullptr, &t, data, &len) != ERROR_SUCCESS ||
        len != sizeof data)
      return false;
    value = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
            static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    type = t;
    return true;
  }
  Status setBytes(RegKey key, const std::string& name, std::uint32_t type,
                  const std::string& bytes) override {
    return Result(RegSetValueExA(H(key), name.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())));
  }
  Status setDword(RegKey key, const std::string& name, std::uint32_t value) override {
    DWORD v = value;
    return Result(RegSetValueExA(H(key), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                                 sizeof v));
  }
  Status deleteKey(RegKey parent, const std::string& path, KeyTree tree) override {
    if (tree == KeyTree::WithSubkeys) return Result(DeleteTree(H(parent), path.c_str()));
    return Result(RegDeleteKeyA(H(parent), path.c_str()));
  }
  Status deleteValue(RegKey key, const std::string& name) override {
    return Result(RegDeleteValueA(H(key), name.c_str()));
  }
  bool valueNames(RegKey key, std::vector<std::string>& names) override {
    names.clear();
    char name[16384];  // the longest value name the registry allows, and its zero
    for (DWORD i = 0;; ++i) {
      DWORD len = sizeof name;
      LONG r = RegEnumValueA(H(key), i, name, &len, nullptr, nullptr, nullptr, nullptr);
      if (r == ERROR_NO_MORE_ITEMS) return true;
      if (r != ERROR_SUCCESS) return false;
      names.emplace_back(name, len);
    }
  }
  RegRead readText(RegKey key, const std::string& name, std::size_t size, std::string& out,
                   std::uint32_t& type, std::size_t& needed) override {
    needed = 0;
    if (size == 0) return RegRead::Unreadable;
    std::vector<char> buf(size + 1, '\0');
    DWORD t = 0;
    DWORD len = static_cast<DWORD>(size);
    LONG r = RegQueryValueExA(H(key), name.c_str(), nullptr, &t,
                              reinterpret_cast<BYTE*>(buf.data()), &len);
    // Only this error says that there is no such value; any other failure
    // leaves it unknown what the value holds.
    if (r == ERROR_FILE_NOT_FOUND) return RegRead::Missing;
    if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) return RegRead::Unreadable;
    if (t != REG_SZ && t != REG_EXPAND_SZ) return RegRead::Unreadable;
    type = t;
    if (r == ERROR_MORE_DATA) {
      needed = len;
      return RegRead::MoreData;
    }
    // A text stored without its terminating zero fills the buffer to its
    // last byte: it needs one byte more, so that no character is lost.
    if (len == size && buf[len - 1] != '\0') {
      needed = size + 1;
      return RegRead::MoreData;
    }
    buf[len] = '\0';
    out = buf.data();
    return RegRead::Ok;
  }
  Status setText(RegKey key, const std::string& name, const std::string& value,
                 std::uint32_t type) override {
    return Result(RegSetValueExA(H(key), name.c_str(), 0, type == kRegExpandSz ? REG_EXPAND_SZ : REG_SZ,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)));
  }
};

}  // namespace

RegistryApi& Registry() {
  static Win32Registry r;
  return r;
}

}  // namespace plat::win32
