#include "ddraw/clipper.h"

namespace ce {

HRESULT Clipper::GetHWnd(HWND* window)
{
    if (!window)
        return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD, HWND window)
{
    window_ = window;
    return DD_OK;
}

}  // namespace ce
