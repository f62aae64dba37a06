/*
 * Loads ole32 once and fills a ComLibrary with its four function pointers, returning it only if
 * the library and every function were found; later calls reuse that first outcome.
 */
#include "platform/win32/com_library.h"

#include "platform/win32/library_function.h"

namespace plat::win32 {

const ComLibrary* Com() {
  static ComLibrary com = {};
  static bool loaded = [] {
    HMODULE dll = LoadLibraryA("ole32.dll");
    return dll && FindFunction(dll, "CoInitialize", com.initialize) &&
           FindFunction(dll, "CoUninitialize", com.uninitialize) &&
           FindFunction(dll, "CoCreateInstance", com.createInstance) &&
           FindFunction(dll, "CoTaskMemFree", com.taskMemFree);
  }();
  return loaded ? &com : nullptr;
}

}  // namespace plat::win32
