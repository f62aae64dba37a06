#pragma once
// Installation and removal of the parallel-port driver service.

#include <cstdint>
#include <string>

#include "pardrvinst/driver_system.h"

namespace pardrv {

inline constexpr char kServiceName[] = "CRV Parallel Driver";
inline constexpr char kProgramCaption[] = "CRV Parallel Driver Install";
inline constexpr char kDriverFile[] = "parstm.sys";
inline constexpr char kGenPortService[] = "GenPort";
inline constexpr char kProtocolsService[] = "Parallel CRV Protocols Driver";
inline constexpr char kInformationCommand[] = "notepad readme.txt";

// Win32 values, kept here so the logic builds without windows.h.
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorServiceExists = 1073;
inline constexpr std::uint32_t kServiceKernelDriver = 0x1;
inline constexpr std::uint32_t kServiceAutoStart = 0x2;
inline constexpr std::uint32_t kServiceDemandStart = 0x3;
inline constexpr std::uint32_t kServiceErrorIgnore = 0x0;

// Exit codes: the chosen operation succeeded (or the user chose Exit), or
// installation or removal failed (also a bad command line).
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;

// Message boxes, also written to the run log when there is one; an
// unattended run shows none and takes OK for each.
class Reporter {
 public:
  Reporter(DriverSystem& sys, bool silent, std::string logPath);
  void box(const std::string& caption, const std::string& text);
  void logExit(int code);

 private:
  void log(const std::string& line);
  DriverSystem& sys_;
  bool silent_;
  std::string logPath_;
};

std::string InstalledDriverPath(const std::string& systemDirectory);
ServiceSpec DriverServiceSpec(const std::string& systemDirectory);
// The system's text for `code`, trimmed of its line end; a made-up one when
// the system has none.
std::string SystemErrorText(DriverSystem& sys, std::uint32_t code);

// Each shows its step's message and the final one; true when it succeeded.
bool InstallDriver(DriverSystem& sys, Reporter& reporter);
bool RemoveDriver(DriverSystem& sys, Reporter& reporter);

}  // namespace pardrv
