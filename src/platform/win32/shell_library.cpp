/*
 * Loads shell32 and its five functions once, on the first call, and keeps the outcome. A failed
 * load or a missing function makes every later call return null without trying again.
 */
#include "platform/win32/shell_library.h"

#include "platform/win32/library_function.h"

namespace plat::win32 {

const ShellLibrary* ShellDll() {
  static ShellLibrary shell = {};
  static bool loaded = [] {
    HMODULE dll = LoadLibraryA("shell32.dll");
    return dll && FindFunction(dll, "SHGetSpecialFolderLocation", shell.getSpecialFolderLocation) &&
           FindFunction(dll, "SHGetPathFromIDListA", shell.getPathFromIDList) &&
           FindFunction(dll, "SHGetMalloc", shell.getMalloc) &&
           FindFunction(dll, "SHBrowseForFolderA", shell.browseForFolder) &&
           FindFunction(dll, "ShellExecuteA", shell.execute);
  }();
  return loaded ? &shell : nullptr;
}

}  // namespace plat::win32
