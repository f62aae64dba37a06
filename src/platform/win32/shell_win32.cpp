/*
 * Implements the shell part of the platform layer: finding a special folder through shell32, and
 * writing a shortcut file through COM. specialFolder gets the folder's item list, turns it into a
 * path, and frees the list with the shell's allocator before it looks at the result.
 * createShortcut brackets one shell link object with COM initialisation, fills the object from
 * ShellLink, and saves it through IPersistFile. Shell returns one instance that all callers share.
 */
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/com_library.h"
#include "platform/win32/shell_library.h"
#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

class Win32Shell final : public ShellApi {
 public:
  bool specialFolder(int csidl, std::string& path) override {
    const ShellLibrary* shell = ShellDll();
    if (!shell) return false;
    LPITEMIDLIST pidl = nullptr;
    // A call that succeeds but hands back no list counts as a failure, so the free below never
    // receives null.
    if (FAILED(shell->getSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return false;
    char buf[MAX_PATH] = {};
    BOOL ok = shell->getPathFromIDList(pidl, buf);
    // The item list belongs to the shell's allocator (Windows 95 has no
    // other one to free it with).
    IMalloc* shellMalloc = nullptr;
    if (SUCCEEDED(shell->getMalloc(&shellMalloc)) && shellMalloc) {
      shellMalloc->Free(pidl);
      shellMalloc->Release();
    }
    // Terminates the text even if the conversion filled the whole buffer.
    buf[MAX_PATH - 1] = '\0';
    if (!ok || !buf[0]) return false;
    path = buf;
    return true;
  }

  std::int32_t createShortcut(const ShellLink& link, const std::string& linkPath) override {
    const ComLibrary* com = Com();
    // Without the COM library the caller gets a failure HRESULT for a missing module, and nothing
    // else is attempted.
    if (!com) return static_cast<std::int32_t>(HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    HRESULT init = com->initialize(nullptr);
    IShellLinkA* shellLink = nullptr;
    HRESULT hr = com->createInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                     reinterpret_cast<void**>(&shellLink));
    if (SUCCEEDED(hr) && shellLink) {
      shellLink->SetPath(link.target.c_str());
      shellLink->SetDescription(link.description.c_str());
      // The icon is the first one (index 0) of the target itself.
      shellLink->SetIconLocation(link.target.c_str(), 0);
      shellLink->SetWorkingDirectory(link.workingDirectory.c_str());
      shellLink->SetShowCmd(SW_SHOWNORMAL);
      shellLink->SetArguments(link.arguments.c_str());
      IPersistFile* file = nullptr;
      hr = shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
      if (SUCCEEDED(hr) && file) {
        WCHAR wide[MAX_PATH] = {};
        // A path that does not fit the 260 characters is not cut into
        // another file's name: nothing is saved.
        if (MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, wide, MAX_PATH) == 0)
          hr = HRESULT_FROM_WIN32(GetLastError());
        else
          hr = file->Save(wide, TRUE);
        file->Release();
      }
      shellLink->Release();
    }
    // S_FALSE (already initialised) needs its CoUninitialize as well.
    if (SUCCEEDED(init)) com->uninitialize();
    // The result comes from the last step reached: creating the link, querying the interface,
    // converting the path or saving the file.
    return static_cast<std::int32_t>(hr);
  }
};

}  // namespace

ShellApi& Shell() {
  static Win32Shell s;
  return s;
}

}  // namespace plat::win32
