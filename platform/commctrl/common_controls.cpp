// The library's initialisation. Each control class registers itself with
// the group it belongs to as it is added to the library.
#include <ce/commctrl.h>
#include <ce/errors.h>
#include <ce/kernel.h>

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
    return TRUE;
}
