// Resource identifiers shared by the resource scripts and the code.
#pragma once

#define IDI_SETUP 401

// Progress window of the component engine.
#define IDD_PROGRESS 14
#define IDC_PROGRESS_STATUS 104
#define IDC_PROGRESS_GAUGE 209
#define IDC_PROGRESS_ANIMATION 300
