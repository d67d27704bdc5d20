// The content panel's drawing: the DirectDraw objects, the panel background,
// the composition of each frame off screen and its presentation in one blit,
// and the drawing of a page's nodes.
#pragma once

#include "HostSettings.h"
#include "LayoutMetrics.h"

#include <VantoroPlugin.h>

#include <ce/ddraw.h>
#include <ce/types.h>

namespace vantoro {

// What one frame of a page is drawn from.
struct PageFrameInput {
    CVantoroPlugin* plugin = nullptr;          // passed to the drawing function
    LPDIRECTDRAWSURFACE strip = nullptr;       // the page's items drawn once; null: each node is drawn
    PFN_DrawNode draw = nullptr;               // null: the host's own drawing
    HDC bitmapDc = nullptr;                    // holds a node's picture while it is blended
    INT scroll = 0;                            // pixels the row lies right of its rest
    POINT pen{};                               // the pen, in panel pixels, for the hit test
    CVantoroNode* referenceNode = nullptr;     // stands in the first cell position at scroll 0
    INT selectedIndex = 0;                     // Index of the node drawn selected
};

// What one frame of a page found.
struct PageFrameOutput {
    // The node nearest the first cell position; null when none came within
    // reach, and then the previous answer stands.
    CVantoroNode* nearest = nullptr;
    CVantoroNode* hit = nullptr;  // the node whose tap zone holds the pen
    bool spare = false;           // always false
    INT anchorOffset = 0;         // pixels, as the nearest test left it
};

class PanelRenderer {
public:
    // The renderer reads the host's layout and settings as they stand at
    // each call.
    PanelRenderer(const LayoutMetrics& metrics, const HostSettings& settings)
        : metrics_(metrics), settings_(settings)
    {
    }
    ~PanelRenderer() = default;
    PanelRenderer(const PanelRenderer&) = delete;
    PanelRenderer& operator=(const PanelRenderer&) = delete;

    // The drawing objects of window: DirectDraw, the primary surface with a
    // clipper on the window, and the square panel surfaces. Whatever cannot
    // be made stays null, and the panel then draws nothing.
    void Create(HWND window);
    void Release();
    // Makes the panel surfaces fit the layout just computed, anew when they
    // were lost or are of another size; true when they were made anew and
    // hold nothing.
    bool FitSurfacesToLayout();

    INT BuildPanelBackground(COLORREF colour, INT srcX, INT srcY, INT width, INT height, bool keepSnapshot);
    void ComposeFrame(INT offset);
    // Presents the back buffer into window. True when the surfaces had been
    // lost and were restored instead: what they held must be drawn again.
    bool PresentFrame(HWND window);
    // Rebuilds the background after a loss, from a fresh snapshot.
    void RebuildBackground();

    // The strip of a page's first nodes, keyed for a transparent blit; null
    // when it cannot be made. The previous strip (may be null) is taken
    // over: drawn again when it has the new strip's size and has kept its
    // memory, else released.
    LPDIRECTDRAWSURFACE BuildItemStrip(CVantoroPlugin* plugin, PFN_DrawNode draw, HDC bitmapDc,
                                       CVantoroNode* first, INT count, LPDIRECTDRAWSURFACE previous);
    void RenderItemStrip(CVantoroPlugin* plugin, PFN_DrawNode drawFunction, HDC dc, HDC bitmapDc,
                         CVantoroNode* firstNode);
    void DrawMessage(const WCHAR* text);
    // One frame of a page and its hit tests into the back buffer. Without a
    // reference node the frame is only composed, output is left as it was
    // and the answer is false.
    bool DrawPage(const PageFrameInput& input, PageFrameOutput& output);
    // The panel background's pixels of area (x, y, width, height) into dc.
    void CopyBackground(HDC dc, const INT area[4]);

    LPDIRECTDRAW DirectDraw() const { return directDraw_; }
    LPDIRECTDRAWSURFACE PrimarySurface() const { return primarySurface_; }
    LPDIRECTDRAWSURFACE BackBuffer() const { return backBuffer_; }
    LPDIRECTDRAWSURFACE PanelSurface() const { return panelSurface_; }
    LPDIRECTDRAWSURFACE ScreenSnapshot() const { return screenSnapshot_; }
    LPDIRECTDRAWCLIPPER Clipper() const { return clipper_; }

private:
    void CreatePanelSurfaces(INT side);
    bool RestoreAfterLoss();

    const LayoutMetrics& metrics_;
    const HostSettings& settings_;
    HWND window_ = nullptr;
    LPDIRECTDRAW directDraw_ = nullptr;
    LPDIRECTDRAWSURFACE primarySurface_ = nullptr;
    LPDIRECTDRAWSURFACE backBuffer_ = nullptr;
    LPDIRECTDRAWSURFACE panelSurface_ = nullptr;
    LPDIRECTDRAWSURFACE screenSnapshot_ = nullptr;
    LPDIRECTDRAWCLIPPER clipper_ = nullptr;
};

}  // namespace vantoro
