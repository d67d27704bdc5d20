// System colours and their brushes.
#include "gdi/gdi_object_table.h"
#include "gdi/paint.h"

#include <array>

namespace ce {

namespace {

constexpr std::array<COLORREF, 27> kSystemColours = {
    RGB(200, 200, 200),  // scroll bar
    RGB(0, 128, 128),    // background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3D dark shadow
    RGB(192, 192, 192),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(255, 255, 255),  // static: the pocket device's dialogs and their texts stand on white
    RGB(0, 0, 0),        // static text
};

}  // namespace

std::optional<COLORREF> SystemColour(int index)
{
    index &= ~SYS_COLOR_INDEX_FLAG;
    if (index < 0 || index >= static_cast<int>(kSystemColours.size()))
        return std::nullopt;
    return kSystemColours[static_cast<size_t>(index)];
}

std::optional<COLORREF> BrushColour(const Brush& brush)
{
    if (brush.isNull)
        return std::nullopt;
    return brush.colour;
}

std::optional<COLORREF> BrushColour(HBRUSH handle)
{
    // A system colour index plus one may stand where a brush is expected.
    auto value = reinterpret_cast<uintptr_t>(handle);
    uintptr_t index = value & ~static_cast<uintptr_t>(SYS_COLOR_INDEX_FLAG);
    if (value != 0 && index <= kSystemColours.size())
        return SystemColour(static_cast<int>(index) - 1);
    auto brush = GdiGet<Brush>(handle);
    if (!brush)
        return std::nullopt;
    return BrushColour(*brush);
}

}  // namespace ce

using namespace ce;

CE_API DWORD GetSysColor(int index) { return SystemColour(index).value_or(0); }

CE_API HBRUSH GetSysColorBrush(int index)
{
    static std::array<HBRUSH, kSystemColours.size()> brushes = [] {
        std::array<HBRUSH, kSystemColours.size()> made{};
        for (size_t i = 0; i < made.size(); ++i) {
            auto brush = std::make_shared<Brush>(kSystemColours[i], false);
            brush->MarkStock();
            made[i] = static_cast<HBRUSH>(GdiObjectTable::Instance().Insert(std::move(brush)));
        }
        return made;
    }();
    index &= ~SYS_COLOR_INDEX_FLAG;
    if (index < 0 || index >= static_cast<int>(brushes.size()))
        return nullptr;
    return brushes[static_cast<size_t>(index)];
}
