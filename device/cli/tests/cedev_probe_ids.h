// The probe's dialog and its controls, shared by its resource script, the
// probe and the tests that drive it.
#pragma once

#define IDD_PROBE 100
#define IDC_PROBE_CHECK 101
#define IDC_PROBE_LIST 102
#define IDC_PROBE_COMBO 103
