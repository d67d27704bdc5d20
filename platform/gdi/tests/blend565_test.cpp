#include "gdi/blend565.h"

#include <gtest/gtest.h>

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

// Every source pixel over each of a few destinations, for a few alphas.
void ExpectEverySourceBlends(Form form, const char* name)
{
    const int alphas[] = {1, 2, 100, 127, 128, 200, 254, 255};
    const uint16_t destinations[] = {0x0000, 0xFFFF, 0x1234, 0xF81F, 0x07E0, 0xA5A5};
    std::vector<uint16_t> sources(65536);
    for (size_t i = 0; i < sources.size(); ++i)
        sources[i] = static_cast<uint16_t>(i);
    for (int alpha : alphas) {
        const Blend565 blend(static_cast<uint8_t>(alpha));
        for (uint16_t dst : destinations) {
            std::vector<uint16_t> out(sources.size(), dst);
            (blend.*form)(out.data(), sources.data(), static_cast<int>(sources.size()));
            int wrong = 0;
            for (size_t i = 0; i < sources.size() && wrong < 3; ++i) {
                uint16_t want = Reference(sources[i], dst, alpha);
                if (out[i] != want)
                    ADD_FAILURE() << name << ": alpha " << alpha << ", source 0x" << std::hex << i << " over 0x" << dst
                                  << " gave 0x" << out[i] << ", want 0x" << want << " (" << ++wrong << ")";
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
    ExpectEverySourceBlends(&Blend565::ArithmeticRow, "arithmetic");
    ExpectRowsStopAtTheirEnd(&Blend565::ArithmeticRow, "arithmetic");
}

TEST(Blend565Test, TableFormFollowsTheFormula)
{
    if (!Blend565::TableAvailable())
        GTEST_SKIP() << "the processor lacks the byte permutes of the table form";
    ExpectEverySourceBlends(&Blend565::TableRow, "table");
    ExpectRowsStopAtTheirEnd(&Blend565::TableRow, "table");
}

}  // namespace
