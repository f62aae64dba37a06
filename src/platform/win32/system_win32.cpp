/*
 * Wraps the Win32 calls the setup needs for the process, its directories, the environment and
 * starting programs. Each method turns the API's buffer-and-length result into a std::string or a
 * bool. Most buffers hold MAX_PATH characters. Where a method checks the returned length, a result
 * that does not fit gives a failure or an empty string instead of a cut one. System returns one
 * shared instance.
 */
#include <windows.h>

#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

class Win32System final : public SystemApi {
 public:
  std::string modulePath() override {
    char buf[MAX_PATH + 1] = {};
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    // A name that fills all MAX_PATH characters is kept at MAX_PATH; the spare byte keeps the
    // buffer terminated.
    return std::string(buf, n < MAX_PATH ? n : MAX_PATH);
  }
  std::uint16_t systemDefaultLangId() override { return GetSystemDefaultLangID(); }
  std::uint32_t version() override { return GetVersion(); }
  std::uint32_t milliseconds() override { return GetTickCount(); }
  std::string windowsDirectory() override {
    char buf[MAX_PATH] = {};
    UINT n = GetWindowsDirectoryA(buf, sizeof buf);
    // A return at least the buffer size is the size needed, not a length, so it yields an empty
    // string.
    return n < sizeof buf ? std::string(buf, n) : std::string();
  }
  std::string systemDirectory() override {
    char buf[MAX_PATH] = {};
    UINT n = GetSystemDirectoryA(buf, sizeof buf);
    return n < sizeof buf ? std::string(buf, n) : std::string();
  }
  bool setCurrentDrive(char drive) override {
    // The per-drive current directory lives in the environment as "=C:".
    char name[4] = {'=', drive, ':', '\0'};
    char dir[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA(name, dir, sizeof dir);
    if (n > 0 && n < sizeof dir && SetCurrentDirectoryA(dir)) return true;
    char root[4] = {drive, ':', '\\', '\0'};
    // Falls back to the drive's root when no remembered directory exists or it cannot be entered:
    // drive 'D' gives "D:\".
    return SetCurrentDirectoryA(root) != 0;
  }
  void setFailCriticalErrors() override {
    SetErrorMode(SEM_NOOPENFILEERRORBOX);
    SetErrorMode(SEM_FAILCRITICALERRORS);
  }
  bool searchPath(const std::string& name, std::string& found) override {
    char buf[MAX_PATH] = {};
    char* part = nullptr;
    DWORD n = SearchPathA(nullptr, name.c_str(), nullptr, sizeof buf, buf, &part);
    if (n == 0 || n >= sizeof buf) return false;
    found.assign(buf, n);
    return true;
  }
  std::string systemErrorText(std::uint32_t code) override {
    char buf[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf, sizeof buf,
                             nullptr);
    // A code with no system text gives a fallback such as "Error 5".
    if (n == 0) return "Error " + std::to_string(code);
    return std::string(buf, n);
  }
  bool freeDiskBytes(const std::string& root, std::uint64_t& bytes) override {
    DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
    // An empty root passes null, which asks about the current drive.
    if (!GetDiskFreeSpaceA(root.empty() ? nullptr : root.c_str(), &spc, &bps, &freeClusters,
                           &total))
      return false;
    // Free clusters times sectors per cluster times bytes per sector, widened to 64 bits before
    // the first multiplication. For example, 1,000,000 clusters of 8 sectors of 512 bytes give
    // 4,096,000,000 bytes, which exceeds a 32-bit DWORD.
    bytes = static_cast<std::uint64_t>(freeClusters) * spc * bps;
    return true;
  }
  std::string loadString(unsigned id) override {
    char buf[2048] = {};
    int n = LoadStringA(GetModuleHandleA(nullptr), id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
  std::string tempDirectory() override {
    char buf[MAX_PATH] = {};
    DWORD n = GetTempPathA(sizeof buf, buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
  }
  bool fullPathName(const std::string& path, std::string& out) override {
    char buf[MAX_PATH] = {};
    char* name = nullptr;
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, &name);
    if (n == 0 || n >= sizeof buf) return false;
    out.assign(buf, n);
    return true;
  }
  bool setCurrentDirectory(const std::string& path) override {
    return SetCurrentDirectoryA(path.c_str()) != 0;
  }
  void broadcastEnvironmentChange() override {
    // Explorer reads the system environment again, so programs it starts
    // from now on see the change; a program that does not answer within a
    // few seconds is not waited for.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>("Environment"), SMTO_ABORTIFHUNG, 5000, &result);
  }
  bool startProgram(const std::string& path) override {
    // Started and left to itself: the setup does not wait for it, not even
    // for its first window.
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi))
      return false;
    // Both handles are closed at once, and the process runs on by itself.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
  }
};

}  // namespace

SystemApi& System() {
  static Win32System s;
  return s;
}

}  // namespace plat::win32
