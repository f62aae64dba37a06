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

Run::~Run() { g_current = nullptr; }

Run& CurrentRun() {
  if (!g_current) std::abort();
  return *g_current;
}

}  // namespace core
