#include "gdi/blend565.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using ce::Blend565;
using Form = void (Blend565::*)(uint16_t*, const uint16_t*, int) const;

// The documented blend of one 565 pixel, channel by channel: widened to
// eight bits by repeating the top bits, round(s*a/255) + round(d*(255-a)/255),
// narrowed by dropping the low bits.
uint16_t Reference(uint16_t src, uint16_t dst, int alpha)
{
    struct Channel {
        int shift, bits;
    };
    const Channel channels[3] = {{11, 5}, {5, 6}, {0, 5}};
    uint16_t result = 0;
    for (const Channel& c : channels) {
        auto widen = [&](uint16_t pixel) {
            int v = (pixel >> c.shift) & ((1 << c.bits) - 1);
            return (v << (8 - c.bits)) | (v >> (2 * c.bits - 8));
        };
        int v = (widen(src) * alpha + 127) / 255 + (widen(dst) * (255 - alpha) + 127) / 255;
        result = static_cast<uint16_t>(result | ((v >> (8 - c.bits)) << c.shift));
    }
    return result;
}

// Every pixel value on one side of the blend against each of a few values on
// the other, for a few alphas. The wide form looks the two sides up apart,
// so each side is run through whole.
enum class Side { Source, Destination };

void ExpectEveryPixelBlends(Form form, const char* name, Side every)
{
    const int alphas[] = {1, 2, 100, 127, 128, 200, 254, 255};
    const uint16_t others[] = {0x0000, 0xFFFF, 0x1234, 0xF81F, 0x07E0, 0xA5A5};
    std::vector<uint16_t> all(65536);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint16_t>(i);
    for (int alpha : alphas) {
        const Blend565 blend(static_cast<uint8_t>(alpha));
        for (uint16_t other : others) {
            std::vector<uint16_t> fixed(all.size(), other);
            const std::vector<uint16_t>& in = every == Side::Source ? all : fixed;
            std::vector<uint16_t> out = every == Side::Source ? fixed : all;
            (blend.*form)(out.data(), in.data(), static_cast<int>(in.size()));
            int wrong = 0;
            for (size_t i = 0; i < all.size() && wrong < 3; ++i) {
                const uint16_t src = every == Side::Source ? all[i] : other;
                const uint16_t dst = every == Side::Source ? other : all[i];
                const uint16_t want = Reference(src, dst, alpha);
                if (out[i] != want)
                    ADD_FAILURE() << name << ": alpha " << alpha << ", source 0x" << std::hex << src << " over 0x"
                                  << dst << " gave 0x" << out[i] << ", want 0x" << want << " (" << ++wrong << ")";
            }
        }
    }
}

// Rows of lengths that end inside a step of the wide form leave the pixels
// after them alone.
void ExpectRowsStopAtTheirEnd(Form form, const char* name)
{
    const int counts[] = {1, 7, 31, 32, 33, 63, 64, 65, 100, 127, 130};
    const Blend565 blend(77);
    for (int count : counts) {
        std::vector<uint16_t> in(static_cast<size_t>(count) + 40), out(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            in[i] = static_cast<uint16_t>(i * 40503u + 17);
            out[i] = static_cast<uint16_t>(i * 9973u + 5);
        }
        std::vector<uint16_t> before = out;
        (blend.*form)(out.data(), in.data(), count);
        for (size_t i = 0; i < out.size(); ++i) {
            uint16_t want = static_cast<int>(i) < count ? Reference(in[i], before[i], 77) : before[i];
            ASSERT_EQ(out[i], want) << name << ": row of " << count << ", pixel " << i;
        }
    }
}

TEST(Blend565Test, ArithmeticFormFollowsTheFormula)
{
    ExpectEveryPixelBlends(&Blend565::ArithmeticRow, "arithmetic", Side::Source);
    ExpectEveryPixelBlends(&Blend565::ArithmeticRow, "arithmetic", Side::Destination);
    ExpectRowsStopAtTheirEnd(&Blend565::ArithmeticRow, "arithmetic");
}

TEST(Blend565Test, TableFormFollowsTheFormula)
{
    if (!Blend565::TableAvailable())
        GTEST_SKIP() << "the processor lacks the byte permutes of the table form";
    ExpectEveryPixelBlends(&Blend565::TableRow, "table", Side::Source);
    ExpectEveryPixelBlends(&Blend565::TableRow, "table", Side::Destination);
    ExpectRowsStopAtTheirEnd(&Blend565::TableRow, "table");
}

// A premultiplied pixel over a 565 one, channel by channel: the
// destination widened to eight bits by repeating its top bits, times
// (255 - alpha) / 255 rounded, plus the source's channel, held at 255 and
// narrowed by dropping the low bits. A pixel of all zero bits draws nothing.
uint16_t OverReference(uint32_t src, uint16_t dst)
{
    if (src == 0)
        return dst;
    const int alpha = static_cast<int>(src >> 24);
    struct Channel {
        int shift, bits, srcShift;
    };
    const Channel channels[3] = {{11, 5, 16}, {5, 6, 8}, {0, 5, 0}};
    uint16_t result = 0;
    for (const Channel& c : channels) {
        const int d = (dst >> c.shift) & ((1 << c.bits) - 1);
        const int wide = (d << (8 - c.bits)) | (d >> (2 * c.bits - 8));
        const int s = static_cast<int>((src >> c.srcShift) & 0xFF);
        const int v = std::min(255, s + (wide * (255 - alpha) + 127) / 255);
        result = static_cast<uint16_t>(result | ((v >> (8 - c.bits)) << c.shift));
    }
    return result;
}

// Every destination pixel under sources of every alpha, with colour channels
// at, below and (for the additive sources of alpha 0) above their alpha;
// the pixel past the row is left alone.
using OverForm = void (*)(uint16_t*, const uint32_t*, int);

void ExpectPremultipliedPixelsGoOver(OverForm form)
{
    std::vector<uint16_t> destinations(65536);
    for (size_t i = 0; i < destinations.size(); ++i)
        destinations[i] = static_cast<uint16_t>(i);
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        const uint32_t sources[] = {alpha << 24,
                                    (alpha << 24) | (alpha << 16) | (alpha << 8) | alpha,
                                    (alpha << 24) | ((alpha / 3) << 16) | ((alpha / 2) << 8) | (alpha * 7 / 8),
                                    (alpha << 24) | 0x00FF8040u};
        for (uint32_t source : sources) {
            std::vector<uint32_t> in(destinations.size(), source);
            std::vector<uint16_t> out = destinations;
            out.push_back(0x5A5A);
            form(out.data(), in.data(), static_cast<int>(in.size()));
            int wrong = 0;
            for (size_t i = 0; i < destinations.size() && wrong < 3; ++i) {
                const uint16_t want = OverReference(source, destinations[i]);
                if (out[i] != want)
                    ADD_FAILURE() << "source 0x" << std::hex << source << " over 0x" << destinations[i] << " gave 0x"
                                  << out[i] << ", want 0x" << want << " (" << ++wrong << ")";
            }
            ASSERT_EQ(out.back(), 0x5A5A) << "the row ran past its end";
        }
    }
}

TEST(Blend565Test, PremultipliedPixelsGoOverTheDestination)
{
    ExpectPremultipliedPixelsGoOver(ce::OverPremultipliedRowNarrow);
}

TEST(Blend565Test, PremultipliedPixelsGoOverTheDestinationInTheWideForm)
{
    if (!ce::OverPremultipliedWideAvailable())
        GTEST_SKIP() << "the processor lacks AVX2";
    ExpectPremultipliedPixelsGoOver(ce::OverPremultipliedRowWide);
}

}  // namespace
