// A property sheet's speed against a baseline from the same run, reported as
// the counter "ratio" (subject time / baseline time): opening a two-page
// sheet (modeless, so that the benchmark keeps its loop) up to its first
// complete paint, against creating the same two dialogs alone from the
// pages' templates as popups and painting them (target: ratio <= 1.5). The
// sheet makes its second page only when it is first shown; its tabs, its
// full-screen placement and its taskbar title are what it adds.
#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_device.h"
#include "bench_support.h"
#include "user/tests/dialog_template_writer.h"

namespace {

using bench::Nanoseconds;
using bench::Report;
using ce::test::TemplateWriter;

constexpr int kControls = 10;  // on each page
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

bench::Device& TheDevice()
{
    static bench::Device device("ce-sheet-bench", 240, 320);
    return device;
}

// Check boxes and labels in two columns, as a settings page has them.
TemplateWriter PageTemplate(DWORD style, const char16_t* title)
{
    TemplateWriter page;
    page.Header(style | DS_SETFONT, kControls, 0, 0, 160, 130, title);
    for (int i = 0; i < kControls; ++i) {
        const bool check = i % 2 == 0;
        page.Item(check ? BS_AUTOCHECKBOX | WS_TABSTOP : SS_LEFT, static_cast<short>((i % 2) * 75 + 4),
                  static_cast<short>((i / 2) * 12 + 4), 70, 10, static_cast<WORD>(100 + i),
                  check ? kButtonClass : kStaticClass, u"Option");
    }
    return page;
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// Paints everything that waits to be painted.
void PaintAll()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    CeWaitIdle();
}

HWND OpenSheet(const TemplateWriter& first, const TemplateWriter& second)
{
    PROPSHEETPAGEW pages[2] = {};
    const TemplateWriter* templates[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DLGINDIRECT;
        pages[i].pResource = templates[i]->Template();
        pages[i].pfnDlgProc = Quiet;
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_MAXIMIZE;
    header.pszCaption = u"Bench Sheet";
    header.nPages = 2;
    header.ppsp = pages;
    return reinterpret_cast<HWND>(PropertySheetW(&header));
}

void BM_TwoPageSheet(benchmark::State& state)
{
    TheDevice();
    InitCommonControls();
    const TemplateWriter pages[2] = {PageTemplate(WS_CHILD, u"First"), PageTemplate(WS_CHILD, u"Second")};
    const TemplateWriter alone[2] = {PageTemplate(WS_POPUP | WS_VISIBLE, u"First"),
                                     PageTemplate(WS_POPUP | WS_VISIBLE, u"Second")};
    double subject = 0, baseline = 0;
    for (auto _ : state) {
        HWND sheet = nullptr;
        subject += Nanoseconds([&] {
            sheet = OpenSheet(pages[0], pages[1]);
            PaintAll();
        });
        if (!sheet || sheet == reinterpret_cast<HWND>(-1)) {
            state.SkipWithError("the sheet did not open");
            break;
        }
        DestroyWindow(sheet);
        PaintAll();
        HWND dialogs[2] = {};
        baseline += Nanoseconds([&] {
            for (int i = 0; i < 2; ++i)
                dialogs[i] = CreateDialogIndirectParamW(nullptr, alone[i].Template(), nullptr, Quiet, 0);
            PaintAll();
        });
        for (HWND dialog : dialogs)
            DestroyWindow(dialog);
        PaintAll();
    }
    Report(state, subject, baseline);
}
BENCHMARK(BM_TwoPageSheet)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
