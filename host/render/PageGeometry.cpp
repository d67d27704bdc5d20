#include "PageGeometry.h"

namespace vantoro {

RECT TopCaptionBox(const LayoutMetrics& m)
{
    return RECT{kRowMargin, m.textMargin, PanelWidth(m) - kRowMargin, m.textMargin + m.titleHeight};
}

RECT BottomCaptionBox(const LayoutMetrics& m)
{
    const INT bottom = m.panelHeight - kRowMargin;
    return RECT{kRowMargin, bottom - m.titleHeight, PanelWidth(m) - kRowMargin, bottom};
}

INT RowTop(const LayoutMetrics& m)
{
    return m.panelMargin + m.titleHeight + m.cellCentreOffset - m.cellHeight / 2;
}

RECT CellRect(const LayoutMetrics& m, INT k, INT scroll)
{
    const INT left = kRowMargin + k * m.cellWidth + scroll;
    const INT top = RowTop(m);
    return RECT{left, top, left + m.cellWidth, top + m.cellHeight};
}

RECT TapZone(const LayoutMetrics& m, const RECT& cell)
{
    return RECT{cell.left, m.titleHeight + kRowMargin, cell.right, m.panelHeight - m.titleHeight - kRowMargin};
}

}  // namespace vantoro
