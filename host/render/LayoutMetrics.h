// Every size the tab strip, the content panel and the item drawing use,
// derived from the screen size and the "TabSize" setting, so that the whole
// layout scales with the screen. All values are pixels unless named otherwise.
#pragma once

#include <ce/shell.h>
#include <ce/types.h>

struct LayoutMetrics {
    INT screenWidth = 0;
    INT usableHeight = 0;      // screen height below the visible-desktop top
    INT tabStripWidth = 0;
    INT cellWidth = 0;
    INT cellHeight = 0;
    INT itemInset = 0;         // inset and corner size of the default item frame
    INT titleHeight = 0;       // height of the title and of the subtitle band
    INT titleFontHeight = 0;
    INT cellCentreOffset = 0;  // centre of the item row below the title band
    INT panelHeight = 0;
    INT panelMargin = 0;
    INT textMargin = 0;
    INT dragZoneTop = 0;
    INT tickPeriod = 0;        // milliseconds per animation step
    INT decayPercent = 0;      // scroll speed kept per step, in percent

    bool operator==(const LayoutMetrics&) const = default;
};

// The arithmetic of the layout: screen size, the top edge of the visible
// desktop (0 when the soft input panel could not be asked) and "TabSize".
LayoutMetrics DeriveLayoutMetrics(INT screenWidth, INT screenHeight, INT visibleDesktopTop, DWORD tabSize);

// Reads the screen size and the soft input panel record from the platform
// and derives the metrics from them. sipInfo keeps the record: its
// visible-desktop top is where the panel is placed. A failed query leaves the
// record zeroed, so the whole screen height counts as usable.
void ComputeLayoutMetrics(LayoutMetrics& metrics, SIPINFO& sipInfo, DWORD tabSize);
