// The library's initialisation: each call registers, in the calling
// process, the classes of the groups it names that are not there yet, as
// the platform's library does; the dialog manager then finds them by name.
#include "commctrl/common_classes.h"
#include "user/control_state.h"

#include <ce/commctrl.h>
#include <ce/errors.h>
#include <ce/kernel.h>

namespace {

struct CommonClass {
    DWORD group;  // ICC_
    LPCWSTR name;
    WNDPROC procedure;
    int windowExtra;
};

// Each control keeps its state object in the window's extra bytes.
const CommonClass kCommonClasses[] = {
    {ICC_TAB_CLASSES, WC_TABCONTROLW, ce::TabControlProcedure, ce::kControlExtraBytes},
    {ICC_LISTVIEW_CLASSES, WC_LISTVIEWW, ce::ListViewProcedure, ce::kControlExtraBytes},
};

// A class the process has already is kept: RegisterClassW refuses the
// second registration of a name.
void Register(const CommonClass& common)
{
    WNDCLASSW added{};
    added.style = CS_DBLCLKS;
    added.lpfnWndProc = common.procedure;
    added.cbWndExtra = common.windowExtra;
    added.lpszClassName = common.name;
    RegisterClassW(&added);
}

}  // namespace

CE_API void InitCommonControls(void)
{
    INITCOMMONCONTROLSEX all{sizeof all, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&all);
}

CE_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof *init) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (const CommonClass& common : kCommonClasses)
        if (init->dwICC & common.group)
            Register(common);
    return TRUE;
}
