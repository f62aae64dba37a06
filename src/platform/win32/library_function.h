// A function of a library the process loads late (or that an older Windows
// lacks), typed as its declaration says.
#pragma once

#include <windows.h>

namespace plat::win32 {

// Fills `fn` with the address of `name` in `dll`; false when it is not there.
template <typename Fn>
bool FindFunction(HMODULE dll, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  return fn != nullptr;
}

}  // namespace plat::win32
