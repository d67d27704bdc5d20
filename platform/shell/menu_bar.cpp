// SHCreateMenuBar: a soft-key bar made from a module's menu-bar resource (an
// RCDATA resource written with SHMENUBAR in a resource script), its labels
// from the same module's strings.
#include "resources/little_endian.h"
#include "shell/soft_key_bar.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/resources.h>
#include <ce/shell.h>

#include <optional>
#include <span>

namespace ce {

namespace {

// The platform's 32-bit record is 36 bytes; callers built for it pass 36.
constexpr DWORD kPlatformRecordSize = 36;

bool SizeAccepted(DWORD size)
{
    return size == kPlatformRecordSize || size == sizeof(SHMENUBARINFO);
}

std::u16string StringOf(HINSTANCE module, int id)
{
    const WCHAR* text = nullptr;
    const int length = id ? LoadStringW(module, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0) : 0;
    return length > 0 && text ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

// The resource's words: the id of the menu whose pop-ups the buttons open,
// the number of buttons, then seven words per button. Pop-up menus are not
// part of this platform (as with SHCMBF_HMENU), so the menu id and pop-up
// index are read past; the sixth word is left 0 by the platform's own bars.
enum ButtonWord { kImage, kCommand, kState, kStyle, kString, kUnused, kSubMenu, kButtonWords };
constexpr size_t kHeaderWords = 2;

WORD WordAt(std::span<const BYTE> data, size_t index) { return ReadWordLe(&data[2 * index]); }

SoftKeyBar::Button ButtonAt(HINSTANCE module, std::span<const BYTE> data, size_t first)
{
    SoftKeyBar::Button button;
    button.command = WordAt(data, first + kCommand);
    button.state = static_cast<BYTE>(WordAt(data, first + kState));
    button.style = static_cast<BYTE>(WordAt(data, first + kStyle));
    button.text = StringOf(module, WordAt(data, first + kString));
    return button;
}

// The buttons the resource declares; none when it is missing or cut short.
std::optional<std::vector<SoftKeyBar::Button>> ButtonsOf(HINSTANCE module, UINT id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (!found)
        return std::nullopt;
    std::span<const BYTE> data(static_cast<const BYTE*>(LockResource(LoadResource(module, found))),
                               SizeofResource(module, found));
    const size_t words = data.size() / 2;
    const size_t count = words >= kHeaderWords ? WordAt(data, 1) : 0;
    if (words < kHeaderWords || (words - kHeaderWords) / kButtonWords < count) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    std::vector<SoftKeyBar::Button> buttons;
    for (size_t i = 0; i < count; ++i)
        buttons.push_back(ButtonAt(module, data, kHeaderWords + i * kButtonWords));
    return buttons;
}

}  // namespace

}  // namespace ce

using namespace ce;

// Menus above the keys (SHCMBF_HMENU) are not part of this platform; such a
// request fails with ERROR_NOT_SUPPORTED. A tool-bar id of 0 asks for an
// empty bar, as SHCMBF_EMPTYBAR does.
CE_API BOOL SHCreateMenuBar(SHMENUBARINFO* info)
{
    if (!info || !SizeAccepted(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hwndMB = nullptr;
    if (info->dwFlags & SHCMBF_HMENU) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::optional<std::vector<SoftKeyBar::Button>> buttons;
    if ((info->dwFlags & SHCMBF_EMPTYBAR) || info->nToolBarId == 0)
        buttons.emplace();
    else
        buttons = ButtonsOf(info->hInstRes, info->nToolBarId);
    if (!buttons)
        return FALSE;  // the last error says why
    const COLORREF* background = (info->dwFlags & SHCMBF_COLORBK) ? &info->clrBk : nullptr;
    info->hwndMB = SoftKeyBar::Create(info->hwndParent, std::move(*buttons), (info->dwFlags & SHCMBF_HIDDEN) != 0,
                                      background);
    return info->hwndMB ? TRUE : FALSE;
}
