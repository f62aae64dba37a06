// environment_probe.exe: a test-only Windows program (never on a product
// medium) that looks at what the environment configuration left, the way
// Windows itself sees it, and prepares registry states that `reg` cannot.
//
//   environment_probe -LOG=<file> <step> ...
//
//   +link=<file>            reads a shell link through IShellLinkA; logs
//                           "link <file>|<target>|<arguments>|<working
//                           directory>|<description>|<icon>,<index>|<show>"
//                           or "link <file> unreadable <hresult>"
//   +dacl=<root>\<key>      "dacl <key> null" when the key's security
//                           descriptor has a null DACL, "present" when it
//                           has one, "none" or "unreadable" otherwise
//   +value=<root>\<key>|<name>   "value <key>|<name> <type> <bytes>"
//                           or "value <key>|<name> missing"
//   +volatile=<root>\<key>[|<name>=<text>]   creates a volatile key (its
//                           children must be volatile too) with an
//                           optional REG_SZ value; "volatile <key> ok|failed"
// Roots: HKLM, HKCU, HKCR.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "probe_entry.h"

namespace {

// Splits "HKLM\Software\X" into the root handle and "Software\X". A path with no backslash leaves
// rest empty, which names the root itself. An unknown root gives nullptr, and each caller treats
// that as failure.
HKEY RootOf(const std::string& path, std::string& rest) {
  std::size_t cut = path.find('\\');
  std::string root = path.substr(0, cut);
  rest = cut == std::string::npos ? std::string() : path.substr(cut + 1);
  if (root == "HKLM") return HKEY_LOCAL_MACHINE;
  if (root == "HKCU") return HKEY_CURRENT_USER;
  if (root == "HKCR") return HKEY_CLASSES_ROOT;
  return nullptr;
}

// The value is converted to unsigned first, so a negative HRESULT prints as eight hex digits
// instead of with a sign.
std::string Hex(long v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(v));
  return buf;
}

void ReadLink(const std::string& file) {
  // S_FALSE, meaning COM was already initialized, also counts as success and is balanced by
  // CoUninitialize at the end.
  HRESULT init = CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link));
  // Each step runs only if every earlier one succeeded, so hr holds the first failure, which is
  // what the log shows.
  if (SUCCEEDED(hr)) hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
  WCHAR wide[MAX_PATH] = {};
  // Load takes a wide path; the name is converted through the ANSI code page, and a failed
  // conversion becomes E_FAIL.
  if (SUCCEEDED(hr) && !MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH)) hr = E_FAIL;
  if (SUCCEEDED(hr)) hr = persist->Load(wide, STGM_READ);
  if (SUCCEEDED(hr)) {
    // The buffers are zeroed, so a getter that fails leaves an empty field in the log line.
    char target[MAX_PATH] = {}, args[MAX_PATH] = {}, dir[MAX_PATH] = {}, desc[MAX_PATH] = {},
         icon[MAX_PATH] = {};
    // -1 marks an index or show command that no getter set.
    int index = -1, show = -1;
    // SLGP_RAWPATH returns the target as stored, without expanding environment strings.
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetArguments(args, MAX_PATH);
    link->GetWorkingDirectory(dir, MAX_PATH);
    link->GetDescription(desc, MAX_PATH);
    link->GetIconLocation(icon, MAX_PATH, &index);
    link->GetShowCmd(&show);
    core::LogLine("link " + file + "|" + target + "|" + args + "|" + dir + "|" + desc + "|" + icon +
                  "," + std::to_string(index) + "|" + std::to_string(show));
  } else {
    core::LogLine("link " + file + " unreadable " + Hex(hr));
  }
  // Either pointer may still be null when an earlier step failed.
  if (persist) persist->Release();
  if (link) link->Release();
  if (SUCCEEDED(init)) CoUninitialize();
}

void Dacl(const std::string& path) {
  std::string rest;
  HKEY root = RootOf(path, rest);
  HKEY key = nullptr;
  const char* result = "unreadable";
  // READ_CONTROL is the only access needed to read a key's security descriptor.
  if (root && RegOpenKeyExA(root, rest.c_str(), 0, READ_CONTROL, &key) == ERROR_SUCCESS) {
    DWORD size = 0;
    // With a null buffer this call only reports the size needed.
    RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
    // At least one byte is allocated so that data() points at storage; a zero size skips the
    // second call and leaves "unreadable".
    std::vector<BYTE> sd(size ? size : 1);
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    if (size && RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, sd.data(), &size) == ERROR_SUCCESS &&
        GetSecurityDescriptorDacl(sd.data(), &present, &acl, &defaulted))
      result = !present ? "none" : acl ? "present" : "null";
    RegCloseKey(key);
  }
  core::LogLine("dacl " + path + " " + result);
}

void Value(const std::string& arg) {
  std::size_t bar = arg.find('|');
  std::string rest;
  HKEY root = RootOf(arg.substr(0, bar), rest);
  // Without "|" the name is empty, which queries the key's default value.
  std::string name = bar == std::string::npos ? std::string() : arg.substr(bar + 1);
  HKEY key = nullptr;
  std::string result = "missing";
  if (root && RegOpenKeyExA(root, rest.c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    DWORD type = 0, size = 0;
    // With no data buffer only the type and the size in bytes are returned.
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS)
      result = std::to_string(type) + " " + std::to_string(size);
    RegCloseKey(key);
  }
  core::LogLine("value " + arg + " " + result);
}

void Volatile(const std::string& arg) {
  std::size_t bar = arg.find('|');
  std::string rest;
  HKEY root = RootOf(arg.substr(0, bar), rest);
  HKEY key = nullptr;
  DWORD disposition = 0;
  // A volatile key is not kept across a restart.
  bool ok = root && RegCreateKeyExA(root, rest.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, &disposition) == ERROR_SUCCESS;
  if (ok && bar != std::string::npos) {
    std::string assignment = arg.substr(bar + 1);
    std::size_t eq = assignment.find('=');
    std::string name = assignment.substr(0, eq);
    std::string text = eq == std::string::npos ? std::string() : assignment.substr(eq + 1);
    // The size counts the terminating zero, so it is stored with the string.
    ok = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  }
  if (key) RegCloseKey(key);
  // Only the key part is logged, not the assignment.
  core::LogLine("volatile " + arg.substr(0, bar) + (ok ? " ok" : " failed"));
}

int Run(const std::vector<std::string>& switches, const std::vector<std::string>& steps) {
  core::Run run;
  std::string error;
  // Unreadable switches end the run before the log is opened.
  if (!core::ParseRunOptions(switches, core::Options(), error)) return 1;
  core::OpenRunLog(core::Options().logPath);
  int code = 0;
  for (const std::string& step : steps) {
    if (step.rfind("+link=", 0) == 0) {
      ReadLink(step.substr(6));
    } else if (step.rfind("+dacl=", 0) == 0) {
      Dacl(step.substr(6));
    } else if (step.rfind("+value=", 0) == 0) {
      Value(step.substr(7));
    } else if (step.rfind("+volatile=", 0) == 0) {
      Volatile(step.substr(10));
    } else {
      // An unknown step marks the run failed, but the steps after it still run.
      code = 1;
    }
  }
  core::LogLine("exit " + std::to_string(code));
  core::CloseRunLog();
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return ProbeMain(Run); }
