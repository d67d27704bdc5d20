// The ids of the clock module's resources, for its script and its code.
#pragma once

#define IDD_CLOCK_OPTIONS 100
#define IDC_USE_24_HOUR 101
#define IDC_FIRST_DAY_LABEL 102
#define IDC_FIRST_DAY 103

// The week's first days the options offer, in the order of the list;
// each one's index is the value kept for it (0 Sunday, 1 Monday).
#define IDS_SUNDAY 110
#define IDS_MONDAY 111
