// The content window's two soft keys: the host program's menu-bar resource
// that declares them and the commands they send.
#pragma once

#include <ce/types.h>

namespace vantoro {

// The RT_SHMENUBAR resource of the host program and the menu it names.
inline constexpr UINT kSoftKeyBarResource = 399;
inline constexpr UINT kSoftKeyMenu = 400;
// The commands of the left and right soft key, and the string ids their
// buttons name. The program holds no string table: the labels always come
// from the page's plugin.
inline constexpr WORD kFirstSoftKeyCommand = 401;
inline constexpr WORD kSecondSoftKeyCommand = 402;
inline constexpr UINT kFirstSoftKeyString = 500;
inline constexpr UINT kSecondSoftKeyString = 501;

}  // namespace vantoro
