// Dialog units: a template's sizes follow its font, measured on the device.
// The platform's dialog faces map to a device face with their metrics (see
// the font table of GDI), so a template keeps the size it was designed for.
#include "user/device_connection.h"
#include "user/dialog_manager.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>

namespace ce {

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kDpiAt240 = 96;
// The system font of dialogs, for templates without DS_SETFONT.
constexpr WORD kSystemPoints = 8;
constexpr char16_t kSystemFace[] = u"MS Sans Serif";

constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

HFONT SystemDialogFont()
{
    DialogTemplateFont font;
    font.pointSize = kSystemPoints;
    font.face = kSystemFace;
    return CreateDialogFont(font);
}

}  // namespace

int ScreenDpi()
{
    DeviceConnection& device = DeviceConnection::Get();
    return cedev::ScaledForScreen(kDpiAt240, device.ScreenWidth(), device.ScreenHeight());
}

HFONT CreateDialogFont(const DialogTemplateFont& font)
{
    LOGFONTW logical{};
    logical.lfHeight = -MulDiv(font.pointSize, ScreenDpi(), kPointsPerInch);
    logical.lfWeight = font.weight ? font.weight : FW_NORMAL;
    logical.lfItalic = font.italic ? 1 : 0;
    logical.lfCharSet = font.charset;
    const size_t n = std::min<size_t>(font.face.size(), LF_FACESIZE - 1);
    std::copy_n(font.face.begin(), n, logical.lfFaceName);
    return CreateFontIndirectW(&logical);
}

// The average is rounded as the platform rounds it: half the width of 52
// letters over 26, plus one, halved.
SIZE BaseUnitsOf(HFONT font)
{
    HFONT system = font ? nullptr : SystemDialogFont();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : system);
    SIZE extent{};
    GetTextExtentPoint32W(dc, kAlphabet, static_cast<int>(std::size(kAlphabet)) - 1, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    if (system)
        DeleteObject(system);
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

RECT DialogUnitsToPixels(const RECT& units, SIZE base)
{
    return RECT{MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8), MulDiv(units.right, base.cx, 4),
                MulDiv(units.bottom, base.cy, 8)};
}

}  // namespace ce

using namespace ce;

CE_API BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    auto state = FindDialogState(dialog);
    if (!state || !rect) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = DialogUnitsToPixels(*rect, state->baseUnits);
    return TRUE;
}

// The base units of the system font of dialogs on this screen.
CE_API LONG GetDialogBaseUnits(void)
{
    const SIZE base = BaseUnitsOf(nullptr);
    return MAKELONG(base.cx, base.cy);
}
