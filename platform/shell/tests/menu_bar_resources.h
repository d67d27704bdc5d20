// Ids of the menu bars in the shell's test program.
#pragma once

inline constexpr unsigned kLabelledMenuBar = 398;
inline constexpr unsigned kUnlabelledMenuBar = 399;
inline constexpr unsigned kMissingMenuBar = 397;
