// The content window's two soft keys: the host program's menu-bar resource
// that declares them and the commands they send.
#pragma once

#include "HostResourceIds.h"

#include <ce/types.h>

namespace vantoro {

// The menu-bar resource of the host program (Vantoro.rc).
inline constexpr UINT kSoftKeyBarResource = IDR_SOFT_KEY_BAR;
// The commands of the left and right soft key. The program holds no string
// table: the labels always come from the page's plugin.
inline constexpr WORD kFirstSoftKeyCommand = IDM_FIRST_SOFT_KEY;
inline constexpr WORD kSecondSoftKeyCommand = IDM_SECOND_SOFT_KEY;

}  // namespace vantoro
