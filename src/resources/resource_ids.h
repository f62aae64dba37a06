// Resource identifiers shared by the resource scripts and the code.
#pragma once

#define IDI_SETUP 401

// Progress window of the component engine.
#define IDD_PROGRESS 14
#define IDC_PROGRESS_STATUS 104
#define IDC_PROGRESS_GAUGE 209
#define IDC_PROGRESS_ANIMATION 300

// Wizard pages: each dialog template has the bitmap of the same id.
#define IDD_PRESENTATION 1
#define IDD_LICENSE 2
#define IDD_README 3
#define IDD_SETUP_TYPE 5
#define IDD_USER_INFO 6
#define IDD_DESTINATION 7
#define IDD_SETTINGS 8
#define IDD_FINISH 12
#define IDD_SETUP_PATH 15

// Buttons every page has.
#define IDC_PAGE_BACK 101
#define IDC_PAGE_NEXT 102
#define IDC_PAGE_EXIT 103
#define IDC_PAGE_HELP 104

// The Finish page's picture (in place of the Help button).
#define IDI_FINISH 642
