// The environment's first-start defaults in HKEY_CURRENT_USER: debugger
// settings per target and the toolbar layout.
#pragma once

#include "core/features.h"

namespace environment {

// "Software\CORVANE\Debug": one subkey per target that the installed
// edition brings (by the feature words); existing values are overwritten.
void WriteDebugDefaults(core::FeatureWords words);

// "Software\CORVANE\Lumo\Buttons": five toolbars when the key is new; an
// existing layout only gains the code packer's button, once (both when the
// feature words announce a code packer).
void WriteToolbarDefaults(core::FeatureWords words);

}  // namespace environment
