// What one uninstallation did, item by item: each removal and each item
// that stays goes to the run log as it happens ("removed <item>",
// "missing <item>", "kept <item> <why>"), and the items that stayed against
// the user's wish are kept for the closing message and the exit code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace uninstall {

class Outcome {
 public:
  void Removed(const std::string& item);
  // A listed file that is not there: nothing to do, and no failure.
  void Missing(const std::string& item);
  // An item that stays on purpose: a shared file, a folder with files of
  // the user's own, an entry of another installation. The line ends with
  // the system's cause when it gave one (`code`).
  void KeptOnPurpose(const std::string& item, const char* why, std::uint32_t code = 0);
  // An item that should have gone and did not (in use, access denied): the
  // uninstallation is incomplete, and running it again may finish it. The
  // line ends with the system's cause when it gave one (`code`).
  void KeptAgainstWish(const std::string& item, const char* why, std::uint32_t code = 0);
  // A listed item the uninstaller will not touch (a path that climbs, lies
  // on another drive or outside the installation): the uninstallation is
  // incomplete, and running it again changes nothing.
  void Refused(const std::string& item, const char* why);
  // A folder kept because files the setup did not install are in it.
  void FolderKept(const std::string& folder);
  // Something the uninstaller could not even read (a line of its log): what
  // it named may still be there, so the uninstallation is incomplete and
  // what it takes to run it again stays. Logged where it was found.
  void Unread(const std::string& item);

  bool incomplete() const { return !failures_.empty(); }
  bool worthRetrying() const { return retry_; }
  const std::vector<std::string>& failures() const { return failures_; }
  const std::vector<std::string>& foldersKept() const { return folders_; }

 private:
  std::vector<std::string> failures_;
  std::vector<std::string> folders_;
  bool retry_ = false;
};

}  // namespace uninstall
