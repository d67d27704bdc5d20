// The DirectDraw object: makes surfaces and clippers.
#pragma once

#include "ddraw/com_object.h"

#include <ce/ddraw.h>

namespace ce {

class DirectDraw final : public ComObject<IDirectDraw> {
public:
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** surface, IUnknown* outer) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC desc) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;

private:
    HWND window_ = nullptr;
    DWORD level_ = 0;
};

}  // namespace ce
