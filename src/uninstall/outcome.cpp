/*
 * Each call writes its item to the run log through core::Log, and the kinds that leave the run
 * unfinished also add it to failures_. Only KeptAgainstWish and Unread set retry_, so Refused
 * makes the run incomplete without making another run worthwhile.
 */
#include "uninstall/outcome.h"

#include "core/failure_cause.h"
#include "core/log_events.h"

namespace uninstall {

void Outcome::Removed(const std::string& item) { core::Log<core::Event::Removed>(item); }

void Outcome::Missing(const std::string& item) { core::Log<core::Event::Missing>(item); }

void Outcome::KeptOnPurpose(const std::string& item, const char* why, std::uint32_t code) {
  core::Log<core::Event::Kept>(item, why, core::FailureCause(code));
}

void Outcome::KeptAgainstWish(const std::string& item, const char* why, std::uint32_t code) {
  core::Log<core::Event::Kept>(item, why, core::FailureCause(code));
  failures_.push_back(item);
  retry_ = true;
}

void Outcome::Refused(const std::string& item, const char* why) {
  core::Log<core::Event::Kept>(item, why);
  failures_.push_back(item);
}

// A kept folder goes to folders_, not failures_, so on its own it never makes the run incomplete.
void Outcome::FolderKept(const std::string& folder) {
  core::Log<core::Event::Kept>(folder, "not-empty");
  folders_.push_back(folder);
}

void Outcome::Unread(const std::string& item) {
  failures_.push_back(item);
  retry_ = true;
}

}  // namespace uninstall
