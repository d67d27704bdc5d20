// The probe's dialog, its sheet's two pages and their controls, shared by its resource script, the
// probe and the tests that drive it.
#pragma once

#define IDD_PROBE 100
#define IDC_PROBE_CHECK 101
#define IDC_PROBE_LIST 102
#define IDC_PROBE_COMBO 103
#define IDD_PROBE_PAGE1 110
#define IDD_PROBE_PAGE2 111
#define IDC_PROBE_PAGE1_CHECK 112
#define IDC_PROBE_PAGE2_CHECK 113
