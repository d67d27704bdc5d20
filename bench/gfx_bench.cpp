// Graphics speed on a 448 x 270 area, the size of a panel: each blit is
// reported against a memcpy of the bytes it touches, measured in the same run
// (counter x_memcpy: the blit's time over the memcpy's; the target is at most
// 3). The caption is reported in microseconds per DrawTextW (target 50).

#include "gdiplus/tests/round_rect_path.h"

#include <ce/ce.h>
#include <ce/ddraw.h>
#include <ce/gdiplus.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 448;
constexpr int kHeight = 270;
constexpr size_t kBytes = static_cast<size_t>(kWidth) * kHeight * 2;  // RGB 565

using Clock = std::chrono::steady_clock;

// The mean time of memcpy of the given size, in nanoseconds, measured the
// same way as the operation it is compared with.
double MemcpyNanos(size_t bytes)
{
    std::vector<char> from(bytes, 1), to(bytes);
    constexpr int kRuns = 2000;
    auto start = Clock::now();
    for (int run = 0; run < kRuns; ++run) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRuns;
}

// Runs body for every iteration and sets the ratio to memcpy of `bytes`.
template <class Body>
void Measure(benchmark::State& state, size_t bytes, Body body)
{
    double baseline = MemcpyNanos(bytes);
    auto start = Clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        body();
        ++runs;
    }
    double each = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / std::max<int64_t>(runs, 1);
    state.counters["x_memcpy"] = each / baseline;
    state.counters["memcpy_ns"] = baseline;
}

struct Bitmap565 {
    Bitmap565()
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kWidth, kHeight, 1, 16, nullptr);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, kWidth, kHeight};
        HBRUSH brush = CreateSolidBrush(RGB(40, 90, 200));
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Bitmap565()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void BM_BitBlt(benchmark::State& state)
{
    Bitmap565 src, dst;
    Measure(state, kBytes, [&] { BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY); });
}

void BM_AlphaBlend(benchmark::State& state)
{
    Bitmap565 src, dst;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 100, 0};
    Measure(state, kBytes, [&] { AlphaBlend(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight, blend); });
}

IDirectDrawSurface* MakeSurface(IDirectDraw* dd, DWORD flags)
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | flags;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddckCKSrcBlt = DDCOLORKEY{0xF81F, 0xF81F};
    IDirectDrawSurface* surface = nullptr;
    dd->CreateSurface(&desc, &surface, nullptr);
    return surface;
}

void BM_ColourKeyedBlt(benchmark::State& state)
{
    IDirectDraw* dd = nullptr;
    DirectDrawCreate(nullptr, &dd, nullptr);
    IDirectDrawSurface* strip = MakeSurface(dd, DDSD_CKSRCBLT);
    IDirectDrawSurface* back = MakeSurface(dd, 0);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0xF81F;
    strip->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    // Every other cell opaque, as an item strip is.
    for (int x = 0; x < kWidth; x += 120) {
        RECT cell{x, 30, std::min(x + 60, kWidth), 240};
        fx.dwFillColor = 0x1234;
        strip->Blt(&cell, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    }
    Measure(state, kBytes, [&] { back->Blt(nullptr, strip, nullptr, DDBLT_KEYSRC, nullptr); });
    strip->Release();
    back->Release();
    dd->Release();
}

void BM_DrawTextCaption(benchmark::State& state)
{
    Bitmap565 target;
    LOGFONTW logical{};
    logical.lfHeight = -13;
    logical.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&logical);
    HGDIOBJ old = SelectObject(target.dc, font);
    SetBkMode(target.dc, TRANSPARENT);
    const WCHAR* caption = u"Contacts: Alexandra Montgomery-Whitfield";  // 40 characters
    RECT box{5, 5, 219, 27};
    auto start = Clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        RECT r = box;
        DrawTextW(target.dc, caption, -1, &r, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
        ++runs;
    }
    state.counters["us_each"] =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / std::max<int64_t>(runs, 1);
    SelectObject(target.dc, old);
    DeleteObject(font);
}

void BM_GdiplusRoundRectFill(benchmark::State& state)
{
    Bitmap565 target;
    ULONG_PTR token = 0;
    GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
    GdiplusStartup(&token, &input, nullptr);
    GpGraphics* graphics = nullptr;
    GdipCreateFromHDC(target.dc, &graphics);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    ce::test::AddRoundRect(path, 3, 3, kWidth - 6, kHeight - 6, 2);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0x7F000000, &brush);
    Measure(state, kBytes, [&] { GdipFillPath(graphics, brush, path); });
    GdipDeleteBrush(brush);
    GdipDeletePath(path);
    GdipDeleteGraphics(graphics);
    GdiplusShutdown(token);
}

}  // namespace

BENCHMARK(BM_BitBlt);
BENCHMARK(BM_ColourKeyedBlt);
BENCHMARK(BM_AlphaBlend);
BENCHMARK(BM_DrawTextCaption);
BENCHMARK(BM_GdiplusRoundRectFill);
BENCHMARK_MAIN();
