// SHCreateMenuBar: a soft-key bar made from a module's RT_SHMENUBAR resource,
// its labels from the same module's strings.
#include "shell/soft_key_bar.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/resources.h>
#include <ce/shell.h>

#include <optional>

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

// The buttons the resource declares; none when it is missing.
std::optional<std::vector<SoftKeyBar::Button>> ButtonsOf(HINSTANCE module, UINT id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_SHMENUBAR);
    const auto* bar = found ? static_cast<const CeMenuBar*>(LockResource(LoadResource(module, found))) : nullptr;
    if (!bar)
        return std::nullopt;
    std::vector<SoftKeyBar::Button> buttons;
    for (WORD i = 0; i < bar->buttonCount; ++i) {
        const CeMenuBarButton& declared = bar->buttons[i];
        SoftKeyBar::Button button;
        button.command = declared.commandId;
        button.state = declared.state;
        button.style = declared.style;
        button.text = StringOf(module, declared.stringId);
        buttons.push_back(std::move(button));
    }
    return buttons;
}

}  // namespace

}  // namespace ce

using namespace ce;

// Menus above the keys (SHCMBF_HMENU) are not part of this platform; such a
// request fails with ERROR_NOT_SUPPORTED.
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
    if (info->dwFlags & SHCMBF_EMPTYBAR)
        buttons.emplace();
    else
        buttons = ButtonsOf(info->hInstRes, info->nToolBarId);
    if (!buttons)
        return FALSE;  // FindResourceW has said why
    const COLORREF* background = (info->dwFlags & SHCMBF_COLORBK) ? &info->clrBk : nullptr;
    info->hwndMB = SoftKeyBar::Create(info->hwndParent, std::move(*buttons), (info->dwFlags & SHCMBF_HIDDEN) != 0,
                                      background);
    return info->hwndMB ? TRUE : FALSE;
}
