// The content panel's rendering on a running 240 x 320 device, in pixels: a
// host object is built in the test process (no plugin items), its content
// window placed as a page opens it, and the drawing read back from the
// surfaces and the screen.
#include "ContentPanel.h"
#include "ItemDrawing.h"
#include "PageGeometry.h"
#include "RegistryLayout.h"
#include "Shapes.h"
#include "Surfaces.h"
#include "Vantoro.h"

#include <ce/ce.h>
#include <ce/cedev.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantoro {
namespace {

// Raw 16-bit pixel values. Pixel and Fill read and write WORDs, so every comparison here assumes
// 565 surfaces, the format the PackRgb565 values below share.
constexpr WORD kWhite = 0xFFFF;
constexpr WORD kBlack = 0x0000;
// A 0x00BBGGRR colour. The tests compare its PackRgb565 form with the pixels inside the caption
// boxes.
constexpr COLORREF kCaptionFill = 0x00FFEAE5;

// Locks the whole surface and reads one 16-bit pixel. It does no bounds check, so x and y must lie
// inside the surface. When the lock fails it returns the sentinel 0xDEAD, so the expectations fail
// instead of reading unlocked memory.
WORD Pixel(LPDIRECTDRAWSURFACE surface, int x, int y)
{
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, 0, nullptr) != DD_OK)
        return 0xDEAD;
    // lPitch counts bytes and may exceed width times two, so the row is found on a byte pointer
    // before indexing it as WORDs.
    const auto* row = static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch;
    const WORD value = reinterpret_cast<const WORD*>(row)[x];
    surface->Unlock(nullptr);
    return value;
}

// Colour-fills the whole surface with a value already in the surface's format, not a COLORREF, so
// the tests can pass their 565 constants straight in.
void Fill(LPDIRECTDRAWSURFACE surface, WORD pixel)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = pixel;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

// Reads the screen through CeScreenPixels. width is the row length used to index the buffer, and
// no bounds are checked.
WORD ScreenPixel(int x, int y)
{
    int width = 0;
    const WORD* screen = CeScreenPixels(&width, nullptr);
    return screen[y * width + x];
}

// A 10 x 10 picture of the screen's format, all red.
HBITMAP RedPicture()
{
    // The screen DC only picks the bitmap's format. It is released at once, and the fill goes
    // through a separate memory DC.
    HDC screen = GetDC(nullptr);
    HBITMAP red = CreateCompatibleBitmap(screen, 10, 10);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, red);
    RECT all{0, 0, 10, 10};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Selecting the old object back before DeleteDC leaves the bitmap free for the drawing code's
    // own DC. The caller owns it and deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return red;
}

// A page's node list, linked both ways and numbered from 0.
struct NodeList {
    // The vector is sized once and never grows, so the Prev and Next pointers into it stay valid.
    // A list must not be resized after construction.
    explicit NodeList(int count) : nodes(static_cast<size_t>(count))
    {
        for (int i = 0; i < count; ++i) {
            CVantoroNode& node = nodes[static_cast<size_t>(i)];
            node.Index = i;
            // Titles and subtitles cycle through 26 letters, so node 26 gets the same first letter
            // as node 0. Only the first character is written here.
            node.Title[0] = u'A' + static_cast<char16_t>(i % 26);
            node.Subtitle[0] = u'a' + static_cast<char16_t>(i % 26);
            // The first node has no Prev and the last no Next, which gives the page code real ends
            // to stop at.
            node.Prev = i > 0 ? &nodes[static_cast<size_t>(i - 1)] : nullptr;
            node.Next = i + 1 < count ? &nodes[static_cast<size_t>(i + 1)] : nullptr;
        }
    }
    // Returns a pointer to node i with no bounds check; the tests compare these pointers with the
    // hit and nearest outputs.
    CVantoroNode* operator[](int i) { return &nodes[static_cast<size_t>(i)]; }
    std::vector<CVantoroNode> nodes;
};

class RenderTest : public ::testing::Test {
protected:
    // Each test gets a fresh host, and the test stops unless all four surfaces exist. The page
    // also gets a memory DC, which is passed on as the bitmap DC, and the default drawing
    // function.
    void SetUp() override
    {
        host_.reset(new CVantoro);
        const PanelRenderer& renderer = host_->renderer;
        ASSERT_TRUE(renderer.BackBuffer() && renderer.PanelSurface() && renderer.ScreenSnapshot() &&
                    renderer.PrimarySurface());
        host_->panel.page.pageDC = CreateCompatibleDC(nullptr);
        host_->panel.page.drawItem = DrawNodeDefault;
    }
    void TearDown() override
    {
        // A test may empty host_ itself, as the teardown test does with release, so the DC is
        // deleted only while a host remains.
        if (host_) {
            DeleteDC(host_->panel.page.pageDC);
            host_.reset();
        }
        CeWaitIdle();
    }
    // Places and shows the content window as a page open does, beside a tab
    // strip on the given side.
    void PlacePanel(DWORD alignment = 0)
    {
        host_->settings.tabAlignment = alignment;
        // A right-hand tab strip puts the panel at column 0, and any other alignment puts it past
        // the strip. The panel is centred vertically: a usable height of 294 and a panel of 117
        // give (294 - 117) / 2 = 88.
        const int x = alignment == kTabAlignmentRight ? 0 : m().tabStripWidth;
        SetWindowPos(host_->contentWindow, HWND_TOP, x, (m().usableHeight - m().panelHeight) / 2, PanelWidth(m()),
                     m().panelHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        CeWaitIdle();
    }
    // A plain panel: background and snapshot in two known colours.
    void PlainPanel(WORD panel = 0x001F, WORD snapshot = 0x07E0)
    {
        // The two surfaces get different values so the composing tests can tell, column by column,
        // which surface a pixel came from.
        Fill(host_->renderer.PanelSurface(), panel);
        Fill(host_->renderer.ScreenSnapshot(), snapshot);
    }
    void Draw(NodeList& list, int reference, int selected, int scroll = 0, POINT tap = {0, 0},
              PFN_DrawNode draw = DrawNodeDefault, LPDIRECTDRAWSURFACE strip = nullptr)
    {
        // hit_ is cleared first, so a frame that DrawPage refuses reads as no hit, while the other
        // outputs keep their earlier values.
        hit_ = nullptr;
        PageFrameInput input;
        input.strip = strip;
        input.draw = draw;
        input.bitmapDc = PageDc();
        input.scroll = scroll;
        input.pen = tap;
        input.referenceNode = list[reference];
        input.selectedIndex = selected;
        PageFrameOutput output;
        // On failure nothing of output is used, because it may not have been written.
        if (!host_->renderer.DrawPage(input, output))
            return;
        // A frame with no node within reach leaves the nearest one as it was.
        if (output.nearest)
            nearest_ = output.nearest;
        // hit_, spare_ and anchorOffset_ are copied on every successful frame. Only nearest_
        // depends on the frame having found a node.
        hit_ = output.hit;
        spare_ = output.spare;
        anchorOffset_ = output.anchorOffset;
    }
    LayoutMetrics& m() { return host_->metrics; }
    HDC PageDc() { return host_->panel.page.pageDC; }

    HostPtr host_;
    CVantoroNode* nearest_ = nullptr;
    CVantoroNode* hit_ = nullptr;
    bool spare_ = true;  // never set by a drawing: cleared
    // Set from each frame's output; the tap test compares it with the expected offset of the
    // reference cell.
    INT anchorOffset_ = 0;
};

// Each row traces FitAspect. A 100 x 50 picture in a 52 x 45 box is relatively wider, so the width
// becomes 52 and the height MulDiv(50, 52, 100) = 26. A 40 x 100 picture takes the full height of
// 45 and a width of MulDiv(40, 45, 100) = 18.
TEST(ItemDrawingTest, FitAspectKeepsTheRatioInsideTheBox)
{
    struct Row {
        INT boxW, boxH, w, h, fitW, fitH;
    } rows[] = {
        {52, 45, 100, 50, 52, 26},  // wide: full width
        {52, 45, 40, 100, 18, 45},  // tall: full height
        {52, 45, 52, 45, 52, 45},   // same shape
        {52, 45, 10, 0, 52, 0},     // no height: the width branch, MulDiv(0, 52, 10)
        {52, 45, 0, 0, 52, -1},     // nothing: MulDiv answers -1 for a zero divisor
    };
    for (const Row& row : rows) {
        INT w = row.w, h = row.h;
        // FitAspect overwrites its width and height arguments in place, so it works on copies and
        // the row keeps its inputs for the messages.
        FitAspect(row.boxW, row.boxH, w, h);
        EXPECT_EQ(w, row.fitW) << row.w << "x" << row.h;
        EXPECT_EQ(h, row.fitH) << row.w << "x" << row.h;
    }
}

// Unlike PtInRect, both the right and the bottom edge count as inside: (65, 90) is in, (66, 60)
// and (35, 91) are out. A null rectangle gives false.
TEST(ItemDrawingTest, PtInRectInclusiveIncludesEveryEdge)
{
    const RECT r{5, 27, 65, 90};
    struct Row {
        INT x, y;
        bool in;
    } rows[] = {{5, 27, true}, {65, 90, true}, {35, 60, true}, {4, 60, false}, {66, 60, false},
                {35, 26, false}, {35, 91, false}};
    for (const Row& row : rows)
        EXPECT_EQ(PtInRectInclusive(&r, row.x, row.y), row.in) << row.x << "," << row.y;
    EXPECT_FALSE(PtInRectInclusive(nullptr, 0, 0));
}

// The QVGA metrics are asserted first so that a different layout stops the test before the
// rectangle table is checked against them.
TEST_F(RenderTest, TheQvgaPageLayout)
{
    ASSERT_EQ(PanelWidth(m()), 224);
    ASSERT_EQ(m().panelHeight, 117);
    ASSERT_EQ(m().cellWidth, 60);
    ASSERT_EQ(m().itemInset, 2);
    struct Row {
        const char* what;
        RECT actual, expected;
    } rows[] = {
        {"top caption", TopCaptionBox(m()), {5, 5, 219, 27}},
        {"bottom caption", BottomCaptionBox(m()), {5, 90, 219, 112}},
        {"cell 0", CellRect(m(), 0, 0), {5, 32, 65, 85}},
        {"cell 2 scrolled -7", CellRect(m(), 2, -7), {118, 32, 178, 85}},
        {"tap zone of cell 1", TapZone(m(), CellRect(m(), 1, 0)), {65, 27, 125, 90}},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(EqualRect(&row.actual, &row.expected)) << row.what;
}

// A 60 x 53 cell at (5, 32) with an inset of 2: outer frame (7, 34, 63, 83),
// inner tile (8, 35, 62, 82), picture area 52 x 45 at (9, 36), and the
// host's 32-pixel icon centred on the tile at (19, 42).
TEST_F(RenderTest, DefaultDrawingOfACell)
{
    HBITMAP red = RedPicture();
    // faintRed is the red picture as it shows on an unselected cell, and red565 as it shows on a
    // selected one. The accent pixel at (28, 51) is the icon's, which every case draws.
    const WORD grey = 0x8410;
    const WORD faintRed = PackRgb565(RGB(100, 0, 0));
    const WORD red565 = 0xF800;
    const WORD accent = PackRgb565(RGB(0x6C, 0xC4, 0xFF));
    struct Probe {
        int x, y;
        WORD pixel;
    };
    struct Row {
        const char* what;
        BOOL selected;
        bool picture;
        std::vector<Probe> probes;
    } rows[] = {
        {"unselected",
         FALSE,
         false,
         {{6, 58, grey}, {7, 58, kWhite}, {8, 58, kWhite}, {9, 58, kBlack}, {62, 58, kWhite}, {61, 58, kWhite},
          {60, 58, kBlack}, {63, 58, grey}, {30, 34, kWhite}, {30, 35, kWhite}, {30, 36, kBlack}, {30, 82, kWhite},
          {30, 81, kWhite}, {30, 80, kBlack}, {30, 83, grey}, {19 + 9, 42 + 9, accent}}},
        {"selected",
         TRUE,
         false,
         {{7, 58, kBlack}, {8, 58, kBlack}, {9, 58, kWhite}, {60, 58, kWhite}, {19 + 9, 42 + 9, accent}}},
        {"unselected with picture",
         FALSE,
         true,
         {{9, 58, faintRed}, {60, 58, faintRed}, {61, 58, kWhite}, {8, 58, kWhite}, {30, 36, faintRed},
          {30, 35, kWhite}, {30, 80, faintRed}, {30, 81, kWhite}, {19 + 9, 42 + 9, accent}}},
        {"selected with picture", TRUE, true, {{9, 58, red565}, {30, 80, red565}, {61, 58, kBlack}}},
    };
    for (const Row& row : rows) {
        // The back buffer is greyed before each row, so the columns outside the frame (6 and 63)
        // and row 83 stay grey when the drawing keeps to the cell.
        Fill(host_->renderer.BackBuffer(), grey);
        NodeList list(1);
        list[0]->Picture = row.picture ? red : nullptr;
        RECT cell{5, 32, 65, 85};
        // The caption flag is handed to the drawing by pointer. The default drawing returns 1
        // whatever the row.
        BYTE caption = 1;
        {
            HDC dc = nullptr;
            // The GDI DC is released in its own block before Pixel locks the surface, so the reads
            // see the finished drawing.
            ASSERT_EQ(host_->renderer.BackBuffer()->GetDC(&dc), DD_OK);
            EXPECT_EQ(DrawNodeDefault(nullptr, list[0], dc, PageDc(), &cell, row.selected, &caption), 1);
            host_->renderer.BackBuffer()->ReleaseDC(dc);
        }
        for (const Probe& probe : row.probes)
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), probe.x, probe.y), probe.pixel)
                << row.what << " at " << probe.x << "," << probe.y;
    }
    DeleteObject(red);
}

// A plugin's DrawNode that declines may leave any cell behind, and the
// default drawing then draws it. Whatever its extent, the call draws what
// lies on the surface and returns: here the cell's left edge is at column
// 5 and its other edges are far away, so every row shows the frame's left
// side (column 7 outer frame, 8 inner frame) and the tile or the picture
// blended over it from column 9.
TEST_F(RenderTest, ACellOfAbsurdExtentDrawsOnlyWhatIsInView)
{
    HBITMAP red = RedPicture();
    const WORD grey = 0x8410;
    const WORD faintRed = PackRgb565(RGB(100, 0, 0));
    // kBig keeps the cell's height far beyond the surface without reaching the int limits, which
    // the next rows test separately.
    constexpr INT kBig = 100000000;
    struct Row {
        const char* what;
        RECT cell;
        bool picture;
        bool keepAspect;
    } rows[] = {
        {"a hundred million rows each way", {5, -kBig, 65, kBig}, false, false},
        {"to the ends of the int range", {5, INT_MIN, INT_MAX, INT_MAX}, false, false},
        {"to the ends, with a picture", {5, INT_MIN, INT_MAX, INT_MAX}, true, false},
        {"to the ends, with a picture kept in shape", {5, INT_MIN, INT_MAX, INT_MAX}, true, true},
        {"a hundred million rows, with a picture", {5, -kBig, 65, kBig}, true, false},
    };
    for (const Row& row : rows) {
        Fill(host_->renderer.BackBuffer(), grey);
        NodeList list(1);
        list[0]->Picture = row.picture ? red : nullptr;
        // A picture kept in shape sends the huge box through the aspect fitting as well as the
        // plain stretch.
        list[0]->KeepAspect = row.keepAspect;
        RECT cell = row.cell;
        {
            HDC dc = nullptr;
            ASSERT_EQ(host_->renderer.BackBuffer()->GetDC(&dc), DD_OK);
            // A null caption pointer is passed on purpose: the default drawing must still draw and
            // return 1 without one.
            EXPECT_EQ(DrawNodeDefault(nullptr, list[0], dc, PageDc(), &cell, FALSE, nullptr), 1) << row.what;
            host_->renderer.BackBuffer()->ReleaseDC(dc);
        }
        // Rows a quarter, half and all the way down the panel: with a height of 117 these are 29,
        // 58 and 116, all inside the drawn column span.
        for (int y : {m().panelHeight / 4, m().panelHeight / 2, m().panelHeight - 1}) {
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), 6, y), grey) << row.what << ", row " << y;
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), 7, y), kWhite) << row.what << ", row " << y;
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), 8, y), kWhite) << row.what << ", row " << y;
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), 9, y), row.picture ? faintRed : kBlack)
                << row.what << ", row " << y;
        }
    }
    DeleteObject(red);
}

// A 100 x 50 picture kept in shape fills 52 x 26 of the 52 x 45 area,
// centred: rows 45 to 70.
TEST_F(RenderTest, APictureKeptInShapeIsCentred)
{
    HDC screen = GetDC(nullptr);
    // The picture is filled white, so it differs from the black fill wherever it lands, and its
    // 2:1 shape leaves rows of the area uncovered.
    HBITMAP picture = CreateCompatibleBitmap(screen, 100, 50);
    ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    RECT all{0, 0, 100, 50};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(memory, old);
    DeleteDC(memory);
    // The cell drawn without the picture on one surface and with it on the
    // other: the picture shows where they differ (x = 12 is clear of the icon).
    NodeList list(1);
    list[0]->KeepAspect = 1;
    RECT cell{5, 32, 65, 85};
    // The same cell is drawn twice: on the panel surface without the picture and on the back
    // buffer with it. Rows where the two differ are the ones the picture covers.
    for (LPDIRECTDRAWSURFACE surface : {host_->renderer.PanelSurface(), host_->renderer.BackBuffer()}) {
        Fill(surface, 0);
        HDC dc = nullptr;
        ASSERT_EQ(surface->GetDC(&dc), DD_OK);
        list[0]->Picture = surface == host_->renderer.BackBuffer() ? picture : nullptr;
        DrawNodeDefault(nullptr, list[0], dc, PageDc(), &cell, FALSE, nullptr);
        surface->ReleaseDC(dc);
    }
    struct Probe {
        int y;
        bool picture;
    } probes[] = {{44, false}, {45, true}, {70, true}, {71, false}};
    for (const Probe& probe : probes)
        EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), 12, probe.y) !=
                      Pixel(host_->renderer.PanelSurface(), 12, probe.y),
                  probe.picture)
            << "row " << probe.y;
    DeleteObject(picture);
}

TEST_F(RenderTest, TapsAndTheNearestNode)
{
    PlacePanel();
    PlainPanel();
    NodeList list(8);
    struct Row {
        const char* what;
        int reference, scroll;
        POINT tap;
        int hit;      // -1: none
        int nearest;  // -1: unchanged
        INT anchorOffset;
    } rows[] = {
        {"inside cell 0", 0, 0, {30, 60}, 0, 0, 0},
        {"right edge column of cell 0, shared with cell 1", 0, 0, {65, 60}, 1, 0, 0},
        {"column before the shared one", 0, 0, {64, 60}, 0, 0, 0},
        {"left edge of the row", 0, 0, {5, 60}, 0, 0, 0},
        {"left of the row", 0, 0, {4, 60}, -1, 0, 0},
        {"left edge of the reference cell, shared with the previous", 3, 0, {5, 60}, 2, 3, 0},
        {"top of the tap zone", 0, 0, {30, 27}, 0, 0, 0},
        {"above the tap zone", 0, 0, {30, 26}, -1, 0, 0},
        {"bottom of the tap zone", 0, 0, {30, 90}, 0, 0, 0},
        {"below the tap zone", 0, 0, {30, 91}, -1, 0, 0},
        {"no tap", 0, 0, {0, 0}, -1, 0, 0},
        {"dragged 12 right", 3, 12, {0, 0}, -1, 3, -12},
        {"dragged 13 right", 3, 13, {0, 0}, -1, 2, -13},
        {"dragged 47 left", 3, -47, {0, 0}, -1, 3, 47},
        {"dragged 48 left", 3, -48, {0, 0}, -1, 4, 48},
        {"every centre out of reach", 0, 1000, {0, 0}, -1, -1, 500},
    };
    for (const Row& row : rows) {
        // nearest_ is preset to the last node so that a frame which leaves the nearest node alone
        // is visible as list[7].
        nearest_ = list[7];
        Draw(list, row.reference, 0, row.scroll, row.tap);
        EXPECT_EQ(hit_, row.hit < 0 ? nullptr : list[row.hit]) << row.what;
        EXPECT_EQ(nearest_, row.nearest < 0 ? list[7] : list[row.nearest]) << row.what;
        EXPECT_EQ(anchorOffset_, row.anchorOffset) << row.what;
        // No frame in this table sets spare_, even though the fixture starts it true.
        EXPECT_FALSE(spare_) << row.what;
    }
}

// Declines by returning 0, so the default drawing draws the cell. For the selected node it first
// clears the caption flag, which must still hold after that drawing.
INT WINAPI DrawWithoutCaptions(CVantoroPlugin*, CVantoroNode*, HDC, HDC, RECT*, BOOL selected, BYTE* caption)
{
    if (selected)
        *caption = 0;
    return 0;
}

TEST_F(RenderTest, CaptionsOfTheSelectedNode)
{
    PlacePanel();
    PlainPanel();
    NodeList list(3);
    // Inside both caption boxes the fill shows, and the corner probes are black. With the flag
    // cleared, none of the eight probes may match.
    const WORD fill = PackRgb565(kCaptionFill);
    struct Row {
        const char* what;
        PFN_DrawNode draw;
        bool captions;
    } rows[] = {{"default drawing", DrawNodeDefault, true},
                {"a drawing that clears the caption flag", DrawWithoutCaptions, false}};
    for (const Row& row : rows) {
        Draw(list, 0, 1, 0, {0, 0}, row.draw);
        struct Probe {
            int x, y;
            WORD pixel;
        } probes[] = {{6, 6, fill}, {217, 25, fill}, {5, 5, kBlack}, {218, 26, kBlack}, {6, 91, fill},
                      {217, 110, fill}, {5, 90, kBlack}, {218, 111, kBlack}};
        for (const Probe& probe : probes)
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), probe.x, probe.y) == probe.pixel, row.captions)
                << row.what << " at " << probe.x << "," << probe.y;
        // The selected node is drawn over the strip whichever function draws
        // it: one that declines gets the default drawing.
        EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), 67, 58), kBlack) << row.what;
    }
}

TEST_F(RenderTest, TheMessageBandIsCentredWithTheTextAtItsTop)
{
    PlacePanel();
    PlainPanel(0x7BEF);
    // A plain frame is composed first, so the pixel at (1, 1) is the baseline that the band is
    // measured against.
    host_->renderer.ComposeFrame(0);
    const WORD plain = Pixel(host_->renderer.BackBuffer(), 1, 1);
    host_->renderer.DrawMessage(u"Loading...");
    int bandTop = -1, bandBottom = -1, firstText = -1, lastText = -1;
    // Rows whose column-1 pixel differs from the baseline form the band. Any white pixel in a row
    // marks text.
    for (int y = 0; y < m().panelHeight; ++y) {
        if (Pixel(host_->renderer.BackBuffer(), 1, y) != plain) {
            bandTop = bandTop < 0 ? y : bandTop;
            bandBottom = y + 1;
        }
        for (int x = 0; x < PanelWidth(m()); ++x)
            if (Pixel(host_->renderer.BackBuffer(), x, y) == kWhite) {
                firstText = firstText < 0 ? y : firstText;
                lastText = y;
            }
    }
    ASSERT_GE(bandTop, 0);
    // The band spans the full width, and its value is numerically lower than the plain grey's.
    EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), PanelWidth(m()) - 1, bandTop),
              Pixel(host_->renderer.BackBuffer(), 1, bandTop));
    EXPECT_LT(Pixel(host_->renderer.BackBuffer(), 1, bandTop), plain);
    // Centred to within one row: the space above the band and the space below it may differ by at
    // most one.
    EXPECT_LE(std::abs(bandTop - (m().panelHeight - bandBottom)), 1) << bandTop << ".." << bandBottom;
    ASSERT_GE(firstText, 0);
    EXPECT_GE(firstText, bandTop);
    EXPECT_LT(lastText, bandBottom);
    // Without single-line centring the text starts at the band's top edge.
    EXPECT_LT(firstText - bandTop, bandBottom - 1 - lastText);
}

TEST_F(RenderTest, AStripHoldsTheFirstHundredNodes)
{
    PlacePanel();
    PlainPanel();
    NodeList list(150);
    // 150 nodes, but ItemStripWidth caps the strip at 100 cells of 60 + 2 pixels, which gives the
    // 6200 checked next.
    BuildPageStrip(host_->panel, list[0], 150);
    LPDIRECTDRAWSURFACE strip = host_->panel.page.itemStrip;
    ASSERT_NE(strip, nullptr);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    strip->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, 100u * 62u);
    DDCOLORKEY key{};
    // The source colour key is the 565 value of magenta (0xF81F, as ColorToPixel gives for
    // 0x00FF00FF), so strip pixels no drawing touched are not blitted.
    ASSERT_EQ(strip->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xF81Fu);
    host_->renderer.ComposeFrame(0);
    // The panel pixel in cell 2's frame column must not be white, or a missing frame could not be
    // told from a drawn one.
    const WORD background = Pixel(host_->renderer.BackBuffer(), 127, 58);
    ASSERT_NE(background, kWhite);
    struct Row {
        int reference, selected;
        bool drawn[3];  // the white frame of cells 0, 1 and 2
    } rows[] = {
        {97, 0, {true, true, true}},     // all from the strip
        {98, 0, {true, true, false}},    // node 100 is past the strip
        {100, 101, {false, true, false}},  // only the selected node shows
        {100, 0, {false, false, false}},
    };
    for (const Row& row : rows) {
        Draw(list, row.reference, row.selected, 0, {0, 0}, DrawNodeDefault, strip);
        for (int k = 0; k < 3; ++k) {
            const bool selected = list[row.reference + k]->Index == row.selected;
            // Column 7 + 60k is the outer frame of cell k. It should be black for the selected
            // node and white otherwise wherever the cell is drawn, and the plain background
            // wherever it is not.
            const WORD frame = Pixel(host_->renderer.BackBuffer(), 7 + 60 * k, 58);
            EXPECT_EQ(frame == (selected ? kBlack : kWhite), row.drawn[k]) << row.reference << " cell " << k;
            if (!row.drawn[k]) {
                EXPECT_EQ(frame, background) << row.reference << " cell " << k;
            }
        }
    }
}

// A drawing that fills the whole cell, and one that draws nothing.
INT WINAPI FillCellWhite(CVantoroPlugin*, CVantoroNode*, HDC dc, HDC, RECT* cell, BOOL, BYTE*)
{
    // Fills every pixel of the cell, so the earlier strip has no key-colour pixels left inside its
    // cells.
    FillRect(dc, cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return 1;
}

INT WINAPI DrawNothing(CVantoroPlugin*, CVantoroNode*, HDC, HDC, RECT*, BOOL, BYTE*)
{
    // Returns 1 so the default drawing does not step in: the strip keeps only what it was cleared
    // to.
    return 1;
}

// The pixels of a surface that are not `pixel`.
size_t PixelsOtherThan(LPDIRECTDRAWSURFACE surface, WORD pixel)
{
    // Counts over the locked surface row by row, with lPitch in bytes. A failed lock gives
    // SIZE_MAX, which fails both the greater-than and the equality checks.
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (surface->Lock(nullptr, &desc, 0, nullptr) != DD_OK)
        return SIZE_MAX;
    size_t count = 0;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const auto* row = reinterpret_cast<const WORD*>(static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x)
            count += row[x] != pixel ? 1 : 0;
    }
    surface->Unlock(nullptr);
    return count;
}

// The next page's strip may be drawn in the memory of the last one; nothing
// of the last page's drawing shows through, whatever its size.
TEST_F(RenderTest, AStripShowsNothingOfThePreviousPagesStrip)
{
    PlacePanel();
    PlainPanel();
    // The later page has as many nodes as the earlier one, then fewer, covering a strip of the
    // same size and a smaller one.
    for (int count : {6, 4}) {
        NodeList earlier(6);
        host_->panel.page.drawItem = FillCellWhite;
        BuildPageStrip(host_->panel, earlier[0], 6);
        ASSERT_NE(host_->panel.page.itemStrip, nullptr);
        // Confirms the earlier strip really holds drawn pixels, so the clean result afterwards
        // means something.
        ASSERT_GT(PixelsOtherThan(host_->panel.page.itemStrip, 0xF81F), 0u);
        NodeList later(count);
        host_->panel.page.drawItem = DrawNothing;
        BuildPageStrip(host_->panel, later[0], count);
        ASSERT_NE(host_->panel.page.itemStrip, nullptr);
        EXPECT_EQ(PixelsOtherThan(host_->panel.page.itemStrip, 0xF81F), 0u) << count << " nodes after 6";
    }
    // Puts the fixture's default drawing back after the two swaps.
    host_->panel.page.drawItem = DrawNodeDefault;
}

// Without a strip every node in view is drawn directly, so a page whose
// strip could not be made still shows all its cells.
TEST_F(RenderTest, APageWithoutItsStripDrawsTheNodesInView)
{
    PlacePanel();
    PlainPanel();
    NodeList list(6);
    const INT height = m().panelHeight;
    // A panel height of 0 makes the strip surface impossible. The height is restored before
    // drawing, so only the strip is missing.
    m().panelHeight = 0;  // no surface of no height
    BuildPageStrip(host_->panel, list[0], 6);
    m().panelHeight = height;
    EXPECT_EQ(host_->panel.page.itemStrip, nullptr);
    Draw(list, 1, 2, -20);
    struct Probe {
        int x;
        WORD pixel;
    } probes[] = {{42, kWhite}, {47, kBlack}, {107, kWhite}, {167, kWhite}};
    for (const Probe& probe : probes)
        EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), probe.x, 58), probe.pixel) << probe.x;
}

TEST_F(RenderTest, ComposingRevealsThePanelFromTheTabStripsSide)
{
    const WORD panel = 0x001F, snapshot = 0x07E0;
    struct Row {
        DWORD alignment;
        int offset;
        // The panel's columns: [from, to).
        int from, to;
    } rows[] = {
        {0, 0, 0, 224},   {0, 112, 0, 112},  {0, 224, 0, 0},
        {1, 0, 0, 224},   {1, 112, 112, 224}, {1, 224, 224, 224},
    };
    for (const Row& row : rows) {
        PlacePanel(row.alignment);
        PlainPanel(panel, snapshot);
        // The back buffer is cleared to 0, so each probed column must have been written by the
        // compose from one surface or the other.
        Fill(host_->renderer.BackBuffer(), 0);
        host_->renderer.ComposeFrame(row.offset);
        for (int x : {0, 1, 111, 112, 113, 222, 223}) {
            const bool inPanel = x >= row.from && x < row.to;
            EXPECT_EQ(Pixel(host_->renderer.BackBuffer(), x, 60), inPanel ? panel : snapshot)
                << "alignment " << row.alignment << " offset " << row.offset << " column " << x;
        }
    }
}

// The lost frame is not shown; the background comes back tinted black (each
// channel raised by 20) over a new snapshot, and the next frame presents.
TEST_F(RenderTest, ASurfaceLossRebuildsTheBackgroundAndTheNextFramePresents)
{
    PlacePanel();
    // Builds the background in red at the panel's screen place and reads its tinted pixel as the
    // reference for the screen check.
    host_->renderer.BuildPanelBackground(RGB(255, 0, 0), m().tabStripWidth, (m().usableHeight - m().panelHeight) / 2,
                                m().screenWidth, m().panelHeight, false);
    const WORD redTinted = Pixel(host_->renderer.PanelSurface(), 1, 1);
    host_->renderer.ComposeFrame(0);
    PresentPanel(host_->panel);
    CeWaitIdle();
    POINT origin{0, 0};
    ClientToScreen(host_->contentWindow, &origin);
    // After presenting, the screen pixel just inside the content window's client origin matches
    // the panel surface.
    EXPECT_EQ(ScreenPixel(origin.x + 1, origin.y + 1), redTinted);

    // Turning the screen makes the primary surface lost. The message pump lets the host see the
    // change before the loss is asserted.
    ASSERT_TRUE(CeSetOrientation(90));
    CeWaitIdle();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    ASSERT_EQ(host_->renderer.PrimarySurface()->IsLost(), DDERR_SURFACELOST);
    // The first frame after the loss restores the surfaces, and both must report DD_OK once it is
    // presented.
    host_->renderer.ComposeFrame(0);
    PresentPanel(host_->panel);
    EXPECT_EQ(host_->renderer.PrimarySurface()->IsLost(), DD_OK);
    EXPECT_EQ(host_->renderer.BackBuffer()->IsLost(), DD_OK);

    // The oracle: the black tint blended with the snapshot's pixel by the
    // same alpha blit, on surfaces of its own.
    const WORD tint = PackRgb565(ShadeColor(0, -20));
    // ShadeColor(0, -20) raises each channel to 20, and 20 packs to 5 bits as 2 and to 6 bits as
    // 5: (2 << 11) | (5 << 5) | 2 = 0x10A2.
    ASSERT_EQ(tint, 0x10A2);
    LPDIRECTDRAWSURFACE under = nullptr, over = nullptr;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 1;
    ASSERT_EQ(host_->renderer.DirectDraw()->CreateSurface(&desc, &under, nullptr), DD_OK);
    ASSERT_EQ(host_->renderer.DirectDraw()->CreateSurface(&desc, &over, nullptr), DD_OK);
    Fill(under, tint);
    Fill(over, Pixel(host_->renderer.ScreenSnapshot(), 1, 1));
    DDALPHABLTFX fx{};
    fx.dwSize = sizeof fx;
    // The same alpha of 112 that the host uses, applied on private 1 x 1 surfaces, blends the
    // snapshot pixel over the tint. That gives the value the rebuilt background should hold.
    fx.ddargbScaleFactors.alpha = 112;
    under->AlphaBlt(nullptr, over, nullptr, 0, &fx);
    const WORD blackTinted = Pixel(under, 0, 0);
    under->Release();
    over->Release();
    EXPECT_EQ(Pixel(host_->renderer.PanelSurface(), 1, 1), blackTinted);
    EXPECT_NE(blackTinted, redTinted);

    // A third frame is needed before the rebuilt background appears on the screen.
    host_->renderer.ComposeFrame(0);
    PresentPanel(host_->panel);
    CeWaitIdle();
    origin = POINT{0, 0};
    ClientToScreen(host_->contentWindow, &origin);
    EXPECT_EQ(ScreenPixel(origin.x + 1, origin.y + 1), blackTinted);
    ASSERT_TRUE(CeSetOrientation(0));
    CeWaitIdle();
}

TEST_F(RenderTest, ColorToPixelReadsTheSurfacesOwnFormat)
{
    LPDIRECTDRAWSURFACE surface = host_->renderer.PanelSurface();
    struct Row {
        COLORREF colour;
        DWORD pixel;
    } rows[] = {{0x00FF00FF, 0xF81F}, {0x00FFFFFF, 0xFFFF}, {0x00000000, 0x0000}, {0x000000FF, 0xF800},
                {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const Row& row : rows) {
        // Pixel (0, 0) is refilled with a known value before each call, so the restore check sees
        // that the borrowed pixel really came back.
        Fill(surface, 0x1234);
        EXPECT_EQ(ColorToPixel(surface, row.colour), row.pixel) << std::hex << row.colour;
        // The borrowed pixel is given back (0x1234 is exact in 565).
        EXPECT_EQ(Pixel(surface, 0, 0), 0x1234) << std::hex << row.colour;
    }
    // A null surface cannot be drawn on and gives kNoPixel.
    EXPECT_EQ(ColorToPixel(nullptr, 0x00FF00FF), kNoPixel);
}

TEST_F(RenderTest, ItemStripWidths)
{
    // A copy, so the fixture's metrics stay as they are.
    LayoutMetrics metrics = m();
    struct Row {
        INT cellWidth, itemInset, count, width;
    } rows[] = {{60, 2, 2, 124}, {60, 2, 100, 6200}, {60, 2, 150, 6200}, {0, 0, 5, 0}, {0x7FFFFFF0, 8, 100, 0}};
    for (const Row& row : rows) {
        metrics.cellWidth = row.cellWidth;
        metrics.itemInset = row.itemInset;
        EXPECT_EQ(ItemStripWidth(metrics, row.count), row.width) << row.cellWidth << " x " << row.count;
    }
}

TEST_F(RenderTest, TheBackgroundCopiedIntoAPluginsContext)
{
    Fill(host_->renderer.PanelSurface(), 0x001F);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 50, 50);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The area reads as x, y, width, height: columns 10 to 14 and rows 20 to 25 are copied, while
    // column 15 and row 26 are not.
    const INT area[4] = {10, 20, 5, 6};
    // A plugin other than the current one gets nothing, and the fresh bitmap stays black.
    host_->CopyBackground(nullptr, dc, area);  // not the current plugin's: nothing
    EXPECT_EQ(GetPixel(dc, 10, 20), RGB(0, 0, 0));
    CVantoroPlugin plugin{};
    host_->worker.SetCurrentPlugin(&plugin);
    host_->CopyBackground(&plugin, dc, area);
    // The current plugin is cleared again right after the call, so the worker keeps no pointer to
    // the stack object.
    host_->worker.SetCurrentPlugin(nullptr);
    struct Probe {
        int x, y;
        bool copied;
    } probes[] = {{10, 20, true}, {14, 25, true}, {9, 20, false}, {15, 20, false}, {10, 26, false}};
    for (const Probe& probe : probes)
        EXPECT_EQ(GetPixel(dc, probe.x, probe.y) == RGB(0, 0, 255), probe.copied) << probe.x << "," << probe.y;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(RenderTest, TheDrawingObjectsAreBoundToTheContentWindowAndReleasedWhole)
{
    LPDIRECTDRAWCLIPPER attached = nullptr;
    // GetClipper adds a reference, which is released once the pointer has been compared.
    ASSERT_EQ(host_->renderer.PrimarySurface()->GetClipper(&attached), DD_OK);
    EXPECT_EQ(attached, host_->renderer.Clipper());
    attached->Release();
    HWND window = nullptr;
    host_->renderer.Clipper()->GetHWnd(&window);
    EXPECT_EQ(window, host_->contentWindow);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    host_->renderer.PanelSurface()->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, 294u);  // the longer of 240 and the usable 294
    EXPECT_EQ(desc.dwHeight, 294u);
    NodeList list(3);
    BuildPageStrip(host_->panel, list[0], 3);
    ASSERT_NE(host_->panel.page.itemStrip, nullptr);
    // DestroyHost releases every DirectDraw object and the item strip and empties each pointer, as
    // the checks below require.
    host_->DestroyHost();
    EXPECT_EQ(host_->panel.page.itemStrip, nullptr);
    EXPECT_EQ(host_->renderer.BackBuffer(), nullptr);
    EXPECT_EQ(host_->renderer.PrimarySurface(), nullptr);
    EXPECT_EQ(host_->renderer.Clipper(), nullptr);
    EXPECT_EQ(host_->renderer.PanelSurface(), nullptr);
    EXPECT_EQ(host_->renderer.ScreenSnapshot(), nullptr);
    EXPECT_EQ(host_->renderer.DirectDraw(), nullptr);
    // The object is deleted here, which leaves host_ empty, so TearDown skips its cleanup.
    delete host_.release();
}

}  // namespace
}  // namespace vantoro
