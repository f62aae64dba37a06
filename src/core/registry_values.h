// Small accessors for the user-information and Miscellaneous values.
#pragma once

#include <string>

namespace core {

enum RegistryValueKind {
  kUserName = 3,
  kUserCompany = 4,
  kMiscTarget = 5,
  kMiscLogoAvi = 6,
  kMiscLogoBmp = 7,
  kMiscBuildNumber = 8,
};

// Values of an earlier installation; empty when the key cannot be opened or
// the kind is unknown. A missing value leaves the last text read for it.
std::string ReadUserInfo(int kind);
std::string ReadMiscValue(int kind);
// Stores the text under Miscellaneous, creating the keys so every user may
// change them later. False for a null text, an unknown kind, or when the
// product key cannot be created.
bool WriteMiscValue(int kind, const char* text);

}  // namespace core
