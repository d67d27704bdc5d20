// List view speed against baselines from the same run, reported as the
// counter "ratio" (subject time / baseline time):
// - inserting 1,000 rows with images, against 1,000 SendMessageW calls to
//   the same view of a message that does nothing (target: ratio <= 3);
// - scrolling a full-screen report of those rows by one page and painting
//   it, against a memory copy of the view's pixels (target: ratio <= 20).
#include <ce/ce.h>
#include <ce/cedev.h>
#include <ce/commctrl.h>

#include <benchmark/benchmark.h>

#include "bench_device.h"
#include "bench_support.h"

#include <cstring>
#include <vector>

namespace {

using bench::Nanoseconds;
using bench::Report;

constexpr int kRows = 1000;
constexpr int kWidth = 480;
constexpr int kHeight = 640;

bench::Device& TheDevice()
{
    static bench::Device device("ce-listview-bench", kWidth, kHeight);
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)initialised;
    return device;
}

// Four 16 x 16 images, each a colour of its own.
HIMAGELIST SmallImages()
{
    static HIMAGELIST list = [] {
        HIMAGELIST made = ImageList_Create(16, 16, ILC_COLOR16 | ILC_MASK, 4, 4);
        HDC dc = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        HBITMAP strip = CreateCompatibleBitmap(screen, 64, 16);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, strip);
        for (int i = 0; i < 4; ++i) {
            HBRUSH brush = CreateSolidBrush(RGB(60 * i, 200 - 40 * i, 120));
            const RECT cell{16 * i, 0, 16 * i + 16, 16};
            FillRect(dc, &cell, brush);
            DeleteObject(brush);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_AddMasked(made, strip, RGB(255, 0, 255));
        DeleteObject(strip);
        return made;
    }();
    return list;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeFrame()
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Plain;
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = u"benchListFrame";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    return CreateWindowExW(0, u"benchListFrame", u"Bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                           nullptr, nullptr, nullptr);
}

// A full-screen report with two columns and the shared small images.
HWND MakeView(HWND frame)
{
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHAREIMAGELISTS, 0, 0,
                                kWidth, kHeight, frame, nullptr, nullptr, nullptr);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(SmallImages()));
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 300;
    column.pszText = const_cast<LPWSTR>(u"Name");
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 160;
    column.pszText = const_cast<LPWSTR>(u"Size");
    SendMessageW(view, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    return view;
}

void InsertRows(HWND view)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.pszText = const_cast<LPWSTR>(u"Document with a name");
    for (int i = 0; i < kRows; ++i) {
        item.iItem = i;
        item.iImage = i % 4;
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

void PaintAll()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

void BM_InsertRowsWithImages(benchmark::State& state)
{
    TheDevice();
    HWND frame = MakeFrame();
    double subject = 0;
    double baseline = 0;
    for (auto _ : state) {
        HWND view = MakeView(frame);
        PaintAll();
        subject += Nanoseconds([&] { InsertRows(view); });
        baseline += Nanoseconds([&] {
            for (int i = 0; i < kRows; ++i)
                SendMessageW(view, WM_NULL, 0, 0);
        });
        DestroyWindow(view);
        PaintAll();
    }
    DestroyWindow(frame);
    PaintAll();
    Report(state, subject, baseline);
}
BENCHMARK(BM_InsertRowsWithImages)->UseRealTime();

// One page down (back to the top at the end) and the paint it asks for.
void BM_ScrollPageAndPaint(benchmark::State& state)
{
    TheDevice();
    HWND frame = MakeFrame();
    HWND view = MakeView(frame);
    InsertRows(view);
    PaintAll();
    CeWaitIdle();
    RECT client;
    GetClientRect(view, &client);
    const size_t bytes = static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom) * sizeof(WORD);
    std::vector<WORD> from(bytes / sizeof(WORD), 0x1234), to(bytes / sizeof(WORD));
    const LRESULT last = kRows - SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0);
    double subject = 0;
    double baseline = 0;
    for (auto _ : state) {
        const bool atEnd = SendMessageW(view, LVM_GETTOPINDEX, 0, 0) >= last;
        subject += Nanoseconds([&] {
            SendMessageW(view, LVM_SCROLL, 0, atEnd ? -kRows * 100 : client.bottom);
            UpdateWindow(view);
        });
        baseline += Nanoseconds([&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        });
    }
    DestroyWindow(frame);
    PaintAll();
    Report(state, subject, baseline);
}
BENCHMARK(BM_ScrollPageAndPaint)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
