// An icon: a 32-bit picture with premultiplied alpha, drawn over what lies
// beneath it.
#pragma once

#include "gdi/bitmap.h"
#include "gdi/gdi_object.h"

#include <memory>

namespace ce {

class Icon : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Icon;

    explicit Icon(std::shared_ptr<Bitmap> picture) : GdiObject(kKind), picture_(std::move(picture)) {}

    const PixelBuffer& Pixels() const { return picture_->Buffer(); }
    int Width() const { return picture_->Buffer().width; }
    int Height() const { return picture_->Buffer().height; }

private:
    std::shared_ptr<Bitmap> picture_;
};

}  // namespace ce
