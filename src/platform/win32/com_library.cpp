#include "platform/win32/com_library.h"

namespace plat::win32 {

namespace {

template <typename Fn>
bool Find(HMODULE dll, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  return fn != nullptr;
}

}  // namespace

const ComLibrary* Com() {
  static ComLibrary com = {};
  static bool loaded = [] {
    HMODULE dll = LoadLibraryA("ole32.dll");
    return dll && Find(dll, "CoInitialize", com.initialize) && Find(dll, "CoUninitialize", com.uninitialize) &&
           Find(dll, "CoCreateInstance", com.createInstance) && Find(dll, "CoTaskMemFree", com.taskMemFree);
  }();
  return loaded ? &com : nullptr;
}

}  // namespace plat::win32
