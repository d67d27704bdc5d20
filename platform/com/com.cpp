#include <ce/errors.h>
#include <ce/ole.h>

namespace {

// Initialisations of COM on this thread not yet undone.
thread_local int t_initialised = 0;

}  // namespace

CE_API HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit)
{
    if (reserved || (coInit != COINIT_MULTITHREADED && coInit != COINIT_APARTMENTTHREADED))
        return E_INVALIDARG;
    return t_initialised++ == 0 ? S_OK : S_FALSE;
}

CE_API void CoUninitialize(void)
{
    if (t_initialised > 0)
        --t_initialised;
}
