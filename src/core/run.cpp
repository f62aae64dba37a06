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
    for (KeptLog* log : {&runLog, &uninstallLog})
      if (log->file) plat::files().closeLog(log->file);
  }
  g_current = nullptr;
}

Run& CurrentRun() {
  if (!g_current) std::abort();
  return *g_current;
}

}  // namespace core
