/*
 * Deletes an old registry subkey under the local-machine key, for full editions only, when the
 * user answers No to keeping the configuration.
 */
#include "registration/stale_entries.h"

#include <string>

#include "core/entry_counters.h"
#include "core/features.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "platform/platform.h"

namespace registration {

namespace {

// The answer is cached in the shared counters, so the box appears at most once until they are
// reset.
int AskOnce() {
  core::EntryCounters& c = core::Counters();
  if (!c.staleEntryAsked) {
    c.staleEntryAsked = true;
    c.staleEntryAnswer = core::Ask(core::Box::KeepConfiguration);
  }
  return c.staleEntryAnswer;
}

}  // namespace

void RemoveStaleEntry(core::FeatureWords words, std::string_view keyPath, std::string_view entry) {
  if (!core::IsFullEdition(words)) return;
  plat::RegistryApi& reg = plat::reg();
  plat::RegKey key = reg.open(plat::kLocalMachine, std::string(keyPath), plat::RegAccess::All);
  if (!key) return;
  plat::RegKey found = reg.open(key, std::string(entry), plat::RegAccess::All);
  if (!found) {
    reg.close(key);
    return;
  }
  // The found handle only proves the entry exists and is closed before deleting.
  reg.close(found);
  // The delete is logged only when it succeeds, and the parent key is closed either way.
  if (AskOnce() == plat::kIdNo && reg.deleteKey(key, std::string(entry), plat::KeyTree::WithSubkeys))
    core::Log<core::Event::Remove>(keyPath, entry);
  reg.close(key);
}

}  // namespace registration
