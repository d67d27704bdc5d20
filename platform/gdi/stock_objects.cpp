#include "gdi/stock_objects.h"

#include "gdi/bitmap.h"
#include "gdi/brush.h"
#include "gdi/font.h"
#include "gdi/gdi_object_table.h"
#include "gdi/pen.h"

#include <array>

namespace ce {

namespace {

constexpr int kStockCount = SYSTEM_FONT + 1;

HGDIOBJ Register(std::shared_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    object->MarkStock();
    return GdiObjectTable::Instance().Insert(std::move(object));
}

std::array<HGDIOBJ, kStockCount> MakeStock()
{
    std::array<HGDIOBJ, kStockCount> stock{};
    stock[WHITE_BRUSH] = Register(std::make_shared<Brush>(RGB(255, 255, 255), false));
    stock[LTGRAY_BRUSH] = Register(std::make_shared<Brush>(RGB(192, 192, 192), false));
    stock[GRAY_BRUSH] = Register(std::make_shared<Brush>(RGB(128, 128, 128), false));
    stock[DKGRAY_BRUSH] = Register(std::make_shared<Brush>(RGB(64, 64, 64), false));
    stock[BLACK_BRUSH] = Register(std::make_shared<Brush>(RGB(0, 0, 0), false));
    stock[NULL_BRUSH] = Register(std::make_shared<Brush>(RGB(0, 0, 0), true));
    stock[WHITE_PEN] = Register(std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255)));
    stock[BLACK_PEN] = Register(std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0)));
    stock[NULL_PEN] = Register(std::make_shared<Pen>(PS_NULL, 1, RGB(0, 0, 0)));
    LOGFONTW system{};
    system.lfWeight = FW_NORMAL;
    stock[SYSTEM_FONT] = Register(Font::Create(system));
    return stock;
}

}  // namespace

HGDIOBJ StockObject(int index)
{
    static const std::array<HGDIOBJ, kStockCount> stock = MakeStock();
    if (index < 0 || index >= kStockCount)
        return nullptr;
    return stock[index];
}

HGDIOBJ StockBitmap()
{
    static HGDIOBJ bitmap = Register(std::make_shared<Bitmap>(1, 1, 1, false));
    return bitmap;
}

}  // namespace ce
