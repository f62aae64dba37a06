// Resource and control identifiers, shared by the resource scripts and the
// code: a control is named here once and used by both.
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

// Buttons every page has (the Finish page shows its icon in Help's place).
#define IDC_PAGE_BACK 101
#define IDC_PAGE_NEXT 102
#define IDC_PAGE_EXIT 103
#define IDC_PAGE_HELP 104

// The texts of the pages, top to bottom; each page uses those it needs.
#define IDC_TEXT1 110
#define IDC_TEXT2 111
#define IDC_TEXT3 112
#define IDC_TEXT4 113
#define IDC_TEXT5 114
#define IDC_TEXT6 115
#define IDC_TEXT7 116
#define IDC_GROUP1 120
#define IDC_GROUP2 121

// License Agreement.
#define IDC_LICENSE_LIST 105
// Readme Information.
#define IDC_README_SKIP 105
// Type of Setup.
#define IDC_LANGUAGE_GROUP 105
#define IDC_ENGLISH 106
#define IDC_FRENCH 107
#define IDC_TYPE_GROUP 108
#define IDC_COMPLETE 204
#define IDC_CUSTOM 205
// User Information and Setup Settings.
#define IDC_USER_NAME 201
#define IDC_COMPANY 202
// Destination Location.
#define IDC_DESTINATION 206
#define IDC_BROWSE 106
// Setup Settings.
#define IDC_FREE_SPACE 208
#define IDC_REQUIRED_SPACE 209
#define IDC_TARGET_DIRECTORY 215
// Finish: the icon, and the hidden line where a link can go.
#define IDC_FINISH_ICON IDC_PAGE_HELP
#define IDC_LINK_PLACE 105
#define IDC_LINK 777
// Setup-path prompt.
#define IDC_PROMPT_TEXT 216
#define IDC_PROMPT_PATH 215

// The Finish page's picture.
#define IDI_FINISH 642
