// The little-endian numbers of compiled resources and the images they hold,
// which promise no alignment. Callers have checked that the bytes are there.
#pragma once

#include <cstdint>

namespace ce {

inline uint16_t ReadWordLe(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t ReadDwordLe(const uint8_t* p) { return uint32_t{ReadWordLe(p)} | uint32_t{ReadWordLe(p + 2)} << 16; }

}  // namespace ce
