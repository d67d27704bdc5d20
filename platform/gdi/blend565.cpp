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

// The table form: 64 pixels at a time, each channel's two contributions
// looked up 64 at once by byte permutes and added as bytes (their sum never
// passes 255, since s*a/255 + d*(255-a)/255 is at most 255 and neither term
// ends in exactly one half). Chosen at run time, for the same reason as above.
#define CE_TABLE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// GCC 12's unmasked byte permutes pass an undefined vector as the unused
// merge source, which its flow analysis reports as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

struct WideTables {
    __m512i src[3];   // red, green, blue
    __m512i dst[3];
    __m512i field[3]; // where each channel lies in the four pixels of a 64-bit lane
};

// Byte selectors that move the channel at bit `shift` of each of the four
// pixels of a 64-bit lane into both bytes of that pixel.
constexpr uint64_t FieldSelectors(int shift)
{
    uint64_t selectors = 0;
    for (int byte = 0; byte < 8; ++byte)
        selectors |= static_cast<uint64_t>(16 * (byte / 2) + shift) << (8 * byte);
    return selectors;
}

// One channel of 64 pixels as bytes: the low byte of each 16-bit lane from
// `first`, the high byte from the same lane of `second`. Bits above the
// channel are left over from its neighbour; the permutes use six bits only.
CE_TABLE_TARGET inline __m512i Fields(__m512i selectors, __m512i first, __m512i second)
{
    __m512i low = _mm512_multishift_epi64_epi8(selectors, first);
    return _mm512_mask_multishift_epi64_epi8(low, 0xAAAAAAAAAAAAAAAAull, selectors, second);
}

// The bits of `high` where mask is set, the bits of `low` elsewhere.
CE_TABLE_TARGET inline __m512i Merge(__m512i high, __m512i low, uint16_t mask)
{
    return _mm512_ternarylogic_epi32(high, low, _mm512_set1_epi16(static_cast<short>(mask)), 0xE4);
}

CE_TABLE_TARGET inline void Blend64(const WideTables& t, uint16_t* out, const uint16_t* in, __mmask32 first, __mmask32 second)
{
    __m512i s0 = _mm512_maskz_loadu_epi16(first, in), s1 = _mm512_maskz_loadu_epi16(second, in + 32);
    __m512i d0 = _mm512_maskz_loadu_epi16(first, out), d1 = _mm512_maskz_loadu_epi16(second, out + 32);
    __m512i sum[3];
    for (int c = 0; c < 3; ++c)
        sum[c] = _mm512_add_epi8(_mm512_permutexvar_epi8(Fields(t.field[c], s0, s1), t.src[c]),
                                 _mm512_permutexvar_epi8(Fields(t.field[c], d0, d1), t.dst[c]));
    // Narrowed: the low bytes' sums make the first 32 pixels, the high bytes' the rest.
    __m512i low = Merge(_mm512_slli_epi16(sum[0], 8), _mm512_slli_epi16(sum[1], 3), 0xF800);
    low = Merge(low, _mm512_srli_epi16(sum[2], 3), 0xFFE0);
    __m512i high = Merge(sum[0], _mm512_srli_epi16(sum[1], 5), 0xF800);
    high = Merge(high, _mm512_srli_epi16(sum[2], 11), 0xFFE0);
    _mm512_mask_storeu_epi16(out, first, low);
    _mm512_mask_storeu_epi16(out + 32, second, high);
}

__mmask32 FirstPixels(int count)
{
    return count >= 32 ? 0xFFFFFFFFu : static_cast<__mmask32>((1u << count) - 1);
}

CE_TABLE_TARGET void TableBlend(const uint8_t (*tables)[64], uint16_t* out, const uint16_t* in, int count)
{
    WideTables t;
    const int shifts[3] = {11, 5, 0};
    for (int c = 0; c < 3; ++c) {
        const bool six = c == 1;
        t.src[c] = _mm512_load_si512(tables[six ? kSixSrc : kFiveSrc]);
        t.dst[c] = _mm512_load_si512(tables[six ? kSixDst : kFiveDst]);
        t.field[c] = _mm512_set1_epi64(static_cast<long long>(FieldSelectors(shifts[c])));
    }
    int i = 0;
    for (; i + 64 <= count; i += 64)
        Blend64(t, out + i, in + i, 0xFFFFFFFFu, 0xFFFFFFFFu);
    if (i < count)
        Blend64(t, out + i, in + i, FirstPixels(count - i), count - i > 32 ? FirstPixels(count - i - 32) : 0);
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

}  // namespace ce
