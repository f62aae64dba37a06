#include "pardrvinst/driver_setup.h"

#include <utility>

namespace pardrv {

namespace {

constexpr char kAdministratorText[] =
    "You must have administrator privilege to perform this driver installation";

// Closes what is still open when an operation returns, whichever way.
class HandleGuard {
 public:
  HandleGuard(DriverSystem& sys, Handle h) : sys_(sys), h_(h) {}
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;
  ~HandleGuard() { close(); }
  Handle get() const { return h_; }
  void close() {
    if (h_) sys_.closeHandle(h_);
    h_ = 0;
  }

 private:
  DriverSystem& sys_;
  Handle h_;
};

std::string EscapeLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// Opens the manager, or reports why not under "Open Service Manager".
Handle OpenManager(DriverSystem& sys, Reporter& reporter) {
  std::uint32_t code = 0;
  Handle scm = sys.openManager(code);
  if (scm) return scm;
  reporter.box("Open Service Manager",
               code == kErrorAccessDenied ? kAdministratorText : SystemErrorText(sys, code));
  return 0;
}

bool CopyDriverImage(DriverSystem& sys, Reporter& reporter) {
  std::string target = InstalledDriverPath(sys.systemDirectory());
  // A read-only copy left by someone else must not stop the update.
  sys.setArchiveOnly(target);
  if (Status copied = sys.copyFile(kDriverFile, target); !copied) {
    reporter.box("Copy driver image file", SystemErrorText(sys, copied.code()));
    return false;
  }
  // The copy takes the medium's attributes (read-only from a CD-ROM).
  sys.setArchiveOnly(target);
  return true;
}

// The generic port driver claims the same port: it must not start by itself.
void DemoteGenPort(DriverSystem& sys, Handle scm) {
  std::uint32_t error = 0;
  HandleGuard svc(sys, sys.openService(scm, kGenPortService, error));
  if (!svc.get()) return;
  sys.stopService(svc.get());
  sys.setDemandStart(svc.get());
}

// An older protocols driver of ours conflicts with this one.
void RemoveProtocolsDriver(DriverSystem& sys, Handle scm) {
  std::uint32_t error = 0;
  HandleGuard svc(sys, sys.openService(scm, kProtocolsService, error));
  if (!svc.get()) return;
  sys.stopService(svc.get());
  sys.deleteService(svc.get());
}

bool Install(DriverSystem& sys, Reporter& reporter) {
  HandleGuard scm(sys, OpenManager(sys, reporter));
  if (!scm.get()) return false;
  if (!CopyDriverImage(sys, reporter)) return false;
  DemoteGenPort(sys, scm.get());
  RemoveProtocolsDriver(sys, scm.get());

  std::uint32_t code = 0;
  HandleGuard svc(sys, sys.createService(scm.get(), DriverServiceSpec(sys.systemDirectory()), code));
  if (!svc.get()) {
    if (code != kErrorServiceExists) {
      reporter.box("Create Service", SystemErrorText(sys, code));
      return false;
    }
    // Installed before: restart it so it runs the driver image just copied.
    HandleGuard existing(sys, sys.openService(scm.get(), kServiceName, code));
    if (existing.get()) {
      sys.stopService(existing.get());
      sys.startService(existing.get());
    }
    return true;
  }
  // Not starting is no failure: the driver waits for its port, or a reboot.
  sys.startService(svc.get());
  return true;
}

bool Remove(DriverSystem& sys, Reporter& reporter) {
  // Before anything else, as a driver that is loaded keeps its file anyway.
  sys.deleteFile(InstalledDriverPath(sys.systemDirectory()));
  HandleGuard scm(sys, OpenManager(sys, reporter));
  if (!scm.get()) return false;
  std::uint32_t error = 0;
  HandleGuard svc(sys, sys.openService(scm.get(), kServiceName, error));
  if (!svc.get()) {
    reporter.box("Open Service", "Cannot uninstall the driver");
    return false;
  }
  sys.stopService(svc.get());
  if (Status deleted = sys.deleteService(svc.get()); !deleted) {
    reporter.box("Delete Service", SystemErrorText(sys, deleted.code()));
    return false;
  }
  return true;
}

}  // namespace

Reporter::Reporter(DriverSystem& sys, bool silent, std::string logPath)
    : sys_(sys), silent_(silent), logPath_(std::move(logPath)) {
  if (!logPath_.empty()) sys_.createLog(logPath_);
}

void Reporter::box(const std::string& caption, const std::string& text) {
  log("box " + caption + " | " + EscapeLineBreaks(text));
  if (!silent_) sys_.messageBox(caption, text);
}

void Reporter::logExit(int code) { log("exit " + std::to_string(code)); }

void Reporter::log(const std::string& line) {
  if (!logPath_.empty()) sys_.appendLog(logPath_, line);
}

std::string InstalledDriverPath(const std::string& systemDirectory) {
  return systemDirectory + "\\drivers\\" + kDriverFile;
}

ServiceSpec DriverServiceSpec(const std::string& systemDirectory) {
  ServiceSpec spec;
  spec.name = kServiceName;
  spec.displayName = kServiceName;
  spec.type = kServiceKernelDriver;
  spec.startType = kServiceAutoStart;
  spec.errorControl = kServiceErrorIgnore;
  spec.binaryPath = InstalledDriverPath(systemDirectory);
  spec.dependencies = std::string("Parport\0\0", 9);
  return spec;
}

std::string SystemErrorText(DriverSystem& sys, std::uint32_t code) {
  std::string text = sys.errorText(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) text = "Error " + std::to_string(code);
  return text;
}

bool InstallDriver(DriverSystem& sys, Reporter& reporter) {
  bool ok = Install(sys, reporter);
  reporter.box(kProgramCaption, ok ? "Installation successful" : "Installation Failed");
  return ok;
}

bool RemoveDriver(DriverSystem& sys, Reporter& reporter) {
  bool ok = Remove(sys, reporter);
  reporter.box(kProgramCaption, ok ? "Uninstallation successful" : "Uninstallation Failed");
  return ok;
}

}  // namespace pardrv
