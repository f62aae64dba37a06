#pragma once
// The few system services the driver installer needs: the service control
// manager, a handful of file calls, message boxes and its dialog. The
// program implements them with Win32 (win32/); unit tests with a fake.

#include <cstdint>
#include <string>

namespace pardrv {

// A service control manager or service handle; 0 means none.
using Handle = std::uintptr_t;

// What a call that can fail returned: success, or a failure with the code
// the system gave for it at that moment. True on success.
class Status {
 public:
  Status() = default;  // success
  static Status Failure(std::uint32_t code) {
    Status s;
    s.ok_ = false;
    s.code_ = code;
    return s;
  }
  explicit operator bool() const { return ok_; }
  std::uint32_t code() const { return code_; }  // 0 on success

 private:
  bool ok_ = true;
  std::uint32_t code_ = 0;
};

// What CreateService receives, in the service control manager's own values.
struct ServiceSpec {
  std::string name;
  std::string displayName;
  std::uint32_t type = 0;
  std::uint32_t startType = 0;
  std::uint32_t errorControl = 0;
  std::string binaryPath;
  std::string dependencies;  // names, each zero-terminated, then one more zero
};

// What the dialog's buttons do. Install and Uninstall return the exit code
// that ends the dialog and the program.
class DialogActions {
 public:
  virtual ~DialogActions() = default;
  virtual int install() = 0;
  virtual int uninstall() = 0;
  virtual void information() = 0;
};

class DriverSystem {
 public:
  virtual ~DriverSystem() = default;

  // Service control manager, all access, local machine. A call that gives a
  // handle returns 0 when it fails, with the system's code in `error` (0
  // on success); the others return their Status.
  virtual Handle openManager(std::uint32_t& error) = 0;
  virtual Handle openService(Handle manager, const std::string& name, std::uint32_t& error) = 0;
  virtual Handle createService(Handle manager, const ServiceSpec& spec, std::uint32_t& error) = 0;
  virtual Status setDemandStart(Handle service) = 0;  // only the start type changes
  virtual Status stopService(Handle service) = 0;     // the stop control
  virtual Status startService(Handle service) = 0;    // no arguments
  virtual Status deleteService(Handle service) = 0;
  virtual void closeHandle(Handle handle) = 0;
  // The system's message for an error code, without inserts; empty if none.
  virtual std::string errorText(std::uint32_t code) = 0;

  // Files and directories.
  virtual std::string systemDirectory() = 0;
  virtual std::string modulePath() = 0;
  virtual std::string fullPath(const std::string& path) = 0;
  virtual Status setCurrentDirectory(const std::string& dir) = 0;
  virtual Status setArchiveOnly(const std::string& path) = 0;
  virtual Status copyFile(const std::string& from, const std::string& to) = 0;  // overwrites
  virtual Status deleteFile(const std::string& path) = 0;
  virtual void createLog(const std::string& path) = 0;  // empty, replacing an old one
  virtual void appendLog(const std::string& path, const std::string& line) = 0;

  // User interface. The box has the information icon and one OK button and
  // is owned by the dialog while it is open.
  virtual void messageBox(const std::string& caption, const std::string& text) = 0;
  virtual void runCommand(const std::string& commandLine) = 0;  // shown, not waited for
  // Shows the dialog until a button ends it; returns the exit code it ended with.
  virtual int runDialog(DialogActions& actions) = 0;
};

}  // namespace pardrv
