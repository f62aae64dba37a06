// New staged files made ready by a helper thread while the caller writes
// the current one.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

namespace plat::win32 {

// Creating a file, and closing one, is a wait on the system: under Wine a
// round trip to its server for the file, another for its descriptor, one
// to close it and a scan of the directory for the new name, each costing
// most when the server wakes on another processor. A setup placing
// thousands of new files spends most of its time there. Once a staged file
// has taken its name, the helper closes it and creates a new one at its
// scratch path while the caller goes on; a caller that alternates between
// two scratch paths finds the next one ready and only writes and renames.
//
// A spare is invisible to everything else: Settle waits for the helper and
// removes the spares not taken (as if they had never been made) before any
// other operation on files, so no other call ever meets one open. Without
// the condition variables of Windows Vista there is no helper: Take finds
// nothing and the caller creates the file as it always did.
class StagedFileAhead {
 public:
  StagedFileAhead();
  ~StagedFileAhead();
  StagedFileAhead(const StagedFileAhead&) = delete;
  StagedFileAhead& operator=(const StagedFileAhead&) = delete;

  // The spare made at `path` (waiting for it while it is being made),
  // empty and open for writing and renaming; INVALID_HANDLE_VALUE when
  // there is none.
  HANDLE Take(const std::string& path);
  // Closes `done` (null for none) and makes a spare at `path`, in the
  // background; without a helper, only closes.
  void Prepare(HANDLE done, const std::string& path);
  // Waits for the helper and removes every spare not taken.
  void Settle();

 private:
  struct Job {
    HANDLE close;
    std::string create;
  };
  struct Spare {
    std::string path;
    HANDLE handle;
  };

  static DWORD WINAPI Main(LPVOID self);
  void Work();
  bool Pending(const std::string& path) const;

  bool threaded_ = false;
  HANDLE thread_ = nullptr;
  CRITICAL_SECTION lock_;
  // Condition variables (a pointer each, zero when new), used through the
  // functions looked up at start.
  void* posted_ = nullptr;    // a job was queued
  void* finished_ = nullptr;  // a job is done
  // Under lock_.
  std::deque<Job> jobs_;
  std::string running_;  // the path the helper is making a spare at
  bool busy_ = false;
  std::vector<Spare> spares_;
};

}  // namespace plat::win32
