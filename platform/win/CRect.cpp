/*
 * Implements the Win32 rectangle functions on plain coordinates, plus the two CRect members too
 * long for the header. The combining functions share IsRectEmpty, so inverted rectangles count as
 * empty throughout. A null argument returns FALSE and writes nothing, whereas an empty result
 * returns FALSE and clears the destination.
 */
#include "platform/win/CRect.h"

#include <algorithm>
#include <utility>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, LPCRECT src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT rect)
{
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(LPCRECT rect, POINT pt)
{
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Negative amounts shrink, and nothing stops the edges from crossing: {0, 0, 10, 10} by -6 becomes
// {6, 6, 4, 4}, which counts as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b)
{
    if (!dst || !a || !b)
        return FALSE;
    // Built in a local first because dst may be one of the sources, as in CRect's operator&=.
    RECT result = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                   std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&result)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = result;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b)
{
    if (!dst || !a || !b)
        return FALSE;
    const bool aEmpty = IsRectEmpty(a);
    const bool bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // An empty source must not stretch the result: {0, 0, 0, 0} with {10, 10, 20, 20} gives the
    // second, not {0, 0, 20, 20}.
    if (aEmpty || bEmpty) {
        *dst = aEmpty ? *b : *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b)
{
    if (!dst || !a || !b)
        return FALSE;
    if (IsRectEmpty(a)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    RECT result = *a;
    RECT common;
    if (IntersectRect(&common, a, b)) {
        const bool fullHeight = common.top == a->top && common.bottom == a->bottom;
        const bool fullWidth = common.left == a->left && common.right == a->right;
        if (fullHeight && fullWidth) {
            SetRectEmpty(dst);
            return FALSE;
        }
        // Cut only where the overlap spans a whole side. From {0, 0, 10, 10}, taking {5, 0, 20,
        // 10} leaves {0, 0, 5, 10}; taking {3, 0, 6, 10} would leave two pieces, so a stays whole.
        if (fullHeight && common.left == a->left)
            result.left = common.right;
        else if (fullHeight && common.right == a->right)
            result.right = common.left;
        else if (fullWidth && common.top == a->top)
            result.top = common.bottom;
        else if (fullWidth && common.bottom == a->bottom)
            result.bottom = common.top;
    }
    *dst = result;
    return TRUE;
}

// Compares coordinates, so two empty rectangles at different places are unequal.
BOOL EqualRect(LPCRECT a, LPCRECT b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

// Each axis is put in order separately: {10, 0, 2, 5} becomes {2, 0, 10, 5} and is no longer
// empty.
void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}
