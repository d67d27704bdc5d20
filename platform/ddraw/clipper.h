// A DirectDraw clipper: blits into the primary surface through it land in
// its window, limited to what of the window shows.
#pragma once

#include "ddraw/com_object.h"

#include <ce/ddraw.h>

namespace ce {

class Clipper final : public ComObject<IDirectDrawClipper> {
public:
    HRESULT GetHWnd(HWND* window) override;
    HRESULT SetHWnd(DWORD flags, HWND window) override;

    HWND Window() const { return window_; }

private:
    HWND window_ = nullptr;
};

}  // namespace ce
