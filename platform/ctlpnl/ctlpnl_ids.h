// The resource ids of the Settings program, shared by its script and code.
#pragma once

#define IDI_SETTINGS 100
#define IDI_UNUSABLE 101

#define IDS_TITLE 200
#define IDS_UNUSABLE 201
