// Dialog speed against a baseline from the same run, reported as the
// counter "ratio" (subject time / baseline time): creating a dialog of 20
// controls from its template up to its first complete paint, against
// creating the same 20 child windows with CreateWindowExW in a popup and
// painting them (target: ratio <= 3); filling a sorted list box with 1,000
// strings, against 1,000 SendMessageW calls of WM_NULL to the same list box
// (target: ratio <= 3).
#include <ce/ce.h>
#include <ce/cedev.h>

#include <benchmark/benchmark.h>

#include "bench_device.h"
#include "bench_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::Nanoseconds;
using bench::Report;

constexpr int kControls = 20;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

bench::Device& TheDevice()
{
    static bench::Device device("ce-dialog-bench", 480, 640);
    return device;
}

// Appends to a template, keeping records on DWORD boundaries.
struct Writer {
    std::vector<uint8_t> bytes;
    void Add(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void Word(WORD w) { Add(&w, sizeof w); }
    void Dword(DWORD d) { Add(&d, sizeof d); }
    void String(const char16_t* s)
    {
        for (; *s; ++s)
            Word(*s);
        Word(0);
    }
    void Align()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
};

// Half the controls are check boxes, half labels, in two columns.
RECT ControlUnits(int i)
{
    const int x = (i % 2) * 75 + 4;
    const int y = (i / 2) * 12 + 4;
    return RECT{x, y, x + 70, y + 10};
}

std::vector<uint32_t> TwentyControlTemplate()
{
    Writer w;
    w.Dword(WS_POPUP | WS_VISIBLE | DS_SETFONT);
    w.Dword(0);
    w.Word(kControls);
    for (short v : {short(0), short(0), short(160), short(130)})
        w.Add(&v, sizeof v);
    w.Word(0);
    w.Word(0);
    w.String(u"Bench");
    w.Word(8);
    w.String(u"MS Shell Dlg");
    for (int i = 0; i < kControls; ++i) {
        w.Align();
        const bool check = i % 2 == 0;
        w.Dword(WS_CHILD | WS_VISIBLE | (check ? BS_AUTOCHECKBOX | WS_TABSTOP : SS_LEFT));
        w.Dword(0);
        const RECT r = ControlUnits(i);
        for (LONG v : {r.left, r.top, r.right - r.left, r.bottom - r.top}) {
            const short s = static_cast<short>(v);
            w.Add(&s, sizeof s);
        }
        w.Word(static_cast<WORD>(100 + i));
        w.Word(0xFFFF);
        w.Word(check ? kButtonClass : kStaticClass);
        w.String(u"Option");
        w.Word(0);
    }
    std::vector<uint32_t> aligned((w.bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), w.bytes.data(), w.bytes.size());
    return aligned;
}

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// Paints everything that waits to be painted.
void PaintAll()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    CeWaitIdle();
}

HWND SameWindowsByHand()
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Plain;
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = u"benchPlainPopup";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    // The template's font is the dialogs' system font, so these are its units.
    const LONG units = GetDialogBaseUnits();
    const SIZE base{LOWORD(units), HIWORD(units)};
    HWND popup = CreateWindowExW(0, u"benchPlainPopup", u"Bench", WS_POPUP | WS_VISIBLE, 0, 52, 480, 406, nullptr,
                                 nullptr, nullptr, nullptr);
    for (int i = 0; i < kControls; ++i) {
        const RECT r = ControlUnits(i);
        const bool check = i % 2 == 0;
        CreateWindowExW(0, check ? WC_BUTTON : WC_STATIC, u"Option",
                        WS_CHILD | WS_VISIBLE | (check ? BS_AUTOCHECKBOX : SS_LEFT), r.left * base.cx / 4,
                        r.top * base.cy / 8, (r.right - r.left) * base.cx / 4, (r.bottom - r.top) * base.cy / 8,
                        popup, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), nullptr, nullptr);
    }
    return popup;
}

void BM_DialogFromTemplate(benchmark::State& state)
{
    TheDevice();
    const auto bytes = TwentyControlTemplate();
    const auto* dialogTemplate = reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
    double baseline = 0;
    double subject = 0;
    for (auto _ : state) {
        HWND dialog = nullptr;
        subject += Nanoseconds([&] {
            dialog = CreateDialogIndirectParamW(nullptr, dialogTemplate, nullptr, Quiet, 0);
            PaintAll();
        });
        DestroyWindow(dialog);
        HWND popup = nullptr;
        baseline += Nanoseconds([&] {
            popup = SameWindowsByHand();
            PaintAll();
        });
        DestroyWindow(popup);
        PaintAll();
    }
    Report(state, subject, baseline);
}
BENCHMARK(BM_DialogFromTemplate)->UseRealTime();

constexpr int kListStrings = 1000;

// Texts in no order, so that each insertion searches: "item 0371" and the like,
// some in capitals, since the sort ignores case.
std::vector<std::u16string> ListTexts()
{
    std::vector<std::u16string> texts;
    unsigned seed = 12345;
    for (int i = 0; i < kListStrings; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::string digits = std::to_string(10000 + (seed >> 8) % 90000);
        std::u16string text = (i % 3 == 0 ? u"ITEM " : u"item ");
        text.append(digits.begin(), digits.end());
        texts.push_back(text);
    }
    return texts;
}

void BM_SortedListBoxFill(benchmark::State& state)
{
    TheDevice();
    const auto texts = ListTexts();
    HWND popup = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 52, 240, 240, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND list = CreateWindowExW(0, WC_LISTBOX, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT, 0, 0, 200, 200,
                                popup, nullptr, nullptr, nullptr);
    PaintAll();
    double subject = 0, baseline = 0;
    for (auto _ : state) {
        subject += Nanoseconds([&] {
            for (const auto& text : texts)
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        });
        if (SendMessageW(list, LB_GETCOUNT, 0, 0) != kListStrings)
            state.SkipWithError("the list box did not take every string");
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        baseline += Nanoseconds([&] {
            for (int i = 0; i < kListStrings; ++i)
                SendMessageW(list, WM_NULL, 0, 0);
        });
        PaintAll();
    }
    Report(state, subject, baseline);
    DestroyWindow(popup);
    PaintAll();
}
BENCHMARK(BM_SortedListBoxFill)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
