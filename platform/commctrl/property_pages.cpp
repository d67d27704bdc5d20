// Property sheet pages: the program's description, copied, behind a handle
// until a sheet takes it; the page's dialog made on first showing.
#include "commctrl/property_sheet.h"

#include "kernel/slot_table.h"
#include "user/dialog_manager.h"
#include "user/dialog_template.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/resources.h>

#include <algorithm>
#include <cstring>

namespace ce {

namespace {

// Tag 0xC in the low four bits: apart from GDI handles (0x8) and image
// lists (0x4).
using PageTable = SlotTable<PropertyPage, 4, 0xC>;

PageTable& Pages()
{
    static PageTable table;
    return table;
}

// The page's template and the bytes it may span.
const void* PageTemplate(const PROPSHEETPAGEW& page, size_t* size)
{
    if (page.dwFlags & PSP_DLGINDIRECT) {
        *size = SIZE_MAX;  // its own fields say where it ends
        return page.pResource;
    }
    HRSRC resource = FindResourceW(page.hInstance, page.pszTemplate, RT_DIALOG);
    if (!resource)
        return nullptr;
    *size = SizeofResource(page.hInstance, resource);
    return LockResource(LoadResource(page.hInstance, resource));
}

}  // namespace

// The program's record may be the 32-bit platform's size or carry data of
// its own after the record: the copy holds the whole record and that data.
PropertyPage::PropertyPage(const PROPSHEETPAGEW& given)
    : record_(std::max<size_t>(given.dwSize, sizeof(PROPSHEETPAGEW)))
{
    std::memcpy(record_.data(), &given, record_.size());
}

std::u16string PropertyPage::Title() const
{
    const PROPSHEETPAGEW& page = Info();
    if ((page.dwFlags & PSP_USETITLE) && page.pszTitle)
        return TextOrString(page.hInstance, page.pszTitle);
    size_t size = 0;
    const void* data = PageTemplate(page, &size);
    auto parsed = data ? ParseDialogTemplate(data, size) : std::nullopt;
    return parsed ? parsed->title : std::u16string();
}

bool PropertyPage::Create(HWND sheet)
{
    PROPSHEETPAGEW* page = Record();
    if ((page->dwFlags & PSP_USECALLBACK) && page->pfnCallback && !page->pfnCallback(nullptr, PSPCB_CREATE, page))
        return false;
    size_t size = 0;
    const void* data = PageTemplate(*page, &size);
    if (!data)
        return false;
    window = CreateChildDialog(page->hInstance, data, size, sheet, page->pfnDlgProc, reinterpret_cast<LPARAM>(page));
    return window != nullptr;
}

void PropertyPage::Release()
{
    PROPSHEETPAGEW* page = Record();
    if (released_)
        return;
    released_ = true;
    if ((page->dwFlags & PSP_USECALLBACK) && page->pfnCallback)
        page->pfnCallback(nullptr, PSPCB_RELEASE, page);
}

std::u16string TextOrString(HINSTANCE instance, LPCWSTR textOrId)
{
    if (!textOrId)
        return {};
    if (!IS_INTRESOURCE(textOrId))
        return textOrId;
    const WCHAR* text = nullptr;
    int length = LoadStringW(instance, static_cast<UINT>(reinterpret_cast<uintptr_t>(textOrId)),
                             reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

HPROPSHEETPAGE InsertPropertyPage(std::shared_ptr<PropertyPage> page)
{
    return static_cast<HPROPSHEETPAGE>(Pages().Insert(std::move(page)));
}

std::shared_ptr<PropertyPage> LookupPropertyPage(HPROPSHEETPAGE handle)
{
    return Pages().Lookup(handle);
}

std::shared_ptr<PropertyPage> RemovePropertyPage(HPROPSHEETPAGE handle)
{
    return Pages().Remove(handle);
}

bool PageEnded(const Sheet& sheet, INT_PTR* result)
{
    for (const auto& page : sheet.pages) {
        if (!page->window)
            continue;
        auto state = FindDialogState(page->window);
        if (state && state->ended) {
            *result = state->result;
            return true;
        }
    }
    return false;
}

void TearDownPages(Sheet& sheet)
{
    for (const auto& page : sheet.pages) {
        if (page->window && IsWindow(page->window))
            DestroyWindow(page->window);
        page->window = nullptr;
    }
    for (const auto& page : sheet.pages)
        page->Release();
}

}  // namespace ce

using namespace ce;

CE_API HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page)
{
    if (!page || page->dwSize < PROPSHEETPAGE_V1_SIZE || !page->pszTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertPropertyPage(std::make_shared<PropertyPage>(*page));
}

// For a page that no sheet took: a sheet releases its own pages.
CE_API BOOL DestroyPropertySheetPage(HPROPSHEETPAGE handle)
{
    std::shared_ptr<PropertyPage> page = RemovePropertyPage(handle);
    if (!page) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    page->Release();
    return TRUE;
}
