#include "gdi/blend565.h"

#include <immintrin.h>

namespace ce {

namespace {

enum Table { kFiveSrc, kFiveDst, kSixSrc, kSixDst };

// round(v / 255) for v up to 255 * 255, without dividing: (t + t / 256) / 256
// with t = v + 128 is the high half of t * 257, which a vector unit gives in
// one step (a 16-bit high multiply).
inline uint16_t Div255(uint16_t v)
{
    const uint32_t t = static_cast<uint16_t>(v + 128);
    return static_cast<uint16_t>((t * 257u) >> 16);
}

inline uint16_t Widen5(uint16_t v) { return static_cast<uint16_t>((v << 3) | (v >> 2)); }
inline uint16_t Widen6(uint16_t v) { return static_cast<uint16_t>((v << 2) | (v >> 4)); }

// The arithmetic in 16-bit steps that the compiler turns into vector code
// of any x86-64. No target_clones here: its resolver runs before the
// sanitizer runtimes start and crashes them.
__attribute__((optimize("O3"))) void ArithmeticBlend(uint16_t* out, const uint16_t* in, int count, uint16_t a)
{
    const uint16_t na = static_cast<uint16_t>(255 - a);
    for (int i = 0; i < count; ++i) {
        uint16_t s = in[i], d = out[i];
        uint16_t r = static_cast<uint16_t>(Div255(static_cast<uint16_t>(Widen5(s >> 11) * a)) +
                                           Div255(static_cast<uint16_t>(Widen5(d >> 11) * na)));
        uint16_t g = static_cast<uint16_t>(Div255(static_cast<uint16_t>(Widen6((s >> 5) & 0x3F) * a)) +
                                           Div255(static_cast<uint16_t>(Widen6((d >> 5) & 0x3F) * na)));
        uint16_t b = static_cast<uint16_t>(Div255(static_cast<uint16_t>(Widen5(s & 0x1F) * a)) +
                                           Div255(static_cast<uint16_t>(Widen5(d & 0x1F) * na)));
        out[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
}

// The table form: 32 pixels at a time, each channel's two contributions
// looked up 64 bytes at once by byte permutes and added as bytes (their sum
// never passes 255, since s*a/255 + d*(255-a)/255 is at most 255 and neither
// term ends in exactly one half). Red and blue share one permute: a
// multishift gives each pixel's low byte the pixel from its blue bit up and
// its high byte the pixel from its red bit up, so one lookup brings back blue
// below and red above, red already where the packed pixel wants it. The
// permutes read six index bits; a five-bit channel's sixth belongs to its
// neighbour, which the repeated half of the five-bit tables absorbs. Chosen
// at run time, for the same reason as above.
#define CE_TABLE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// GCC 12's unmasked byte permutes pass an undefined vector as the unused
// merge source, which its flow analysis reports as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The bits of `high` where mask is set, the bits of `low` elsewhere.
CE_TABLE_TARGET inline __m512i Merge(__m512i high, __m512i low, __m512i mask)
{
    return _mm512_ternarylogic_epi32(high, low, mask, 0xE4);
}

// Multishift selectors for the four pixels of a 64-bit lane: each pixel's
// low byte from its blue bit (0), its high byte from its red bit (11).
constexpr uint64_t RedBlueSelectors()
{
    uint64_t selectors = 0;
    for (int byte = 0; byte < 8; ++byte)
        selectors |= static_cast<uint64_t>(16 * (byte / 2) + (byte % 2 ? 11 : 0)) << (8 * byte);
    return selectors;
}

struct WideTables {
    __m512i fiveSrc, fiveDst, sixSrc, sixDst;
    __m512i redBlueFields;  // RedBlueSelectors in every 64-bit lane
    __m512i red, blue;      // merge masks: 0xF800 and 0xFFE0 in every 16-bit lane
};

CE_TABLE_TARGET inline __m512i Blend32(const WideTables& t, __m512i s, __m512i d)
{
    const __m512i sRedBlue = _mm512_multishift_epi64_epi8(t.redBlueFields, s);
    const __m512i dRedBlue = _mm512_multishift_epi64_epi8(t.redBlueFields, d);
    const __m512i redBlue = _mm512_add_epi8(_mm512_permutexvar_epi8(sRedBlue, t.fiveSrc),
                                            _mm512_permutexvar_epi8(dRedBlue, t.fiveDst));
    const __m512i green = _mm512_add_epi8(_mm512_permutexvar_epi8(_mm512_srli_epi16(s, 5), t.sixSrc),
                                          _mm512_permutexvar_epi8(_mm512_srli_epi16(d, 5), t.sixDst));
    // Narrowed: red as it lies, green's top six bits below it, blue's top five last.
    const __m512i redGreen = Merge(redBlue, _mm512_slli_epi16(green, 3), t.red);
    return Merge(redGreen, _mm512_srli_epi16(redBlue, 3), t.blue);
}

CE_TABLE_TARGET void TableBlend(const uint8_t (*tables)[64], uint16_t* out, const uint16_t* in, int count)
{
    const WideTables t{_mm512_load_si512(tables[kFiveSrc]),
                       _mm512_load_si512(tables[kFiveDst]),
                       _mm512_load_si512(tables[kSixSrc]),
                       _mm512_load_si512(tables[kSixDst]),
                       _mm512_set1_epi64(static_cast<long long>(RedBlueSelectors())),
                       _mm512_set1_epi16(static_cast<short>(0xF800)),
                       _mm512_set1_epi16(static_cast<short>(0xFFE0))};
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m512i s = _mm512_loadu_si512(in + i), d = _mm512_loadu_si512(out + i);
        _mm512_storeu_si512(out + i, Blend32(t, s, d));
    }
    if (i < count) {
        const __mmask32 rest = static_cast<__mmask32>((1u << (count - i)) - 1);
        const __m512i s = _mm512_maskz_loadu_epi16(rest, in + i), d = _mm512_maskz_loadu_epi16(rest, out + i);
        _mm512_mask_storeu_epi16(out + i, rest, Blend32(t, s, d));
    }
}

#pragma GCC diagnostic pop

}  // namespace

Blend565::Blend565(uint8_t alpha) : alpha_(alpha)
{
    const uint16_t a = alpha, na = static_cast<uint16_t>(255 - alpha);
    for (uint16_t v = 0; v < 64; ++v) {
        tables_[kFiveSrc][v] = static_cast<uint8_t>(Div255(static_cast<uint16_t>(Widen5(v & 0x1F) * a)));
        tables_[kFiveDst][v] = static_cast<uint8_t>(Div255(static_cast<uint16_t>(Widen5(v & 0x1F) * na)));
        tables_[kSixSrc][v] = static_cast<uint8_t>(Div255(static_cast<uint16_t>(Widen6(v) * a)));
        tables_[kSixDst][v] = static_cast<uint8_t>(Div255(static_cast<uint16_t>(Widen6(v) * na)));
    }
}

void Blend565::Row(uint16_t* out, const uint16_t* in, int count) const
{
    if (TableAvailable())
        TableRow(out, in, count);
    else
        ArithmeticRow(out, in, count);
}

void Blend565::ArithmeticRow(uint16_t* out, const uint16_t* in, int count) const
{
    ArithmeticBlend(out, in, count, alpha_);
}

void Blend565::TableRow(uint16_t* out, const uint16_t* in, int count) const
{
    TableBlend(tables_, out, in, count);
}

bool Blend565::TableAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
}

namespace {

// One pixel, branch-free and in 16-bit steps, so that the compiler makes
// vector code of the rows: a pixel of all zero bits adds nothing to the
// destination widened and narrowed again, which is the destination itself,
// and one of alpha 255 keeps nothing of it.
inline uint16_t OverPixel(uint32_t s, uint16_t d)
{
    const auto keep = static_cast<uint16_t>(255 - (s >> 24));
    auto over = [keep](uint32_t source, uint16_t wide) {
        const auto v = static_cast<uint16_t>((source & 0xFF) + Div255(static_cast<uint16_t>(wide * keep)));
        return v > 255 ? uint16_t{255} : v;
    };
    const uint16_t r = over(s >> 16, Widen5(static_cast<uint16_t>(d >> 11)));
    const uint16_t g = over(s >> 8, Widen6(static_cast<uint16_t>((d >> 5) & 0x3F)));
    const uint16_t b = over(s, Widen5(static_cast<uint16_t>(d & 0x1F)));
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

__attribute__((optimize("O3"))) void OverPremultipliedRowNarrow(uint16_t* out, const uint32_t* in, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = OverPixel(in[i], out[i]);
}

// The same loop in twice the width, chosen at run time for the reason given
// at the top of this file.
__attribute__((target("avx2"), optimize("O3"))) void OverPremultipliedRowWide(uint16_t* out, const uint32_t* in,
                                                                              int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = OverPixel(in[i], out[i]);
}

bool OverPremultipliedWideAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void OverPremultipliedRow(uint16_t* out, const uint32_t* in, int count)
{
    if (OverPremultipliedWideAvailable())
        OverPremultipliedRowWide(out, in, count);
    else
        OverPremultipliedRowNarrow(out, in, count);
}

}  // namespace ce
