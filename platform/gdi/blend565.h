// The constant-alpha blend of RGB 565 rows (an opaque source over the
// destination), channel by channel: widened to eight bits by repeating the
// top bits, round(s*a/255) + round(d*(255-a)/255), narrowed again by
// dropping the low bits. Built once per call for one alpha; the rows then
// take the fastest form the processor offers, all with the same results.
#pragma once

#include <cstdint>

namespace ce {

class Blend565 {
public:
    explicit Blend565(uint8_t alpha);

    // Blends count source pixels onto out.
    void Row(uint16_t* out, const uint16_t* in, int count) const;

    // The two forms Row chooses between, open for tests. Table needs
    // TableAvailable().
    void ArithmeticRow(uint16_t* out, const uint16_t* in, int count) const;
    void TableRow(uint16_t* out, const uint16_t* in, int count) const;
    static bool TableAvailable();

private:
    // A channel's contribution for every channel value, already rounded:
    // the source's and the destination's for the five-bit channels (red and
    // blue), then for the six-bit one (green). The five-bit tables repeat
    // their 32 entries, so that an index whose sixth bit belongs to the
    // neighbouring field finds the same value.
    alignas(64) uint8_t tables_[4][64];
    uint16_t alpha_;
};

// Premultiplied 32-bit ARGB pixels over 565 ones, as an icon is drawn: a
// pixel of all zero bits leaves the destination, one of alpha 255 replaces
// it, and any other adds to the source (each byte held at 255) the
// destination widened to eight bits per channel times (255 - alpha) / 255,
// rounded; the sum is narrowed by dropping the low bits.
void OverPremultipliedRow(uint16_t* out, const uint32_t* in, int count);
// The two forms it chooses between, open for tests: for any x86-64, and for
// processors with AVX2 (OverPremultipliedWideAvailable()).
void OverPremultipliedRowNarrow(uint16_t* out, const uint32_t* in, int count);
void OverPremultipliedRowWide(uint16_t* out, const uint32_t* in, int count);
bool OverPremultipliedWideAvailable();

}  // namespace ce
