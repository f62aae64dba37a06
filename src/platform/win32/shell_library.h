// The few shell functions the setup calls, from shell32 loaded on first use.
#pragma once

#include <windows.h>
#include <shlobj.h>

namespace plat::win32 {

// shell32 brings two more libraries with it; only a special folder (the
// program group), the folder browser or opening a document needs them, so
// a run that does none of these (an unattended service pack) never loads
// them.
struct ShellLibrary {
  HRESULT(WINAPI* getSpecialFolderLocation)(HWND, int, LPITEMIDLIST*);
  BOOL(WINAPI* getPathFromIDList)(LPCITEMIDLIST, LPSTR);
  HRESULT(WINAPI* getMalloc)(IMalloc**);
  LPITEMIDLIST(WINAPI* browseForFolder)(LPBROWSEINFOA);
  HINSTANCE(WINAPI* execute)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
};

// Null when shell32 cannot be loaded.
const ShellLibrary* ShellDll();

}  // namespace plat::win32
