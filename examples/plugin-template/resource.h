// The ids of the template's resources, for its script and its code.
#pragma once

#define IDS_PLUGIN_NAME 100
#define IDS_REFRESH 101
#define IDS_CLOSE 102
// Each item's title, and its subtitle one id further.
#define IDS_FIRST_ITEM 110
#define IDS_SECOND_ITEM 112
#define IDS_THIRD_ITEM 114
// The options dialog and its controls.
#define IDD_TEMPLATE_OPTIONS 200
#define IDC_SHOW_SUBTITLES 201
