// The geometry classes and the Win32 rectangle functions: empty and un-normalised rectangles,
// intersection and union edge cases, subtraction, and the operators built on them.
#include "platform/win/CRect.h"

#include <gtest/gtest.h>
#include <ostream>

// Checks the rectangle, point and size classes against the free Win32 functions, mostly by running
// tables of inputs and expected results through one loop per test. The loops stream the inputs
// into each expectation, so a failure names its row, and this printer shows a rectangle as
// (left,top,right,bottom). It stands outside the unnamed namespace because argument-dependent
// lookup searches the global namespace, where RECT is declared. The tests share no state, but in
// the moving and growing test each step starts from the rectangle the step before left behind.
static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

TEST(CRectTest, MeasuresNormalisedAndUnnormalisedRectangles)
{
    // Width and height are signed differences: (30,60,10,20) gives 10-30 = -20 and 20-60 = -40.
    // One side of zero or less makes a rectangle empty, while null needs all four coordinates to
    // be zero, so (5,5,5,9) is empty but not null.
    struct Case {
        CRect rect;
        int width;
        int height;
        BOOL empty;
        BOOL null;
        // Each axis is put in order on its own: (30,20,10,60) has only left and right exchanged,
        // because 20 and 60 are already in order.
        CRect normalised;
    } cases[] = {
        {CRect(10, 20, 30, 60), 20, 40, FALSE, FALSE, CRect(10, 20, 30, 60)},
        {CRect(30, 60, 10, 20), -20, -40, TRUE, FALSE, CRect(10, 20, 30, 60)},
        {CRect(30, 20, 10, 60), -20, 40, TRUE, FALSE, CRect(10, 20, 30, 60)},
        {CRect(5, 5, 5, 9), 0, 4, TRUE, FALSE, CRect(5, 5, 5, 9)},
        {CRect(0, 0, 0, 0), 0, 0, TRUE, TRUE, CRect(0, 0, 0, 0)},
        {CRect(-8, -4, -2, -1), 6, 3, FALSE, FALSE, CRect(-8, -4, -2, -1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.Width(), c.width) << c.rect;
        EXPECT_EQ(c.rect.Height(), c.height) << c.rect;
        EXPECT_EQ(c.rect.Size(), CSize(c.width, c.height)) << c.rect;
        EXPECT_EQ(c.rect.IsRectEmpty(), c.empty) << c.rect;
        EXPECT_EQ(::IsRectEmpty(&c.rect), c.empty) << c.rect;
        EXPECT_EQ(c.rect.IsRectNull(), c.null) << c.rect;
        // NormalizeRect works in place and the case is const, so it runs on a copy.
        CRect normalised = c.rect;
        normalised.NormalizeRect();
        EXPECT_EQ(normalised, c.normalised) << c.rect;
    }
}

TEST(CRectTest, IntersectionAndUnion)
{
    // The intersection takes the larger left and top and the smaller right and bottom; the union
    // does the reverse. The union is therefore a bounding box, which for disjoint inputs also
    // covers the gap between them.
    struct Case {
        CRect a;
        CRect b;
        BOOL intersects;
        CRect intersection;
        // FALSE only when both inputs are empty, and the result is then all zeros.
        BOOL unites;
        CRect unionRect;
    } cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), TRUE, CRect(5, 5, 10, 10), TRUE, CRect(0, 0, 20, 20)},
        {CRect(0, 0, 10, 10), CRect(2, 3, 4, 5), TRUE, CRect(2, 3, 4, 5), TRUE, CRect(0, 0, 10, 10)},
        // disjoint: an empty result and FALSE
        {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), FALSE, CRect(0, 0, 0, 0), TRUE, CRect(0, 0, 30, 30)},
        // sharing an edge is no overlap: the right edge is outside
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), FALSE, CRect(0, 0, 0, 0), TRUE, CRect(0, 0, 20, 10)},
        // an empty rectangle takes no part in a union
        {CRect(0, 0, 10, 10), CRect(50, 50, 50, 60), FALSE, CRect(0, 0, 0, 0), TRUE, CRect(0, 0, 10, 10)},
        {CRect(7, 7, 7, 7), CRect(1, 2, 3, 4), FALSE, CRect(0, 0, 0, 0), TRUE, CRect(1, 2, 3, 4)},
        {CRect(7, 7, 7, 7), CRect(9, 9, 1, 1), FALSE, CRect(0, 0, 0, 0), FALSE, CRect(0, 0, 0, 0)},
        // an un-normalised rectangle is empty
        {CRect(10, 10, 0, 0), CRect(0, 0, 10, 10), FALSE, CRect(0, 0, 0, 0), TRUE, CRect(0, 0, 10, 10)},
    };
    for (const Case& c : cases) {
        // Starting from -1 on all sides shows that a call returning FALSE still writes zeros into
        // its result.
        CRect intersection(-1, -1, -1, -1);
        EXPECT_EQ(intersection.IntersectRect(&c.a, &c.b), c.intersects) << c.a << c.b;
        EXPECT_EQ(intersection, c.intersection) << c.a << c.b;
        EXPECT_EQ(c.a & c.b, c.intersection) << c.a << c.b;
        CRect unionRect(-1, -1, -1, -1);
        EXPECT_EQ(unionRect.UnionRect(&c.a, &c.b), c.unites) << c.a << c.b;
        EXPECT_EQ(unionRect, c.unionRect) << c.a << c.b;
        EXPECT_EQ(c.a | c.b, c.unionRect) << c.a << c.b;
    }
}

TEST(CRectTest, SubtractLeavesARectangleOrTheWhole)
{
    // A part can be cut off only where b spans a's full height or width. (6,-5,20,20) covers 0 to
    // 10 vertically, so a's right edge moves back to 6; otherwise a comes back whole.
    struct Case {
        CRect a;
        CRect b;
        // Tells whether anything is left, not whether anything was removed: the disjoint row is
        // TRUE with a unchanged.
        BOOL result;
        CRect expected;
    } cases[] = {
        {CRect(0, 0, 10, 10), CRect(0, 0, 4, 10), TRUE, CRect(4, 0, 10, 10)},    // left strip
        {CRect(0, 0, 10, 10), CRect(6, -5, 20, 20), TRUE, CRect(0, 0, 6, 10)},   // right strip
        {CRect(0, 0, 10, 10), CRect(-1, 0, 11, 3), TRUE, CRect(0, 3, 10, 10)},   // top strip
        {CRect(0, 0, 10, 10), CRect(0, 8, 10, 10), TRUE, CRect(0, 0, 10, 8)},    // bottom strip
        {CRect(0, 0, 10, 10), CRect(2, 2, 4, 4), TRUE, CRect(0, 0, 10, 10)},     // a hole: no rectangle
        {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), TRUE, CRect(0, 0, 10, 10)}, // disjoint
        {CRect(0, 0, 10, 10), CRect(-5, -5, 15, 15), FALSE, CRect(0, 0, 0, 0)},  // all of it
        {CRect(5, 5, 5, 5), CRect(0, 0, 1, 1), FALSE, CRect(0, 0, 0, 0)},        // nothing to start with
    };
    for (const Case& c : cases) {
        CRect rest;
        EXPECT_EQ(rest.SubtractRect(&c.a, &c.b), c.result) << c.a << c.b;
        EXPECT_EQ(rest, c.expected) << c.a << c.b;
    }
}

TEST(CRectTest, PointsOnTheLeftAndTopEdgesAreInside)
{
    // Inside means x from 10 to 29 and y from 20 to 39. Each rejected point in the table breaks
    // just one of the four limits, so a wrong comparison on one side shows up by itself.
    const CRect rect(10, 20, 30, 40);
    struct Case {
        CPoint pt;
        BOOL inside;
    } cases[] = {
        {CPoint(10, 20), TRUE},  {CPoint(29, 39), TRUE}, {CPoint(30, 25), FALSE},
        {CPoint(15, 40), FALSE}, {CPoint(9, 25), FALSE}, {CPoint(20, 19), FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.PtInRect(c.pt), c.inside) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(::PtInRect(&rect, c.pt), c.inside) << c.pt.x << "," << c.pt.y;
    }
    // Swapping the corners would put (15,25) inside, but as it stands 15 would have to be at least
    // the left of 30.
    EXPECT_FALSE(CRect(30, 40, 10, 20).PtInRect(CPoint(15, 25))); // un-normalised holds nothing
}

TEST(CRectTest, MovingGrowingAndShrinking)
{
    CRect rect(10, 20, 30, 40);
    EXPECT_EQ(rect + CPoint(1, 2), CRect(11, 22, 31, 42));
    EXPECT_EQ(rect - CSize(1, 2), CRect(9, 18, 29, 38));
    // Used as four amounts, not as a position. Adding its address gives 10-1, 20-2, 30+3, 40+4,
    // whereas adding a point moves the rectangle without resizing it.
    const CRect sides(1, 2, 3, 4);
    EXPECT_EQ(rect + &sides, CRect(9, 18, 33, 44)); // each side outward by its own amount
    EXPECT_EQ(rect - &sides, CRect(11, 22, 27, 36));

    // The binary operators above returned new rectangles, so this still starts from (10,20,30,40).
    // Both opposite sides move, and the width grows by 4, from 20 to 24.
    rect.InflateRect(2, 3);
    EXPECT_EQ(rect, CRect(8, 17, 32, 43));
    rect.DeflateRect(CSize(2, 3));
    EXPECT_EQ(rect, CRect(10, 20, 30, 40));
    rect.InflateRect(1, 0, 0, 5);
    EXPECT_EQ(rect, CRect(9, 20, 30, 45));
    // From (9,20,30,45) each side moves inward by its own amount: 9+1, 20+2, 30-3, 45-4.
    rect.DeflateRect(&sides);
    EXPECT_EQ(rect, CRect(10, 22, 27, 41));
    rect.OffsetRect(-10, -22);
    EXPECT_EQ(rect, CRect(0, 0, 17, 19));
    rect += CPoint(5, 5);
    rect -= CSize(1, 1);
    EXPECT_EQ(rect, CRect(4, 4, 21, 23));
    rect &= CRect(0, 0, 10, 10);
    EXPECT_EQ(rect, CRect(4, 4, 10, 10));
    rect |= CRect(20, 20, 21, 21);
    EXPECT_EQ(rect, CRect(4, 4, 21, 21));
    EXPECT_NE(rect, CRect(4, 4, 21, 22));

    CRect copy;
    copy.CopyRect(&rect);
    EXPECT_TRUE(copy.EqualRect(&rect));
    copy.SetRectEmpty();
    EXPECT_TRUE(copy.IsRectNull());
    // Two points are opposite corners; a point and a size, as in the next test, add up instead, so
    // the right side there is 10+30 = 40.
    copy.SetRect(CPoint(1, 2), CPoint(3, 4));
    EXPECT_EQ(copy, CRect(1, 2, 3, 4));
}

TEST(CRectTest, CornersAreViewsOfTheRectangle)
{
    CRect rect(CPoint(10, 20), CSize(30, 40));
    EXPECT_EQ(rect, CRect(10, 20, 40, 60));
    EXPECT_EQ(rect.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(rect.BottomRight(), CPoint(40, 60));
    EXPECT_EQ(rect.CenterPoint(), CPoint(25, 40));
    // TopLeft and BottomRight return references into the rectangle, so assigning to one or
    // offsetting it changes the rectangle's own sides.
    rect.TopLeft() = CPoint(0, 5);
    rect.BottomRight().Offset(1, 1);
    EXPECT_EQ(rect, CRect(0, 5, 41, 61));
    LPPOINT corner = &rect.BottomRight(); // as ClientToScreen(&rect.BottomRight()) writes it
    corner->x = 100;
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(CRect(rect.TopLeft(), rect.BottomRight()), rect);
    LPRECT raw = rect;
    EXPECT_EQ(raw, static_cast<RECT*>(&rect));
}

TEST(CRectTest, PointAndSizeArithmetic)
{
    const CPoint a(10, 20);
    const CPoint b(3, 4);
    EXPECT_EQ(a - b, CSize(7, 16)); // point minus point is a size
    EXPECT_EQ(a + b, CPoint(13, 24));
    EXPECT_EQ(a + CSize(1, 1), CPoint(11, 21));
    EXPECT_EQ(a - CSize(1, 1), CPoint(9, 19));
    EXPECT_EQ(-a, CPoint(-10, -20));
    EXPECT_EQ(CSize(2, 3) + CSize(4, 5), CSize(6, 8));
    EXPECT_EQ(CSize(2, 3) - CSize(4, 5), CSize(-2, -2));
    EXPECT_EQ(CSize(2, 3) + CPoint(1, 1), CPoint(3, 4));
    const CRect rect(0, 0, 5, 5);
    EXPECT_EQ(a + &rect, CRect(10, 20, 15, 25));
    // The rectangle is moved by the negated size, not subtracted from it: 0-1, 0-2, 5-1, 5-2.
    EXPECT_EQ(CSize(1, 2) - &rect, CRect(-1, -2, 4, 3));

    CPoint moving = a;
    moving += CSize(5, 5);
    moving -= CPoint(1, 2);
    EXPECT_EQ(moving, CPoint(14, 23));
    EXPECT_NE(moving, a);
    // A mouse message's packed position: signed 16-bit halves.
    EXPECT_EQ(CPoint(DWORD(MAKELONG(WORD(-5), 7))), CPoint(-5, 7));
    // WORD(-2) is stored as 65534 and has to be sign-extended to come back as -2; 300 shows that
    // the low half keeps more than a byte.
    EXPECT_EQ(CSize(DWORD(MAKELONG(300, WORD(-2)))), CSize(300, -2));
}

TEST(CRectTest, Win32FunctionsRefuseNullPointers)
{
    RECT r{1, 2, 3, 4};
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(CopyRect(&r, nullptr));
    // For a null pointer this one answers TRUE, unlike the other calls here.
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(IntersectRect(&r, &r, nullptr));
    EXPECT_FALSE(UnionRect(nullptr, &r, &r));
    EXPECT_FALSE(EqualRect(&r, nullptr));
    // Also shows that the refused calls left r alone: (1,2,3,4) moves to (2,1,4,3), then grows by
    // one on each side to (1,0,5,4).
    EXPECT_TRUE(OffsetRect(&r, 1, -1));
    EXPECT_TRUE(InflateRect(&r, 1, 1));
    const RECT expected{1, 0, 5, 4};
    EXPECT_TRUE(EqualRect(&r, &expected));
}

} // namespace
