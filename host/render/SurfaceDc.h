// A surface's device context, held for the length of one operation: a
// surface with a device context out is busy for blits and locks, so none is
// ever kept.
#pragma once

#include <ce/ddraw.h>

namespace vantoro {

class SurfaceDc {
public:
    // A null surface, or one whose context cannot be taken, leaves the
    // holder empty.
    explicit SurfaceDc(LPDIRECTDRAWSURFACE surface) : surface_(surface)
    {
        if (surface_ && surface_->GetDC(&dc_) != DD_OK)
            dc_ = nullptr;
    }
    ~SurfaceDc()
    {
        if (dc_)
            surface_->ReleaseDC(dc_);
    }
    SurfaceDc(const SurfaceDc&) = delete;
    SurfaceDc& operator=(const SurfaceDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    LPDIRECTDRAWSURFACE surface_;
    HDC dc_ = nullptr;
};

}  // namespace vantoro
