#include "platform/win32/shell_library.h"

namespace plat::win32 {

namespace {

template <typename Fn>
bool Find(HMODULE dll, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  return fn != nullptr;
}

}  // namespace

const ShellLibrary* ShellDll() {
  static ShellLibrary shell = {};
  static bool loaded = [] {
    HMODULE dll = LoadLibraryA("shell32.dll");
    return dll && Find(dll, "SHGetSpecialFolderLocation", shell.getSpecialFolderLocation) &&
           Find(dll, "SHGetPathFromIDListA", shell.getPathFromIDList) && Find(dll, "SHGetMalloc", shell.getMalloc) &&
           Find(dll, "SHBrowseForFolderA", shell.browseForFolder) && Find(dll, "ShellExecuteA", shell.execute);
  }();
  return loaded ? &shell : nullptr;
}

}  // namespace plat::win32
