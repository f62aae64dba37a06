// The few COM functions the setup calls, from ole32 loaded on first use.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace plat::win32 {

// ole32 (and the RPC runtime it brings) is one of the largest libraries a
// process can map; only a shortcut or the folder browser needs it, so a run
// that makes neither (an unattended service pack) never loads it.
struct ComLibrary {
  HRESULT(WINAPI* initialize)(LPVOID);
  void(WINAPI* uninitialize)();
  HRESULT(WINAPI* createInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  void(WINAPI* taskMemFree)(LPVOID);
};

// Null when ole32 cannot be loaded.
const ComLibrary* Com();

}  // namespace plat::win32
