// PropertySheetW: gathers the pages, lets the program's callback name the
// sheet, and runs the sheet modally (or hands a modeless one back).
#include "commctrl/property_sheet.h"

#include "user/modal_loop.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/resources.h>

#include <array>
#include <cstring>

using namespace ce;

namespace {

// The sheet's own dialog: an empty popup, laid out when it is initialised.
struct SheetTemplate {
    DLGTEMPLATE head{WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 0, 0, 0};
    std::array<WORD, 3> arrays{};  // no menu, the default class, no title
};

// The pages the header names, now owned by the sheet: records are copied
// into pages, handles taken over. False for a header that names none or a
// handle that is not a page.
bool GatherPages(const PROPSHEETHEADERW& header, Sheet& sheet)
{
    if (header.nPages == 0 || (header.dwFlags & PSH_PROPSHEETPAGE ? !header.ppsp : !header.phpage))
        return false;
    const auto* record = reinterpret_cast<const unsigned char*>(header.ppsp);
    for (UINT i = 0; i < header.nPages; ++i) {
        std::shared_ptr<PropertyPage> page;
        if (header.dwFlags & PSH_PROPSHEETPAGE) {
            const auto& given = *reinterpret_cast<const PROPSHEETPAGEW*>(record);
            page = std::make_shared<PropertyPage>(given);
            // Records follow one another by their own sizes, never closer
            // than this build's record.
            record += std::max<size_t>(given.dwSize, sizeof(PROPSHEETPAGEW));
        } else {
            page = RemovePropertyPage(header.phpage[i]);
        }
        if (!page)
            return false;
        sheet.pages.push_back(std::move(page));
    }
    return true;
}

int StartPage(const PROPSHEETHEADERW& header, const Sheet& sheet)
{
    if (header.dwFlags & PSH_USEPSTARTPAGE) {
        for (size_t i = 0; header.pStartPage && i < sheet.pages.size(); ++i)
            if (sheet.pages[i]->Title() == header.pStartPage)
                return static_cast<int>(i);
        return 0;
    }
    return header.nStartPage < sheet.pages.size() ? static_cast<int>(header.nStartPage) : 0;
}

// The program's callback may name the sheet before it exists.
void AskCallback(Sheet& sheet)
{
    if (!sheet.callback)
        return;
    sheet.callback(nullptr, PSCB_GETVERSION, 0);
    std::array<WCHAR, MAX_PATH> title{};
    size_t n = std::min(sheet.title.size(), title.size() - 1);
    std::copy_n(sheet.title.begin(), n, title.begin());
    sheet.callback(nullptr, PSCB_GETTITLE, reinterpret_cast<LPARAM>(title.data()));
    title.back() = u'\0';
    sheet.title = title.data();
}

void ReleaseAll(Sheet& sheet)
{
    for (const auto& page : sheet.pages)
        page->Release();
}

INT_PTR RunModal(Sheet& sheet, HWND window, HWND owner)
{
    INT_PTR pageResult = 0;
    bool pageEnded = false;
    if (!sheet.ended) {
        DisabledOwner disabled(owner);
        ShowWindow(window, SW_SHOWNORMAL);
        RunModalLoop([&](MSG& msg) { return SheetFilter(sheet, msg); },
                     [&] { return sheet.ended || (pageEnded = PageEnded(sheet, &pageResult)) || !IsWindow(window); });
        // Activation goes back to the owner before the sheet goes.
    }
    TearDownPages(sheet);
    if (IsWindow(window))
        DestroyWindow(window);
    return pageEnded ? pageResult : sheet.result;
}

}  // namespace

CE_API INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header)
{
    if (!header || header->dwSize < PROPSHEETHEADER_V1_SIZE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto sheet = std::make_unique<Sheet>();
    sheet->flags = header->dwFlags;
    sheet->instance = header->hInstance;
    sheet->title = TextOrString(header->hInstance, header->pszCaption);
    sheet->callback = (header->dwFlags & PSH_USECALLBACK) ? header->pfnCallback : nullptr;
    if (!GatherPages(*header, *sheet)) {
        ReleaseAll(*sheet);
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    sheet->startPage = StartPage(*header, *sheet);
    AskCallback(*sheet);
    static const SheetTemplate kTemplate;
    const bool modeless = (header->dwFlags & PSH_MODELESS) != 0;
    HWND owner = modeless ? header->hwndParent : ModalOwner(header->hwndParent);
    sheet->modeless = modeless;
    HWND window = CreateDialogIndirectParamW(header->hInstance, &kTemplate.head, owner, SheetProcedure,
                                             reinterpret_cast<LPARAM>(sheet.get()));
    if (!window) {
        TearDownPages(*sheet);
        return -1;
    }
    if (modeless) {
        if (sheet->ended) {  // its start page could not be made
            DestroyWindow(window);
            return -1;
        }
        ShowWindow(window, SW_SHOWNORMAL);
        sheet->ownedByWindow = true;
        sheet.release();  // the window's WM_DESTROY deletes it
        return reinterpret_cast<INT_PTR>(window);
    }
    return RunModal(*sheet, window, owner);
}
