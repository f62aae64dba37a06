// The environment's first-start defaults in HKEY_CURRENT_USER: debugger
// settings per target and the toolbar layout.
#pragma once

namespace environment {

// "Software\CORVANE\Debug": one subkey per target that the installed
// edition brings; existing values are overwritten.
void WriteDebugDefaults();

// "Software\CORVANE\Lumo\Buttons": five toolbars when the key is new; an
// existing layout only gains the code packer's button, once.
void WriteToolbarDefaults();

}  // namespace environment
