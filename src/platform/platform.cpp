/*
 * Keeps the installed backends: install copies the set, current returns it.
 */
#include "platform/platform.h"

namespace plat {
namespace {
Platform g_platform;
}

void install(const Platform& p) { g_platform = p; }
const Platform& current() { return g_platform; }

}  // namespace plat
