#include "core/registry_values.h"

#include "platform/platform.h"
#include "core/registry_paths.h"
#include "core/run.h"
#include "core/setup_context.h"

namespace core {

namespace {

struct ValueSlot {
  int kind;
  const char* name;
  std::size_t size;  // read buffer in bytes
};

// The user page stores up to 254 characters; the registry hands out nothing
// of a value longer than the buffer, so the buffer takes all it may hold.
const ValueSlot kUserSlots[] = {{kUserName, "Name", kNameSize}, {kUserCompany, "Company", kNameSize}};
const ValueSlot kMiscSlots[] = {{kMiscTarget, "TARGET", 50},
                                {kMiscLogoAvi, "LOGOAVI", 260},
                                {kMiscLogoBmp, "LOGOBMP", 260},
                                {kMiscBuildNumber, "BuildNumber", 128}};

template <std::size_t N>
const ValueSlot* FindSlot(const ValueSlot (&slots)[N], int kind) {
  for (const ValueSlot& s : slots)
    if (s.kind == kind) return &s;
  return nullptr;
}

template <std::size_t N>
std::string ReadSlot(const ValueSlot (&slots)[N], int kind, const char* keyPath) {
  const ValueSlot* slot = FindSlot(slots, kind);
  if (!slot) return {};
  plat::RegKey key = plat::reg().open(plat::kLocalMachine, keyPath, plat::RegAccess::Query);
  if (!key) return {};
  // Like the static buffer of each kind: a value that is missing now still
  // reads as the text read before.
  std::string& last = CurrentRun().registryValueTexts[kind];
  std::string value;
  std::uint32_t type = 0;
  std::size_t needed = 0;
  if (plat::reg().readText(key, slot->name, slot->size, value, type, needed) == plat::RegRead::Ok) last = value;
  plat::reg().close(key);
  return last;
}

}  // namespace

std::string ReadUserInfo(int kind) { return ReadSlot(kUserSlots, kind, kRegistrationKey); }

std::string ReadMiscValue(int kind) { return ReadSlot(kMiscSlots, kind, kMiscellaneousKey); }

bool WriteMiscValue(int kind, const char* text) {
  const ValueSlot* slot = FindSlot(kMiscSlots, kind);
  if (!text || !slot) return false;
  plat::RegKey product = plat::reg().create(plat::kLocalMachine, kLumoKey, true);
  if (!product) return false;
  plat::RegKey misc = plat::reg().create(product, "Miscellaneous", true);
  if (misc) {
    plat::reg().setText(misc, slot->name, text, plat::kRegSz);
    plat::reg().close(misc);
  }
  plat::reg().close(product);
  return true;
}

}  // namespace core
