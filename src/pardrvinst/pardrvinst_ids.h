#pragma once
// Resource identifiers of pardrvinst.exe.

#define IDI_PARDRVINST 128
#define IDD_PARDRVINST 100
#define IDC_INFORMATION 1000
#define IDC_UNINSTALL 3
