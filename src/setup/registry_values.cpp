/*
 * Reads and writes named string values under the product's registry keys. Each kind number maps to
 * a ValueSlot that holds the value name, the read buffer size and the last text read. ReadSlot
 * queries the value and returns the slot's remembered text, so a failed query returns the previous
 * value, or empty after ResetRegistryValueBuffers. WriteMiscValue accepts only the misc kinds.
 */
#include "setup/registry_values.h"

#include "platform/platform.h"
#include "setup/registry_paths.h"

namespace setup {

namespace {

struct ValueSlot {
  int kind;
  const char* name;
  std::size_t size;  // read buffer in bytes
  std::string text;  // the static buffer of that kind
};

// User kinds are read from kRegistrationKey and misc kinds from kMiscellaneousKey. A kind not
// listed here makes a read return empty and a write return false.
ValueSlot g_userSlots[] = {{kUserName, "Name", 128, {}}, {kUserCompany, "Company", 128, {}}};
ValueSlot g_miscSlots[] = {{kMiscTarget, "TARGET", 50, {}},
                           {kMiscLogoAvi, "LOGOAVI", 260, {}},
                           {kMiscLogoBmp, "LOGOBMP", 260, {}},
                           {kMiscBuildNumber, "BuildNumber", 128, {}}};

template <std::size_t N>
ValueSlot* FindSlot(ValueSlot (&slots)[N], int kind) {
  for (ValueSlot& s : slots)
    if (s.kind == kind) return &s;
  return nullptr;
}

template <std::size_t N>
std::string ReadSlot(ValueSlot (&slots)[N], int kind, const char* keyPath) {
  // An unknown kind, or a key that cannot be opened, returns an empty string and leaves the slot
  // untouched.
  ValueSlot* slot = FindSlot(slots, kind);
  if (!slot) return {};
  plat::RegKey key = plat::reg().open(plat::kLocalMachine, keyPath, plat::RegAccess::Query);
  if (!key) return {};
  std::string value;
  // The slot is updated only on a successful query. Otherwise its earlier text is what gets
  // returned.
  if (plat::reg().queryString(key, slot->name, slot->size, value)) slot->text = value;
  plat::reg().close(key);
  return slot->text;
}

}  // namespace

std::string ReadUserInfo(int kind) { return ReadSlot(g_userSlots, kind, kRegistrationKey); }

std::string ReadMiscValue(int kind) { return ReadSlot(g_miscSlots, kind, kMiscellaneousKey); }

bool WriteMiscValue(int kind, const char* text) {
  ValueSlot* slot = FindSlot(g_miscSlots, kind);
  // Null text or an unknown kind returns false before any key is touched.
  if (!text || !slot) return false;
  plat::RegKey product = plat::reg().create(plat::kLocalMachine, kLumoKey, true);
  if (!product) return false;
  plat::RegKey misc = plat::reg().create(product, "Miscellaneous", true);
  if (misc) {
    plat::reg().setString(misc, slot->name, text);
    plat::reg().close(misc);
  }
  plat::reg().close(product);
  return true;
}

// Clears only the remembered texts; the names and sizes of the slots stay.
void ResetRegistryValueBuffers() {
  for (ValueSlot& s : g_userSlots) s.text.clear();
  for (ValueSlot& s : g_miscSlots) s.text.clear();
}

}  // namespace setup
