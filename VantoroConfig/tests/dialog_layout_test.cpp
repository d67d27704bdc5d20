// DialogLayout: which edges of a control follow which edges of its dialog
// as the dialog's client area changes size.
#include "DialogLayout.h"

#include "user/tests/device_fixture.h"

namespace {

using ce::test::CreateLogWindow;
using ce::test::CreateLogWindowEx;

using L = DialogLayout;

// A control's rectangle in its parent's client coordinates.
RECT PlacedRect(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    ScreenToClient(GetParent(control), &topLeft);
    ScreenToClient(GetParent(control), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

std::string Describe(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

class DialogLayoutTest : public ce::test::WindowTest {
protected:
    // A borderless dialog of the given client size at the screen's corner.
    HWND Dialog(int width, int height) { return dialog_ = Keep(CreateLogWindow(0, 0, width, height)); }
    HWND Control(RECT r, DWORD flags)
    {
        HWND control = CreateLogWindowEx(WS_CHILD | WS_VISIBLE, dialog_, r.left, r.top, r.right - r.left,
                                         r.bottom - r.top);
        EXPECT_TRUE(layout_.AddControl(control, flags));
        return control;
    }
    void Resize(int width, int height)
    {
        MoveWindow(dialog_, 0, 0, width, height, TRUE);
        ASSERT_TRUE(layout_.Relayout(TRUE));
    }

    HWND dialog_ = nullptr;
    DialogLayout layout_;
};

struct Case {
    const char* name;
    DWORD flags;
    SIZE from, to;  // the dialog's client size
    RECT before, after;
};

TEST_F(DialogLayoutTest, EachAnchorCombinationFollowsTheEdgesItNames)
{
    const RECT control{10, 20, 110, 40};
    const Case cases[] = {
        {"7 stretches by the widening", L::AnchorTop | L::AnchorLeft | L::AnchorRight, {240, 300}, {320, 300},
         control, {10, 20, 190, 40}},
        {"5 moves right, same width", L::AnchorTop | L::AnchorRight, {240, 300}, {320, 300}, control,
         {90, 20, 190, 40}},
        {"3 stays", L::AnchorTop | L::AnchorLeft, {240, 300}, {320, 300}, control, control},
        {"14 moves down, same height", L::AnchorLeft | L::AnchorRight | L::AnchorBottom, {240, 300}, {240, 340},
         control, {10, 60, 110, 80}},
        {"15 grows taller", 15, {240, 300}, {240, 340}, control, {10, 20, 110, 80}},
        {"12 follows the bottom-right corner", L::AnchorRight | L::AnchorBottom, {240, 300}, {320, 340}, control,
         {90, 60, 190, 80}},
        // (320 / 2) - (241 / 2) = 160 - 120 = 40, each half truncated.
        {"neither horizontal anchor keeps to the middle", L::AnchorTop, {241, 300}, {320, 300}, control,
         {50, 20, 150, 40}},
        {"snaps set the edges to the dialog's", L::SnapLeft | L::SnapRight | L::AnchorTop, {240, 300}, {320, 300},
         control, {0, 20, 320, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog(c.from.cx, c.from.cy);
        layout_.Clear();
        layout_.Attach(dialog_);
        HWND placed = Control(c.before, c.flags);
        Resize(c.to.cx, c.to.cy);
        const RECT now = PlacedRect(placed);
        EXPECT_TRUE(EqualRect(&now, &c.after)) << Describe(now) << " instead of " << Describe(c.after);
    }
}

// Each layout applies the change since the previous one: the same size
// twice moves nothing the second time, and a return to the first size puts
// every control back.
TEST_F(DialogLayoutTest, OnlyTheChangeSinceTheLastLayoutMoves)
{
    Dialog(240, 300);
    layout_.Attach(dialog_);
    HWND stretched = Control({10, 20, 110, 40}, 15);
    HWND centred = Control({60, 100, 100, 120}, 0);
    Resize(320, 240);
    const RECT stretchedOnce = PlacedRect(stretched), centredOnce = PlacedRect(centred);
    Resize(320, 240);
    RECT now = PlacedRect(stretched);
    EXPECT_TRUE(EqualRect(&now, &stretchedOnce)) << Describe(now);
    now = PlacedRect(centred);
    EXPECT_TRUE(EqualRect(&now, &centredOnce)) << Describe(now);
    Resize(240, 300);
    now = PlacedRect(stretched);
    const RECT first{10, 20, 110, 40};
    EXPECT_TRUE(EqualRect(&now, &first)) << Describe(now);
}

TEST_F(DialogLayoutTest, AControlWhoseRectangleCannotBeReadIsNotRegistered)
{
    Dialog(240, 300);
    layout_.Attach(dialog_);
    HWND control = Control({10, 20, 110, 40}, 15);
    HWND gone = CreateLogWindowEx(WS_CHILD, dialog_, 0, 0, 10, 10);
    DestroyWindow(gone);
    EXPECT_FALSE(layout_.AddControl(gone, 15));
    Resize(300, 300);
    const RECT now = PlacedRect(control), expected{10, 20, 170, 40};
    EXPECT_TRUE(EqualRect(&now, &expected)) << Describe(now);
}

TEST_F(DialogLayoutTest, ADialogThatIsGoneIsNotLaidOut)
{
    HWND dialog = Dialog(240, 300);
    layout_.Attach(dialog);
    Control({10, 20, 110, 40}, 15);
    DestroyWindow(dialog);
    windows_.clear();
    EXPECT_FALSE(layout_.Relayout(TRUE));
}

}  // namespace
