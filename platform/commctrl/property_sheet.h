// Property sheets: the pages a program describes, and the sheet that shows
// them as tabs along the bottom of a full-screen window, creating each page
// the first time it is shown.
#pragma once

#include <ce/prsht.h>

#include <memory>
#include <string>
#include <vector>

namespace ce {

// A page as the program described it, with the program's own data that
// follows the record; its dialog once the sheet has created it.
class PropertyPage {
public:
    explicit PropertyPage(const PROPSHEETPAGEW& given);

    // The copy that WM_INITDIALOG and the callbacks point to.
    PROPSHEETPAGEW* Record() { return reinterpret_cast<PROPSHEETPAGEW*>(record_.data()); }
    std::u16string Title() const;
    // Asks the page callback (PSPCB_CREATE), then makes the page's dialog, a
    // hidden child of the sheet; false when the callback or the template
    // refused.
    bool Create(HWND sheet);
    // PSPCB_RELEASE, once, for a page that the callback was told about.
    void Release();

    HWND window = nullptr;

private:
    const PROPSHEETPAGEW& Info() const { return *reinterpret_cast<const PROPSHEETPAGEW*>(record_.data()); }
    std::vector<unsigned char> record_;
    bool released_ = false;
};

// A title a program gives as text or as the id of a string in `instance`.
std::u16string TextOrString(HINSTANCE instance, LPCWSTR textOrId);

HPROPSHEETPAGE InsertPropertyPage(std::shared_ptr<PropertyPage> page);
std::shared_ptr<PropertyPage> LookupPropertyPage(HPROPSHEETPAGE handle);
std::shared_ptr<PropertyPage> RemovePropertyPage(HPROPSHEETPAGE handle);

// The sheet's record, kept in the sheet window's DWLP_USER.
struct Sheet {
    DWORD flags = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;
    std::u16string title;
    PFNPROPSHEETCALLBACK callback = nullptr;
    std::vector<std::shared_ptr<PropertyPage>> pages;
    int startPage = 0;

    HWND window = nullptr, tabs = nullptr;
    int current = -1;
    bool ended = false;
    INT_PTR result = 0;
    bool modeless = false;
    bool ownedByWindow = false;  // a modeless sheet's record goes with its window
};

// The sheet dialog's procedure.
INT_PTR CALLBACK SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a page asked to end the sheet by ending its own dialog, the pocket
// platform's convention for a page's IDOK; `result` is what it gave.
bool PageEnded(const Sheet& sheet, INT_PTR* result);
// Destroys the created pages in page order, then tells every page's callback.
void TearDownPages(Sheet& sheet);
// A message of the sheet's thread on its way: Escape cancels the sheet, the
// current page's keys go through IsDialogMessageW. True when handled.
bool SheetFilter(Sheet& sheet, MSG& msg);

}  // namespace ce
