// make_samples: writes the sample pictures that every new device gets in its
// pictures folder. Each picture is a small landscape or pattern composed of
// gradients, discs and polygons, in the device's 16-bit colours.
//   make_samples OUTPUT-FOLDER
#include "cli/png_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels are meant to run 0..1; Pack clamps anything outside.
struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    // Linear blend: t = 0 gives a, t = 1 gives b, t = 0.5 the midpoint.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint16_t Pack(Rgb c)
{
    // Clamps, scales to the channel's width and rounds: at 5 bits max is 31, so v = 0.5 gives
    // lround(15.5) = 16.
    auto channel = [](double v, int bits) {
        const int max = (1 << bits) - 1;
        return static_cast<uint16_t>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * max));
    };
    // RGB 565 packing, red in the top 5 bits, green in the middle 6, blue in the low 5; white
    // gives 31 << 11 | 63 << 5 | 31 = 0xFFFF.
    return static_cast<uint16_t>(channel(c.r, 5) << 11 | channel(c.g, 6) << 5 | channel(c.b, 5));
}

// A picture is a colour for every point (x, y) in 0..1.
using Painter = std::function<Rgb(double x, double y)>;

// The x distance is scaled by aspect before the disc test; on the 160 x 120 sunset an aspect of
// 4/3 makes the disc round in pixels.
bool Inside(double x, double y, double cx, double cy, double radius, double aspect)
{
    const double dx = (x - cx) * aspect, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

Rgb Sunset(double x, double y)
{
    const double horizon = 0.62;
    // y grows downwards from the top row, so this is the sky above the horizon, shading from
    // purple at the top to orange at it.
    if (y < horizon) {
        if (Inside(x, y, 0.5, 0.5, 0.13, 4.0 / 3.0))
            return {1.0, 0.85, 0.35};
        return Mix({0.25, 0.15, 0.45}, {1.0, 0.55, 0.25}, y / horizon);
    }
    // A reflection column half as wide as 0.12 at the horizon, narrowing with depth, cut into
    // stripes where sin(y * 120) is above 0.2.
    const double shimmer = std::fabs(x - 0.5) < 0.12 * (1.0 - (y - horizon)) && std::sin(y * 120.0) > 0.2;
    return shimmer ? Rgb{1.0, 0.7, 0.3} : Mix({0.2, 0.25, 0.5}, {0.05, 0.08, 0.25}, (y - horizon) / (1 - horizon));
}

Rgb Mountains(double x, double y)
{
    // Each mountain is a V below its peak: a point is rock where y lies at or below either line.
    const double left = 0.3 + std::fabs(x - 0.32) * 1.6;   // peak at (0.32, 0.3)
    const double right = 0.42 + std::fabs(x - 0.72) * 1.3;  // peak at (0.72, 0.42)
    if (y > 0.8)
        return Mix({0.3, 0.6, 0.25}, {0.15, 0.4, 0.15}, (y - 0.8) / 0.2);
    if (y >= left || y >= right) {
        // Darkens the left flank of each peak, x < 0.32 for the first and 0.55..0.72 for the
        // second.
        const double shade = x < 0.32 || (x > 0.55 && x < 0.72) ? 0.75 : 1.0;
        // Snow covers the left mountain above y 0.42 and the right one above y 0.5.
        const bool snow = y < (y >= left ? 0.42 : 0.5);
        return snow ? Rgb{0.95 * shade, 0.95 * shade, shade} : Rgb{0.45 * shade, 0.42 * shade, 0.5 * shade};
    }
    return Mix({0.35, 0.6, 0.95}, {0.8, 0.9, 1.0}, y / 0.8);
}

Rgb Meadow(double x, double y)
{
    const double hill = 0.6 + 0.08 * std::sin(x * 6.0 + 1.0);
    // A trunk box from 0.15 above the hill line to just below it.
    if (x > 0.68 && x < 0.74 && y > hill - 0.15 && y < hill + 0.02)
        return {0.4, 0.25, 0.1};  // trunk
    if (Inside(x, y, 0.71, hill - 0.22, 0.11, 0.75))
        return {0.1, 0.45, 0.15};  // crown
    if (y > hill)
        return Mix({0.45, 0.8, 0.3}, {0.25, 0.55, 0.15}, (y - hill) / (1 - hill));
    if (Inside(x, y, 0.2, 0.2, 0.08, 0.75))
        return {1.0, 0.95, 0.5};
    return Mix({0.45, 0.7, 1.0}, {0.85, 0.95, 1.0}, y);
}

Rgb Night(double x, double y)
{
    // A crescent: inside the moon's disc but outside a second disc offset up and to the right.
    if (Inside(x, y, 0.72, 0.28, 0.12, 0.75) && !Inside(x, y, 0.77, 0.24, 0.11, 0.75))
        return {0.95, 0.95, 0.8};
    // The product of two fast sines passes 0.985 only at scattered points, which become stars
    // above y 0.7.
    const double twinkle = std::sin(x * 211.0) * std::sin(y * 173.0);
    if (twinkle > 0.985 && y < 0.7)
        return {1, 1, 1};
    // A wavy dark ground line along the bottom quarter.
    if (y > 0.75 - 0.05 * std::sin(x * 9.0))
        return {0.05, 0.08, 0.1};
    return Mix({0.02, 0.03, 0.15}, {0.1, 0.15, 0.4}, y);
}

Rgb Tiles(double x, double y)
{
    // A 6 x 8 grid: cx, cy pick the cell, fx, fy the position inside it in 0..1.
    const int cx = static_cast<int>(x * 6), cy = static_cast<int>(y * 8);
    const double fx = x * 6 - cx, fy = y * 8 - cy;
    const Rgb palette[] = {{0.9, 0.3, 0.3}, {0.95, 0.75, 0.2}, {0.25, 0.6, 0.85}, {0.35, 0.75, 0.45}};
    // Cell (1, 0) takes colour 1, cell (0, 1) colour 2, so neighbours in a row and in a column
    // differ.
    const Rgb base = palette[(cx + 2 * cy) % 4];
    // White grout along the top and left 8% of every cell.
    if (fx < 0.08 || fy < 0.08)
        return {1, 1, 1};
    // The lower-right triangle of each cell is darkened 30% towards black.
    return fx + fy < 1.0 ? base : Mix(base, {0, 0, 0}, 0.3);
}

struct Sample {
    const char* file;
    int width;
    int height;
    Rgb (*paint)(double, double);
};

// Landscape and portrait shapes, so the page shows pictures fitted both ways.
constexpr Sample kSamples[] = {
    {"Sunset.png", 160, 120, Sunset},
    {"Mountains.png", 200, 120, Mountains},
    {"Meadow.png", 160, 120, Meadow},
    {"Night.png", 120, 160, Night},
    {"Tiles.png", 96, 128, Tiles},
};

bool Write(const Sample& sample, const std::string& folder)
{
    std::vector<uint16_t> pixels(static_cast<size_t>(sample.width) * sample.height);
    // Samples each pixel at its centre: pixel 0 of 160 is painted at x = 0.5 / 160.
    for (int y = 0; y < sample.height; ++y)
        for (int x = 0; x < sample.width; ++x)
            pixels[static_cast<size_t>(y) * sample.width + x] =
                Pack(sample.paint((x + 0.5) / sample.width, (y + 0.5) / sample.height));
    const std::string path = folder + "/" + sample.file;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::string error;
    const bool written = cedev::WritePng565(
        pixels.data(), sample.width, sample.height, sample.width,
        [out](const void* data, size_t size) { return std::fwrite(data, 1, size, out) == size; }, error);
    // The file is closed even after a failed write; a failed close also fails the sample, without
    // a message.
    const bool closed = std::fclose(out) == 0;
    if (!written)
        std::fprintf(stderr, "make_samples: %s: %s\n", path.c_str(), error.c_str());
    return written && closed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples OUTPUT-FOLDER\n");
        // Exit codes: 2 for usage, 1 at the first sample that fails, 0 when all are written.
        return 2;
    }
    for (const Sample& sample : kSamples) {
        if (!Write(sample, argv[1]))
            return 1;
    }
    return 0;
}
