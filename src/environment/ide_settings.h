// The environment configuration that ends an installation: the staging
// profile published into the registry, the derivative databases, the
// environment's first-start defaults, the program group and the PATH.
#pragma once

namespace environment {

// In order: the reset of an earlier configuration (a full edition that
// found none installed), ApplyIdeSettings, the debugger defaults (full
// editions), the toolbar defaults and the DOS tools. Always 0.
int ConfigureEnvironment();

// Removes the default directories, the project, the fixed targets and
// tools, and the version key itself, one key at a time: a key that still
// has other subkeys stays.
void ResetPreviousConfiguration();

// Publishes LUMO.ini and writes the environment's registry entries. A key
// below the environment's key that cannot be created is reported once per
// run (1084) and its step skipped. 1.
int ApplyIdeSettings();

// The staged DOS tools into HKEY_CURRENT_USER; a tool the user already has
// is never changed.
void TransferDosTools();

}  // namespace environment
