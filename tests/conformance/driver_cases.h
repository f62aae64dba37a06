// The driver installer's system calls as a table of cases, like the
// platform's: run against its in-memory machine natively and against the
// Win32 service control manager and files under Wine
// (driver_conformance_probe.exe).
#pragma once

#include <string>
#include <vector>

#include "pardrvinst/driver_system.h"

namespace conformance {

// What a case needs that the driver installer's calls do not offer.
class DriverWorld {
 public:
  virtual ~DriverWorld() = default;
  virtual std::string root() = 0;  // an empty folder of the case's own
  virtual void putFile(const std::string& path, const std::string& content) = 0;
  virtual std::string fileContent(const std::string& path) = 0;  // "<none>" when there is none
  // Puts a driver image that the system can load at `path`.
  virtual void putDriverImage(const std::string& path) = 0;
};

struct DriverCase {
  const char* name;
  const char* expected;
  std::string (*run)(pardrv::DriverSystem&, DriverWorld&);
};

const std::vector<DriverCase>& DriverCases();

// The service the cases make and remove; nothing else is touched.
inline constexpr const char* kCaseService = "LumoConformanceDriver";

}  // namespace conformance
