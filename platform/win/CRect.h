#pragma once
// The class library's geometry classes over the Win32 POINT, SIZE and RECT, and the Win32
// rectangle functions they rest on. A rectangle excludes its right and bottom edges; one whose
// right is not beyond its left (or bottom beyond top) is empty.
#include "platform/base/Types.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, LPCRECT src);
BOOL IsRectEmpty(LPCRECT rect);
BOOL PtInRect(LPCRECT rect, POINT pt);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// FALSE and an empty destination when the two do not overlap; empty sources never overlap.
BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);
// Empty sources are left out; FALSE and an empty destination when both are empty.
BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);
// a without b where that is a rectangle (b covers a whole side of a), else a itself; FALSE and
// an empty destination when nothing of a remains.
BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b);
BOOL EqualRect(LPCRECT a, LPCRECT b);

class CSize;
class CRect;

// Comparisons answer bool (not BOOL) so that C++20 may also compare a RECT with a CRect.
// may_alias: TopLeft and BottomRight view the corners of a RECT as points, as the class library's
// callers expect (`ClientToScreen(&rect.TopLeft())`).
class __attribute__((may_alias)) CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int initX, int initY)
    {
        x = initX;
        y = initY;
    }
    CPoint(POINT pt) : POINT(pt) {}
    CPoint(SIZE size)
    {
        x = size.cx;
        y = size.cy;
    }
    // Low word x, high word y, each a signed 16-bit value (a mouse message's lParam).
    CPoint(DWORD packed)
    {
        x = SHORT(LOWORD(packed));
        y = SHORT(HIWORD(packed));
    }

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }

    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    void operator+=(SIZE size) { Offset(size); }
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT pt) { Offset(pt); }
    void operator-=(POINT pt) { Offset(-pt.x, -pt.y); }

    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CSize operator-(POINT pt) const;
    CRect operator+(LPCRECT rect) const;
    CRect operator-(LPCRECT rect) const;
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int initCX, int initCY)
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE size) : SIZE(size) {}
    CSize(POINT pt)
    {
        cx = pt.x;
        cy = pt.y;
    }
    // Low word cx, high word cy, each a signed 16-bit value.
    CSize(DWORD packed)
    {
        cx = SHORT(LOWORD(packed));
        cy = SHORT(HIWORD(packed));
    }

    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    void operator+=(SIZE size)
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size)
    {
        cx -= size.cx;
        cy -= size.cy;
    }

    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const { return CPoint(pt.x + cx, pt.y + cy); }
    CPoint operator-(POINT pt) const { return CPoint(pt.x - cx, pt.y - cy); }
    CRect operator+(LPCRECT rect) const;
    CRect operator-(LPCRECT rect) const;
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& src) : RECT(src) {}
    CRect(LPCRECT src) : RECT(*src) {}
    CRect(POINT pt, SIZE size) : CRect(pt.x, pt.y, pt.x + size.cx, pt.y + size.cy) {}
    CRect(POINT topLeft, POINT bottomRight) : CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT src) { ::CopyRect(this, src); }
    BOOL EqualRect(LPCRECT other) const { return ::EqualRect(this, other); }

    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // Each side moves outward by the matching member of the given rectangle.
    void InflateRect(LPCRECT sides) { InflateRect(sides->left, sides->top, sides->right, sides->bottom); }
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT sides) { DeflateRect(sides->left, sides->top, sides->right, sides->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void NormalizeRect();

    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    CRect& operator=(const RECT& src)
    {
        RECT::operator=(src);
        return *this;
    }
    bool operator==(const RECT& other) const { return ::EqualRect(this, &other) != FALSE; }
    bool operator!=(const RECT& other) const { return !::EqualRect(this, &other); }
    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE size) { OffsetRect(size); }
    void operator+=(LPCRECT sides) { InflateRect(sides); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT sides) { DeflateRect(sides); }
    void operator&=(const RECT& other) { ::IntersectRect(this, this, &other); }
    void operator|=(const RECT& other) { ::UnionRect(this, this, &other); }

    CRect operator+(POINT pt) const { return Offset(pt.x, pt.y); }
    CRect operator-(POINT pt) const { return Offset(-pt.x, -pt.y); }
    CRect operator+(SIZE size) const { return Offset(size.cx, size.cy); }
    CRect operator-(SIZE size) const { return Offset(-size.cx, -size.cy); }
    CRect operator+(LPCRECT sides) const
    {
        CRect result(*this);
        result.InflateRect(sides);
        return result;
    }
    CRect operator-(LPCRECT sides) const
    {
        CRect result(*this);
        result.DeflateRect(sides);
        return result;
    }
    CRect operator&(const RECT& other) const
    {
        CRect result;
        ::IntersectRect(&result, this, &other);
        return result;
    }
    CRect operator|(const RECT& other) const
    {
        CRect result;
        ::UnionRect(&result, this, &other);
        return result;
    }

private:
    CRect Offset(int dx, int dy) const
    {
        CRect result(*this);
        result.OffsetRect(dx, dy);
        return result;
    }
};

inline CSize CPoint::operator-(POINT pt) const
{
    return CSize(x - pt.x, y - pt.y);
}
inline CRect CPoint::operator+(LPCRECT rect) const
{
    return CRect(rect) + *this;
}
inline CRect CPoint::operator-(LPCRECT rect) const
{
    return CRect(rect) - *this;
}
inline CRect CSize::operator+(LPCRECT rect) const
{
    return CRect(rect) + *this;
}
inline CRect CSize::operator-(LPCRECT rect) const
{
    return CRect(rect) - *this;
}
