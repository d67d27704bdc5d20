// The behaviour record of an instance: its defaults and its "Data" values.
#pragma once

#include "testplugin_control.h"

// What every plugin id does until a test says otherwise: five plain nodes,
// activation after the closing animation, the host's own drawing, no soft
// keys.
TestPluginConfig DefaultConfig();

// Overrides the fields whose values exist in key (a missing value or one of
// the wrong type leaves the field as it is).
void ReadConfig(HKEY key, TestPluginConfig& config);
