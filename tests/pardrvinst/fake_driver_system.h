/*
 * Stands in for DriverSystem in the installer's unit tests. A map of services and a map of files
 * keyed by full path form the machine, and each service and file call appends a line to calls, so
 * tests can compare the exact order. The error fields make chosen calls fail with a given code.
 * Handles come from a counter and stay in openHandles until closeHandle, so leaks show. A handle
 * with an empty name is the service manager. copyFile and deleteFile consult loadedImage, and
 * boxes, commands, dialogs and logs are recorded, not performed.
 */
#pragma once
// An in-memory machine for the driver installer's unit tests: a service
// database, a few files, scripted failures, and a record of every call.

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pardrvinst/driver_system.h"

namespace pardrv::testing {

struct FakeService {
  ServiceSpec spec;
  bool running = false;
};

struct FakeFile {
  std::string content;
  bool readOnly = false;
};

class FakeDriverSystem : public DriverSystem {
 public:
  // The machine.
  std::string systemDir = "C:\\WINNT\\system32";
  // mediumFile takes its directory from this path.
  std::string module = "D:\\STMDRV\\Setup.exe";
  // fullPath resolves relative names against this, and setCurrentDirectory replaces it.
  std::string currentDir = "C:\\Users\\admin";
  std::map<std::string, FakeService> services;
  std::map<std::string, FakeFile> files;  // full paths
  // Scripted failures: the error code the call fails with, 0 for none.
  std::uint32_t managerError = 0;
  std::uint32_t createError = 0;
  std::uint32_t deleteError = 0;
  // Buttons the user presses in the dialog, in order ("Information",
  // "Install", "Uninstall", "Exit").
  std::vector<std::string> presses;

  // What happened.
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, std::string>> shownBoxes;
  std::vector<std::string> commands;
  std::map<std::string, std::vector<std::string>> logs;
  std::set<Handle> openHandles;
  int dialogsShown = 0;

  // The image of a running driver: Windows keeps it loaded, so it can be
  // neither copied over (a sharing violation) nor deleted (access denied).
  bool loadedImage(const std::string& path) const {
    // Case-insensitive, as Windows paths are.
    auto lower = [](std::string t) {
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return t;
    };
    for (const auto& [name, service] : services)
      if (service.running && lower(service.spec.binaryPath) == lower(path)) return true;
    return false;
  }
  std::string driverPath() const { return systemDir + "\\drivers\\parstm.sys"; }
  std::string mediumFile(const std::string& name) const {
    // For example, "D:\STMDRV\Setup.exe" and "parstm.sys" give "D:\STMDRV\parstm.sys".
    return module.substr(0, module.rfind('\\') + 1) + name;
  }

  Handle openManager(std::uint32_t& error) override {
    calls.push_back("openManager");
    error = managerError;
    if (managerError) return 0;
    // The empty name makes nameOf print "manager".
    return newHandle("");
  }
  Handle openService(Handle manager, const std::string& name, std::uint32_t& error) override {
    calls.push_back("openService " + name);
    checkOpen(manager);
    error = services.count(name) ? 0 : 1060;  // ERROR_SERVICE_DOES_NOT_EXIST
    if (error) return 0;
    return newHandle(name);
  }
  Handle createService(Handle manager, const ServiceSpec& spec, std::uint32_t& error) override {
    calls.push_back("createService " + spec.name);
    checkOpen(manager);
    created = spec;
    // A scripted error is reported before the exists check. created was already set, so it holds
    // the spec even when creation fails.
    error = createError ? createError : services.count(spec.name) ? 1073 : 0;  // ERROR_SERVICE_EXISTS
    if (error) return 0;
    // Only the spec is stored; running stays false until startService.
    services[spec.name].spec = spec;
    return newHandle(spec.name);
  }
  Status setDemandStart(Handle service) override {
    calls.push_back("setDemandStart " + nameOf(service));
    // services.at throws if the handle names no service, such as the manager.
    services.at(nameOf(service)).spec.startType = 3;
    return {};
  }
  Status stopService(Handle service) override {
    calls.push_back("stopService " + nameOf(service));
    FakeService& s = services.at(nameOf(service));
    // Stopping a stopped service fails, as the system does.
    if (!s.running) return Status::Failure(1062);  // ERROR_SERVICE_NOT_ACTIVE
    s.running = false;
    return {};
  }
  Status startService(Handle service) override {
    calls.push_back("startService " + nameOf(service));
    services.at(nameOf(service)).running = true;
    return {};
  }
  Status deleteService(Handle service) override {
    calls.push_back("deleteService " + nameOf(service));
    // On a scripted failure, the service stays in the map.
    if (deleteError) return Status::Failure(deleteError);
    services.erase(nameOf(service));
    return {};
  }
  void closeHandle(Handle handle) override {
    calls.push_back("close " + nameOf(handle));
    // A close of an unknown or already closed handle is recorded as a marked line, not thrown, so
    // any comparison of calls fails.
    checkOpen(handle);
    openHandles.erase(handle);
  }
  // The texts end in "\r\n", as system messages do. Unknown codes give "", which drives the
  // program's fallback text.
  std::string errorText(std::uint32_t code) override {
    switch (code) {
      case 2: return "The system cannot find the file specified.\r\n";
      case 5: return "Access is denied.\r\n";
      case 32: return "The process cannot access the file because it is being used by another process.\r\n";
      case 1072: return "The specified service has been marked for deletion.\r\n";
      case 1115: return "A system shutdown is in progress.\r\n";
      default: return "";
    }
  }

  std::string systemDirectory() override { return systemDir; }
  std::string modulePath() override { return module; }
  // For example, "parstm.sys" with currentDir "D:\STMDRV" gives the medium file. This is why the
  // install must change directory first.
  std::string fullPath(const std::string& path) override {
    return path.find(':') == std::string::npos ? currentDir + "\\" + path : path;
  }
  Status setCurrentDirectory(const std::string& dir) override {
    calls.push_back("setCurrentDirectory " + dir);
    currentDir = dir;
    return {};
  }
  Status setArchiveOnly(const std::string& path) override {
    calls.push_back("setArchiveOnly " + path);
    auto f = files.find(path);
    if (f == files.end()) return Status::Failure(2);
    f->second.readOnly = false;
    return {};
  }
  Status copyFile(const std::string& from, const std::string& to) override {
    calls.push_back("copyFile " + from + " " + to);
    // Only the source goes through fullPath; the target must already be a full key of files.
    auto source = files.find(fullPath(from));
    if (source == files.end()) return Status::Failure(2);
    if (loadedImage(to)) return Status::Failure(32);  // ERROR_SHARING_VIOLATION
    auto target = files.find(to);
    if (target != files.end() && target->second.readOnly) return Status::Failure(5);
    files[to] = source->second;  // with its attributes, as CopyFile does
    return {};
  }
  Status deleteFile(const std::string& path) override {
    calls.push_back("deleteFile " + path);
    // A missing file fails with 2 below, never with 5.
    if (files.count(path) && loadedImage(path)) return Status::Failure(5);  // ERROR_ACCESS_DENIED
    return files.erase(path) ? Status() : Status::Failure(2);
  }
  void createLog(const std::string& path) override { logs[path].clear(); }
  void appendLog(const std::string& path, const std::string& line) override {
    logs.at(path).push_back(line);  // never before createLog
  }

  void messageBox(const std::string& caption, const std::string& text) override {
    shownBoxes.emplace_back(caption, text);
  }
  void runCommand(const std::string& commandLine) override {
    commands.push_back(currentDir + ">" + commandLine);
  }
  // Presses are taken in order. "Information" continues the loop, "Install" and "Uninstall" return
  // their action's result, and running out of presses returns 0, as "Exit" does.
  int runDialog(DialogActions& actions) override {
    ++dialogsShown;
    for (const std::string& button : presses) {
      if (button == "Information") {
        actions.information();
      } else if (button == "Install") {
        return actions.install();
      } else if (button == "Uninstall") {
        return actions.uninstall();
      } else if (button == "Exit") {
        return 0;
      }
    }
    return 0;
  }

  ServiceSpec created;  // the last spec createService was given

 private:
  Handle newHandle(const std::string& name) {
    // Pre-increment makes the first handle 1, so a real handle never equals the 0 that failed
    // opens return.
    Handle h = ++lastHandle;
    names[h] = name;
    openHandles.insert(h);
    return h;
  }
  std::string nameOf(Handle h) const {
    auto n = names.find(h);
    // An unknown handle prints "?".
    return n == names.end() ? "?" : (n->second.empty() ? "manager" : n->second);
  }
  void checkOpen(Handle h) {
    if (!openHandles.count(h)) calls.push_back("!! handle not open: " + std::to_string(h));
  }

  Handle lastHandle = 0;
  std::map<Handle, std::string> names;
};

}  // namespace pardrv::testing
