#include "uninstall/outcome.h"

#include "core/failure_cause.h"
#include "core/run_log.h"

namespace uninstall {

void Outcome::Removed(const std::string& item) { core::LogLine("removed " + item); }

void Outcome::Missing(const std::string& item) { core::LogLine("missing " + item); }

void Outcome::KeptOnPurpose(const std::string& item, const char* why, std::uint32_t code) {
  core::LogLine("kept " + item + " " + why + core::CauseSuffix(code));
}

void Outcome::KeptAgainstWish(const std::string& item, const char* why, std::uint32_t code) {
  core::LogLine("kept " + item + " " + why + core::CauseSuffix(code));
  failures_.push_back(item);
  retry_ = true;
}

void Outcome::Refused(const std::string& item, const char* why) {
  core::LogLine("kept " + item + " " + why);
  failures_.push_back(item);
}

void Outcome::FolderKept(const std::string& folder) {
  core::LogLine("kept " + folder + " not-empty");
  folders_.push_back(folder);
}

void Outcome::Unread(const std::string& item) {
  failures_.push_back(item);
  retry_ = true;
}

}  // namespace uninstall
