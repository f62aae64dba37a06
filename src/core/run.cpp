#include "core/run.h"

#include <cstdlib>

namespace core {

namespace {
Run* g_current = nullptr;
}

Run::Run() {
  // Two live runs would share nothing and silently disagree.
  if (g_current) std::abort();
  g_current = this;
}

Run::~Run() {
  // Handles close with the process anyway; a test's run closes its own so
  // the next one starts from closed files.
  if (plat::current().files) {
    runLog.Close();
    uninstallLog.Close();
  }
  g_current = nullptr;
}

plat::Status KeptLog::Open(const std::string& logPath, bool truncate, bool text) {
  Close();
  std::uint32_t code = 0;
  file = plat::files().openLog(logPath, truncate, text, code);
  if (!file) return plat::Status::Failure(code);
  path = logPath;
  return {};
}

plat::Status KeptLog::Append(std::string_view bytes) const {
  if (!file) return plat::Status::Failure(0);
  return plat::files().appendLog(file, bytes);
}

void KeptLog::Close() {
  if (file) plat::files().closeLog(file);
  *this = KeptLog{};
}

Run& CurrentRun() {
  if (!g_current) std::abort();
  return *g_current;
}

}  // namespace core
