/*
 * Implements DriverSystem with Win32 calls: the service control manager, ANSI file and path calls,
 * message boxes and a modal dialog. Each call that can fail reads GetLastError at once through
 * Checked or Opened, so the code belongs to that call. Handles cross the interface as integers and
 * are cast back to SC_HANDLE. runDialog stores the actions and passes this object to DialogProc,
 * which keeps it in the dialog's user data and turns button presses into the exit code; dialog_
 * holds the window while it is open so message boxes are owned by it.
 */
#include "pardrvinst/win32/win32_driver_system.h"

#include <vector>

#include "pardrvinst/driver_setup.h"
#include "pardrvinst/pardrvinst_ids.h"

namespace pardrv {

namespace {

// Plain casts between the integer handle and SC_HANDLE; 0 and null map to each other.
SC_HANDLE Sc(Handle h) { return reinterpret_cast<SC_HANDLE>(h); }
Handle FromSc(SC_HANDLE h) { return reinterpret_cast<Handle>(h); }

// ANSI text (zeros included) in UTF-16, with the terminator.
std::vector<WCHAR> Wide(const std::string& text) {
  // One more element than the text, all zero, so the last stays the terminator; the explicit
  // length, not -1, lets the conversion run past embedded zeros, which keeps the separators of a
  // dependency list.
  std::vector<WCHAR> out(text.size() + 1, 0);
  if (!text.empty())
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(),
                        static_cast<int>(text.size()));
  return out;
}

// The Win32 getters return 0 on failure and a value of at least the buffer size when it is too
// small; both give an empty string, as does a length of exactly MAX_PATH.
std::string PathFrom(const char* buffer, DWORD length) {
  return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}

// A failed open drops the text silently. Seeking to the end makes OPEN_ALWAYS append; with
// CREATE_ALWAYS and empty text the call only empties the file.
void WriteFileText(const std::string& path, const std::string& text, DWORD disposition) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  SetFilePointer(f, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
}

// The outcome of a call that returns nonzero on success, its code read
// before any other call can change it.
Status Checked(BOOL ok) { return ok ? Status() : Status::Failure(GetLastError()); }

// A handle, with the code of the failure when there is none.
Handle Opened(SC_HANDLE h, std::uint32_t& error) {
  // 0 on success, as the interface requires of `error`.
  error = h ? 0 : GetLastError();
  return FromSc(h);
}

}  // namespace

Handle Win32DriverSystem::openManager(std::uint32_t& error) {
  return Opened(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS), error);
}

Handle Win32DriverSystem::openService(Handle manager, const std::string& name, std::uint32_t& error) {
  return Opened(OpenServiceA(Sc(manager), name.c_str(), SERVICE_ALL_ACCESS), error);
}

Handle Win32DriverSystem::createService(Handle manager, const ServiceSpec& spec, std::uint32_t& error) {
  // The wide entry: the ANSI one of Wine converts a dependency list as a
  // single string and sends whatever follows it in memory. Windows NT has
  // both, and its ANSI entry only converts to this one.
  std::vector<WCHAR> name = Wide(spec.name), display = Wide(spec.displayName);
  std::vector<WCHAR> binary = Wide(spec.binaryPath), deps = Wide(spec.dependencies);
  // An empty dependency list is passed as null, so the service gets no dependencies; load-order
  // group, tag, account and password are all left null.
  return Opened(CreateServiceW(Sc(manager), name.data(), display.data(), SERVICE_ALL_ACCESS, spec.type,
                               spec.startType, spec.errorControl, binary.data(), nullptr, nullptr,
                               spec.dependencies.empty() ? nullptr : deps.data(), nullptr, nullptr),
                error);
}

Status Win32DriverSystem::setDemandStart(Handle service) {
  // SERVICE_NO_CHANGE for type and error control and null for every string leave all but the start
  // type as they are.
  return Checked(ChangeServiceConfigA(Sc(service), SERVICE_NO_CHANGE, SERVICE_DEMAND_START, SERVICE_NO_CHANGE,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

Status Win32DriverSystem::stopService(Handle service) {
  // Receives the state the service reports; it is not passed on.
  SERVICE_STATUS status;
  return Checked(ControlService(Sc(service), SERVICE_CONTROL_STOP, &status));
}

Status Win32DriverSystem::startService(Handle service) { return Checked(StartServiceA(Sc(service), 0, nullptr)); }

Status Win32DriverSystem::deleteService(Handle service) { return Checked(DeleteService(Sc(service))); }

void Win32DriverSystem::closeHandle(Handle handle) { CloseServiceHandle(Sc(handle)); }

// With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address through
// the pointer passed as the buffer, which is freed with LocalFree; n excludes the terminator, and
// the message keeps its line end for SystemErrorText to trim.
std::string Win32DriverSystem::errorText(std::uint32_t code) {
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = n && text ? std::string(text, n) : std::string();
  if (text) LocalFree(text);
  return out;
}

std::string Win32DriverSystem::systemDirectory() {
  char buffer[MAX_PATH];
  return PathFrom(buffer, GetSystemDirectoryA(buffer, MAX_PATH));
}

std::string Win32DriverSystem::modulePath() {
  char buffer[MAX_PATH];
  return PathFrom(buffer, GetModuleFileNameA(nullptr, buffer, MAX_PATH));
}

std::string Win32DriverSystem::fullPath(const std::string& path) {
  char buffer[MAX_PATH];
  char* name = nullptr;
  std::string full = PathFrom(buffer, GetFullPathNameA(path.c_str(), MAX_PATH, buffer, &name));
  // When resolving fails or the result does not fit, the path is returned as given.
  return full.empty() ? path : full;
}

Status Win32DriverSystem::setCurrentDirectory(const std::string& dir) {
  return Checked(SetCurrentDirectoryA(dir.c_str()));
}

Status Win32DriverSystem::setArchiveOnly(const std::string& path) {
  // Sets the attributes to archive alone, so read-only, hidden and system are all cleared.
  return Checked(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE));
}

Status Win32DriverSystem::copyFile(const std::string& from, const std::string& to) {
  // FALSE for fail-if-exists: an existing target is overwritten.
  return Checked(CopyFileA(from.c_str(), to.c_str(), FALSE));
}

Status Win32DriverSystem::deleteFile(const std::string& path) { return Checked(DeleteFileA(path.c_str())); }

void Win32DriverSystem::createLog(const std::string& path) { WriteFileText(path, "", CREATE_ALWAYS); }

void Win32DriverSystem::appendLog(const std::string& path, const std::string& line) {
  // Opened and closed for every line: nothing waits in a buffer if the
  // process is ended from outside.
  WriteFileText(path, line + "\r\n", OPEN_ALWAYS);
}

void Win32DriverSystem::messageBox(const std::string& caption, const std::string& text) {
  // dialog_ is null outside the dialog, giving a box without an owner.
  MessageBoxA(dialog_, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

void Win32DriverSystem::runCommand(const std::string& commandLine) {
  WinExec(commandLine.c_str(), SW_SHOW);
}

// actions_ must be set before the dialog starts, since WM_COMMAND reads it. DialogBoxParamA
// returns -1 when the dialog cannot be made, which becomes kExitFailed; otherwise it returns what
// EndDialog was given. Both pointers are cleared after it returns.
int Win32DriverSystem::runDialog(DialogActions& actions) {
  actions_ = &actions;
  INT_PTR code = DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_PARDRVINST), nullptr, DialogProc,
                                 reinterpret_cast<LPARAM>(this));
  dialog_ = nullptr;
  actions_ = nullptr;
  return code == -1 ? kExitFailed : static_cast<int>(code);
}

INT_PTR CALLBACK Win32DriverSystem::DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Until WM_INITDIALOG stores the pointer the user data is 0, so messages before it see a null
  // self and fall through to FALSE.
  auto* self = reinterpret_cast<Win32DriverSystem*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      self = reinterpret_cast<Win32DriverSystem*>(lp);
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      self->dialog_ = dlg;
      HICON big = LoadIconA(self->instance_, MAKEINTRESOURCEA(IDI_PARDRVINST));
      HICON smallIcon = static_cast<HICON>(LoadImageA(self->instance_, MAKEINTRESOURCEA(IDI_PARDRVINST),
                                                  IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), 0));
      SendMessageA(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
      // The small icon falls back to the big one when LoadImageA fails.
      SendMessageA(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon ? smallIcon : big));
      // TRUE lets the system give focus to the default control.
      return TRUE;
    }
    case WM_COMMAND:
      // Ignores commands when no runDialog is under way.
      if (!self || !self->actions_) return FALSE;
      switch (LOWORD(wp)) {
        case IDC_INFORMATION: self->actions_->information(); return TRUE;
        // Install and removal run inside the handler, so the dialog stays up and owns their boxes
        // until EndDialog ends it with their exit code; IDCANCEL, from Escape or closing, ends
        // with 0, the same as kExitDone.
        case IDOK: EndDialog(dlg, self->actions_->install()); return TRUE;
        case IDC_UNINSTALL: EndDialog(dlg, self->actions_->uninstall()); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace pardrv
