// A memory device context over a bitmap of the display's format, for tests
// that check pixels at exact coordinates.
#pragma once

#include <ce/gdi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ce::test {

class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, int bits = 16)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bits), nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryCanvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

    // Columns of row y whose colour is `colour`, as a string of '#' and '.'
    // from x0 to x1 (exclusive): easy to read in a failure message.
    std::string Row(int y, int x0, int x1, COLORREF colour) const
    {
        std::string row;
        for (int x = x0; x < x1; ++x)
            row.push_back(At(x, y) == colour ? '#' : '.');
        return row;
    }
    std::string Column(int x, int y0, int y1, COLORREF colour) const
    {
        std::string column;
        for (int y = y0; y < y1; ++y)
            column.push_back(At(x, y) == colour ? '#' : '.');
        return column;
    }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace ce::test
