/*
 * Reads values from the medium's INI files and writes the IDE's profile through the platform's
 * profile calls. A failed write shows its box once per Run, guarded by that Run's
 * profileFailureReported flag.
 */
#include "core/profile_io.h"

#include "platform/platform.h"
#include "core/messages.h"
#include "core/run.h"
#include "core/setup_context.h"

namespace core {

int ReadSetupProfile(std::string_view dir, std::string_view key, std::string_view section,
                     std::string& out, std::size_t size, std::string_view file) {
  std::string path(dir);
  path += file;
  // "x" is the default given for a missing key, so a key whose value is exactly "x" also reads as
  // absent.
  out = plat::profile().read(path, std::string(section), std::string(key), "x", size);
  return out != "x" ? 1 : 0;
}

bool WriteLumoProfile(std::string_view key, std::string_view section, std::string_view value,
                      const char* file) {
  std::string path;
  if (file) {
    path = Ctx().DestDir.str() + "\\" + file;
  } else {
    path = plat::sys().windowsDirectory() + "\\" + kLumoProfileName;
  }
  std::string v(value);
  // A null value is passed for an empty one, which deletes the key.
  plat::Status written = plat::profile().write(path, std::string(section), std::string(key),
                                               value.empty() ? nullptr : v.c_str());
  // The flag is set before the box is shown, so later failures in the same Run stay silent.
  if (!written && !CurrentRun().profileFailureReported) {
    CurrentRun().profileFailureReported = true;
    AskWithText(Box::ProfileWriteFailed, plat::sys().systemErrorText(written.code()));
  }
  return static_cast<bool>(written);
}

}  // namespace core
