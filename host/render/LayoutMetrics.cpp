#include "LayoutMetrics.h"

#include <ce/user.h>

namespace {

// The gap around each band of the panel: above the title band, between the
// bands and below the subtitle band.
constexpr INT kPanelGap = 5;
constexpr INT kTickPeriod = 50;
constexpr INT kDecayPercent = 75;

// The item inset is 4 pixels per 640 pixels of the longest screen side.
constexpr double kInsetPerPixel = 0.0015625;
constexpr double kInsetScale = 4.0;
// The nearest double to 2/3: the title font fills two thirds of its band.
constexpr double kTitleFontShare = 0.6666666666666666;

// "TabSize" 0 is small, 1 medium, and everything else large.
INT CellHeightDivisor(DWORD tabSize)
{
    switch (tabSize) {
    case 0:
        return 6;
    case 1:
        return 5;
    default:
        return 4;
    }
}

}  // namespace

LayoutMetrics DeriveLayoutMetrics(INT screenWidth, INT screenHeight, INT visibleDesktopTop, DWORD tabSize)
{
    LayoutMetrics m;
    m.screenWidth = screenWidth;
    m.tabStripWidth = screenWidth / 15;
    // The cell height follows the full screen height, not the usable height.
    m.cellHeight = screenHeight / CellHeightDivisor(tabSize);
    m.cellWidth = screenWidth / 4;
    const INT longestSide = screenHeight > screenWidth ? screenHeight : screenWidth;
    m.itemInset = static_cast<INT>(static_cast<double>(longestSide) * kInsetPerPixel * kInsetScale);
    m.titleHeight = longestSide / 14;
    m.titleFontHeight = static_cast<INT>(static_cast<double>(m.titleHeight) * kTitleFontShare);
    m.cellCentreOffset = m.cellHeight / 2 + kPanelGap;
    // From the top: gap, title band, gap, item row, gap, subtitle band, gap.
    m.panelHeight = m.cellHeight + 2 * m.titleHeight + 4 * kPanelGap;
    m.panelMargin = kPanelGap;
    m.textMargin = kPanelGap;
    m.dragZoneTop = kPanelGap;
    m.tickPeriod = kTickPeriod;
    m.decayPercent = kDecayPercent;
    m.usableHeight = screenHeight - visibleDesktopTop;
    return m;
}

void ComputeLayoutMetrics(LayoutMetrics& metrics, SIPINFO& sipInfo, DWORD tabSize)
{
    sipInfo = SIPINFO{};
    sipInfo.cbSize = sizeof(SIPINFO);
    if (!SHSipInfo(SPI_GETSIPINFO, 0, &sipInfo, 0)) {
        sipInfo = SIPINFO{};
        sipInfo.cbSize = sizeof(SIPINFO);
    }
    metrics = DeriveLayoutMetrics(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  sipInfo.rcVisibleDesktop.top, tabSize);
}
