/*
 * Runs the helper thread behind StagedFileAhead. Prepare queues a job, made of a handle to close
 * and a path to create. Work takes the jobs one at a time, does the file calls outside the lock,
 * and posts each created file as a spare. Take hands a spare to the caller, and Settle waits for
 * the queue to drain and deletes whatever is left. All shared fields are guarded by lock_; posted_
 * wakes the helper, and finished_ wakes callers waiting in Take or Settle. The thread starts on
 * the first Prepare; without the condition-variable functions or the thread, Prepare only closes.
 */
#include "platform/win32/staged_file_ahead.h"

namespace plat::win32 {

namespace {

// Looked up, so the program still starts on Windows before Vista.
using SleepCvFn = BOOL(WINAPI*)(void**, PCRITICAL_SECTION, DWORD);
using WakeCvFn = VOID(WINAPI*)(void**);

struct ConditionApi {
  SleepCvFn sleep = nullptr;
  WakeCvFn wake = nullptr;
};

// Looked up once. If either function is missing, both are cleared, so a non-null sleep also means
// a usable wake.
const ConditionApi& Conditions() {
  static const ConditionApi api = [] {
    ConditionApi a;
    if (HMODULE k = GetModuleHandleA("kernel32.dll")) {
      a.sleep = reinterpret_cast<SleepCvFn>(reinterpret_cast<void*>(GetProcAddress(k, "SleepConditionVariableCS")));
      a.wake = reinterpret_cast<WakeCvFn>(reinterpret_cast<void*>(GetProcAddress(k, "WakeAllConditionVariable")));
    }
    if (!a.sleep || !a.wake) a = {};
    return a;
  }();
  return api;
}

// Paths match regardless of case, so two spellings of one name find the same spare.
bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

void Remove(HANDLE h, const std::string& path) {
  CloseHandle(h);
  DeleteFileA(path.c_str());
}

}  // namespace

StagedFileAhead::StagedFileAhead() {
  InitializeCriticalSection(&lock_);
  threaded_ = Conditions().sleep != nullptr;
}

StagedFileAhead::~StagedFileAhead() {
  // The helper stays blocked until the process ends; only the files go.
  Settle();
}

bool StagedFileAhead::Pending(const std::string& path) const {
  if (busy_ && SamePath(running_, path)) return true;
  for (const Job& j : jobs_)
    if (SamePath(j.create, path)) return true;
  return false;
}

HANDLE StagedFileAhead::Take(const std::string& path) {
  if (!threaded_) return INVALID_HANDLE_VALUE;
  HANDLE h = INVALID_HANDLE_VALUE;
  EnterCriticalSection(&lock_);
  for (;;) {
    bool found = false;
    for (std::size_t i = 0; i < spares_.size(); ++i) {
      if (SamePath(spares_[i].path, path)) {
        h = spares_[i].handle;
        spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
        break;
      }
    }
    // Stops when the spare is found, or when no job for the path is queued or running. Otherwise
    // it waits for any job to finish and searches again.
    if (found || !Pending(path)) break;
    Conditions().sleep(&finished_, &lock_, INFINITE);
  }
  LeaveCriticalSection(&lock_);
  return h;
}

void StagedFileAhead::Prepare(HANDLE done, const std::string& path) {
  if (threaded_ && !thread_) {
    thread_ = CreateThread(nullptr, 0, Main, this, 0, nullptr);
    // A failed thread start switches the object to the no-helper mode for good.
    if (!thread_) threaded_ = false;
  }
  if (!threaded_) {
    if (done) CloseHandle(done);
    return;
  }
  EnterCriticalSection(&lock_);
  jobs_.push_back(Job{done, path});
  Conditions().wake(&posted_);
  LeaveCriticalSection(&lock_);
}

void StagedFileAhead::Settle() {
  if (!threaded_) return;
  std::vector<Spare> unused;
  EnterCriticalSection(&lock_);
  while (busy_ || !jobs_.empty()) Conditions().sleep(&finished_, &lock_, INFINITE);
  unused.swap(spares_);
  LeaveCriticalSection(&lock_);
  for (const Spare& s : unused) Remove(s.handle, s.path);
}

DWORD WINAPI StagedFileAhead::Main(LPVOID self) {
  static_cast<StagedFileAhead*>(self)->Work();
  return 0;
}

void StagedFileAhead::Work() {
  const ConditionApi& cv = Conditions();
  EnterCriticalSection(&lock_);
  for (;;) {
    while (jobs_.empty()) cv.sleep(&posted_, &lock_, INFINITE);
    Job job = jobs_.front();
    jobs_.pop_front();
    busy_ = true;
    running_ = job.create;
    LeaveCriticalSection(&lock_);

    if (job.close) CloseHandle(job.close);
    HANDLE h = CreateFileA(job.create.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // Asking its size makes the system hand this process the file's
    // descriptor now, not at the caller's first write.
    if (h != INVALID_HANDLE_VALUE) GetFileSize(h, nullptr);

    EnterCriticalSection(&lock_);
    // A failed creation leaves no spare, so Take returns INVALID_HANDLE_VALUE and the caller
    // creates the file itself.
    if (h != INVALID_HANDLE_VALUE) spares_.push_back(Spare{job.create, h});
    busy_ = false;
    running_.clear();
    cv.wake(&finished_);
  }
}

}  // namespace plat::win32
