// The control-panel modules of the Settings program's tests, one source
// built once for each behaviour (TEST_APPLET_KIND):
//   logging     two applets, "Alpha" and "Beta", answering as a sound applet does
//   initrefused CPL_INIT answers 0
//   badrecord   CPL_NEWINQUIRE fills a record of a size no platform has
//   badcount    CPL_GETCOUNT answers more applets than anyone lists
//   noentry     no CPlApplet at all
// Every module logs what it hears.
#include "test_applet.h"

#include <algorithm>

#define KIND_LOGGING 1
#define KIND_INITREFUSED 2
#define KIND_BADRECORD 3
#define KIND_BADCOUNT 4
#define KIND_NOENTRY 5

using ctlpnl::test::AppletCall;
using ctlpnl::test::AppletLog;

namespace {

AppletLog g_log;

#if TEST_APPLET_KIND != KIND_NOENTRY
// A solid square of the icon size in one RGB 565 colour, without a mask.
HICON SolidIcon(WORD pixel)
{
    const int side = GetSystemMetrics(SM_CXICON);
    std::vector<WORD> bits(static_cast<size_t>(side * side), pixel);
    HBITMAP colour = CreateBitmap(side, side, 1, 16, bits.data());
    ICONINFO info{TRUE, 0, 0, nullptr, colour};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colour);
    return icon;
}

void Fill(LPARAM index, NEWCPLINFOW& record)
{
    if (TEST_APPLET_KIND == KIND_BADRECORD) {
        record.dwSize = 12345;
        return;
    }
    const bool alpha = index == 0;
    record.dwSize = alpha ? sizeof(NEWCPLINFOW) : NEWCPLINFO_32BIT_SIZE;
    record.lData = alpha ? ctlpnl::test::kAlphaData : ctlpnl::test::kBetaData;
    record.hIcon = alpha ? SolidIcon(ctlpnl::test::kAlphaIconPixel) : nullptr;
    wcscpy_s(record.szName, alpha ? u"Alpha" : u"Beta");
    wcscpy_s(record.szInfo, u"A test applet");
}
#endif

}  // namespace

CE_API AppletLog* TestAppletLog()
{
    return &g_log;
}

#if TEST_APPLET_KIND != KIND_NOENTRY
CE_API LONG APIENTRY CPlApplet(HWND, UINT message, LPARAM lParam1, LPARAM lParam2)
{
    g_log.push_back(AppletCall{message, lParam1, message == CPL_NEWINQUIRE ? 0 : lParam2});
    switch (message) {
    case CPL_INIT: return TEST_APPLET_KIND == KIND_INITREFUSED ? 0 : 1;
    case CPL_GETCOUNT: return TEST_APPLET_KIND == KIND_BADCOUNT ? 100000 : 2;
    case CPL_NEWINQUIRE:
        Fill(lParam1, *reinterpret_cast<NEWCPLINFOW*>(lParam2));
        return 0;
    default: return 0;
    }
}
#endif
