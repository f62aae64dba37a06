/*
 * Both readers go through the platform profile reader with the default text "x", so a key staged
 * as exactly "x" counts as absent. ReadStagedText also rejects an empty value.
 */
#include "environment/lumo_profile.h"

#include "core/profile_io.h"
#include "core/setup_context.h"
#include "platform/platform.h"

namespace environment {

bool ReadLumoProfile(std::string_view key, std::string_view section, std::string& out,
                     std::size_t size, const char* file) {
  std::string path = file ? std::string(file) : core::Ctx().WindowsDir.str() + "\\" + core::kLumoProfileName;
  out = plat::profile().read(path, std::string(section), std::string(key), "x", size);
  return out != "x";
}

bool ReadStagedText(std::string_view key, std::string_view section, std::string& out,
                    std::size_t size) {
  return ReadLumoProfile(key, section, out, size) && !out.empty();
}

}  // namespace environment
