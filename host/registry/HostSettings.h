// The appearance settings as the host reads them.
#pragma once

#include <ce/types.h>

// The defaults are the host's when the settings key does not exist.
struct HostSettings {
    bool autoClose = false;       // hide the tab strip whenever the panel closes
    bool enableAnimation = true;  // play the panel's open and close animations
    DWORD tabSize = 0;            // as stored: 0 small, 1 medium, anything else large
    DWORD tabAlignment = 0;       // as stored: 1 right edge, anything else left

    bool operator==(const HostSettings&) const = default;
};

// Reads the settings key. When it does not open, settings keep what they
// hold; when it opens, a missing value reads as 0 (off).
void LoadSettings(HostSettings& settings);
