// The busy indicator that the wait cursor shows: a ring of dots on a round
// plate in the middle of the screen, the leading dot in the highlight colour
// and the dots behind it paler, as one moment of a turning ring. The
// compositor draws it over everything it composes while it shows.
#pragma once

#include "protocol/protocol.h"

#include <cstdint>
#include <vector>

namespace cedev {

class BusyCursor {
public:
    // Sizes at 240 pixels, scaled with the screen's shorter side.
    static constexpr int kSideAt240 = 32;
    static constexpr int kDots = 8;
    // The system colours it is drawn in (RGB 565): the window colour for the
    // plate, the window frame for its rim, the highlight for the leading dot,
    // fading towards the button face for the last.
    static constexpr uint16_t kPlateColour = 0xFFFF;
    static constexpr uint16_t kRimColour = 0x0000;
    static constexpr uint16_t kLeadColour = 0x0010;
    static constexpr uint16_t kTrailColour = 0xC618;

    void Show(CursorShape shape) { shape_ = shape; }
    bool Showing() const { return shape_ == CursorShape::Wait; }
    // Where it shows on a screen of this size, shown or not.
    static Rect Area(int screenWidth, int screenHeight);
    // Draws the part of it inside `clip` into an RGB 565 screen.
    void Draw(uint16_t* screen, int screenWidth, int screenHeight, const Rect& clip);
    // The colour of dot `index`, 0 being the leading dot.
    static uint16_t DotColour(int index);
    // The centre of dot `index` relative to the plate's centre, for a plate
    // `side` pixels across.
    static void DotCentre(int index, int side, int& dx, int& dy);

private:
    // The picture at one side: colours, and which pixels it covers.
    void Paint(int side);

    CursorShape shape_ = CursorShape::None;
    int side_ = 0;
    std::vector<uint16_t> colours_;
    std::vector<uint8_t> covered_;
};

}  // namespace cedev
