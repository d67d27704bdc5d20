// The ids of the settings applet's resources, for its script
// (VantoroConfig.rc) and its code; plain numbers, as a resource script reads
// them.
#pragma once

// The control panel's row: its icon, name and description.
#define IDI_APPLET 100
#define IDS_APPLET_NAME 101
#define IDS_APPLET_DESCRIPTION 102

// The pages of the settings sheet and the "Add Plugin" dialog.
#define IDD_APPEARANCE_PAGE 101
#define IDD_ITEMS_PAGE 102
#define IDD_ADD_PLUGIN 9

// The Appearance page's controls.
#define IDC_DISABLE 1023
#define IDC_ENABLE_ANIMATIONS 1024
#define IDC_AUTO_HIDE 1025
#define IDC_TAB_ALIGNMENT 1053
#define IDC_TAB_SIZE 1054
#define IDC_TAB_ALIGNMENT_LABEL 1056
#define IDC_TAB_SIZE_LABEL 1057

// The Items page's controls.
#define IDC_ITEM_LIST 1032
#define IDC_MOVE_UP 1034
#define IDC_MOVE_DOWN 1035
#define IDC_OPTIONS 1036
#define IDC_REMOVE 1037
#define IDC_ADD 1038
#define IDC_COLOR_LIST 1055

// The "Add Plugin" dialog's list of plugins (the same id as the colour list
// of the Items page; each lives in its own dialog).
#define IDC_PLUGIN_LIST 1055

// The "Add Plugin" dialog's soft keys: the bar, the menu it names, the two
// commands and their labels.
#define IDR_ADD_PLUGIN_BAR 399
#define IDM_ADD_PLUGIN_MENU 400
#define IDM_SAVE 401
#define IDM_CANCEL 402
#define IDS_SAVE 500
#define IDS_CANCEL 501
