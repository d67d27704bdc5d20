// The ids of the test module's resources, shared by its script and the tests.
#pragma once

#define IDD_ADD_PLUGIN 101
#define IDD_OPTIONS_EX 104
#define IDI_TEST 102
#define IDI_TEST_DIB 103
#define IDR_MENU_BAR 399
#define IDR_CUT_MENU_BAR 398
#define IDR_GREETING 300
#define IDS_DONE 500
#define IDS_CANCEL 501
#define IDS_EMPTY 502
#define IDS_BLOCK_START 512
#define IDS_BLOCK_END 527
#define IDC_NAME_LABEL 1000
#define IDC_NAME 1001
#define IDC_CLOCK_24 1002
#define IDM_DONE 401
#define IDM_CANCEL 402
