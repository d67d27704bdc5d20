// Ids of the menu bars in the shell's test program, shared by its script
// and the tests.
#pragma once

#define IDR_LABELLED_BAR 398
#define IDR_UNLABELLED_BAR 399
#define IDR_MISSING_BAR 397
#define IDR_CUT_BAR 396
#define IDS_SAVE 500
#define IDS_CANCEL 501
#define IDM_LEFT 401
#define IDM_RIGHT 402
