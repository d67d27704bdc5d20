// A GDI font: the logical font a program asked for and the face that serves
// it (Bold from weight 600). The device has DejaVu Sans, DejaVu Sans
// Condensed and Liberation Sans, which also serves the platform's dialog
// faces; any other face name falls back to DejaVu Sans, said once on stderr.
#pragma once

#include "gdi/font_face.h"
#include "gdi/gdi_object.h"

#include <ce/gdi.h>

#include <memory>

namespace ce {

class Font : public GdiObject {
public:
    static constexpr GdiKind kKind = GdiKind::Font;

    // Null when no face at all can be loaded.
    static std::shared_ptr<Font> Create(const LOGFONTW& logical);

    const LOGFONTW& Logical() const { return logical_; }
    FontFace& Face() const { return *face_; }
    bool AntiAliased() const { return logical_.lfQuality != kNonAntiAliasedQuality; }

private:
    static constexpr BYTE kNonAntiAliasedQuality = 3;

    Font(const LOGFONTW& logical, std::shared_ptr<FontFace> face)
        : GdiObject(kKind), logical_(logical), face_(std::move(face))
    {
    }

    LOGFONTW logical_;
    std::shared_ptr<FontFace> face_;
};

}  // namespace ce
