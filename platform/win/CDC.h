/*
 * Gives GDI handles typed C++ classes: CGdiObject carries the handle and its lifetime, the classes
 * derived from it add creating calls and a typed conversion, and CDC draws with them. A typical
 * use creates an object, selects it into a CDC, draws, selects the replaced object back and only
 * then lets the new one go. The conversion operators let an object stand where a global GDI
 * function wants a handle. Inline methods write :: before such a function because their own name
 * hides it. Text lengths count bytes, so a double-byte character counts as two.
 */
#pragma once
// The class library's GDI objects and device context: owners of the handles of WinGdi.h, each
// deleting its handle when it goes. FromHandle answers the object attached to a handle or, for a
// handle nobody attached, a temporary wrapper that the message loop's idle time deletes
// (DeleteTempMap) without deleting the handle. CPaintDC, CClientDC and CWindowDC: CPaintDC.h.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/win/CRect.h"
#include "platform/win/WinGdi.h"

// Needed before the class itself, as the font and bitmap calls below take a CDC pointer.
class CDC;

// Either empty or holding one handle. The create calls of the derived classes work on an empty
// object and answer FALSE when GDI gives no handle.
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    // A copy would hold the same handle and delete it a second time, so objects are passed by
    // pointer or reference.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Lends the handle without giving it up: it stays this object's to delete. Detach hands it
    // over.
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // The result is not the caller's to delete, whether it is an attached object or a temporary
    // wrapper.
    static CGdiObject* FromHandle(HGDIOBJ handle);
    static void DeleteTempMap();
    // On TRUE the object has taken over the handle and deletes it in the end; on FALSE the caller
    // still has it.
    BOOL Attach(HGDIOBJ handle);
    // Hands the handle and the duty to delete it to the caller, leaving the object empty and ready
    // for another Attach.
    HGDIOBJ Detach();
    // Leaves the object empty even if GDI refuses the deletion, because the handle is detached
    // beforehand. Select the object out of its contexts first.
    BOOL DeleteObject();

    int GetObject(int size, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    // Writing this directly goes past the map that Attach and Detach keep, so FromHandle would not
    // find the object.
    HGDIOBJ m_hObject = nullptr;
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    static CFont* FromHandle(HFONT handle);
    // Hides the base conversion, so that a CFont fits where an HFONT is wanted; the other derived
    // classes do the same for their handles.
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // pointSize in tenths of a point, turned into pixels with the dots per inch of dc (of the
    // display when nullptr); lfHeight is the negative character height.
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    // As CreatePointFont, with lfHeight of logFont in tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);
    // Answers the number of bytes GDI stored, 0 on failure; GetLogBrush, GetLogPen and GetBitmap
    // report the same way.
    int GetLogFont(LOGFONT* logFont) const;
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // A constructor cannot report failure: GetSafeHandle is null if the brush could not be made.
    // Not being explicit, it also turns a plain COLORREF into a brush.
    CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH handle);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF color);
    // Attaches the system colour brush (which is never deleted).
    BOOL CreateSysColorBrush(int index);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    int GetLogBrush(LOGBRUSH* logBrush) const;
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // As with CBrush, a failed creation shows only as a null handle.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN handle);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;
    static CBitmap* FromHandle(HBITMAP handle);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // From the program's bitmap resources, 32 bits a pixel.
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    int GetBitmap(BITMAP* bitmap) const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() = default;
    static CRgn* FromHandle(HRGN handle);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    // Reshapes the region already held, unlike CreateRectRgn, which needs an empty object and
    // attaches a new region.
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);
    int GetRgnBox(LPRECT rect) const;
    // For a rectangular region the right and bottom edges are outside: with 0, 0, 10, 10 the point
    // 9, 9 is in and 10, 10 is not.
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT pt) const { return PtInRegion(pt.x, pt.y); }
};

// Owns its context by the same Attach and Detach rules as CGdiObject, but through DeleteDC. A
// context from elsewhere, as in a paint or draw message, should come in through FromHandle, which
// leaves it to its owner.
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    // Copying is barred for the same reason as in CGdiObject: two owners would delete one context.
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL DeleteDC();
    // A null dc asks for a memory context that matches the screen. A new memory context needs a
    // bitmap selected into it before it has a useful area to draw on.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData);
    BOOL IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    // A printer context's document and pages (platform/win/Printing.h).
    int StartDoc(LPCTSTR docName);
    // Pages go between StartDoc and EndDoc, each enclosed by its own StartPage and EndPage;
    // AbortDoc ends the job instead of EndDoc.
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // Each answers the object it replaced.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // GDI takes bitmaps only into memory contexts, and a bitmap can be selected into just one
    // context at a time.
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region); // the complexity of the new clip
    CGdiObject* SelectObject(CGdiObject* object);
    // The overload for raw handles makes no wrapper, so its result does not depend on the
    // temporary map.
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    COLORREF GetNearestColor(COLORREF color) const { return ::GetNearestColor(m_hDC, color); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    // Answers the number to give to RestoreDC, 0 on failure.
    int SaveDC() { return ::SaveDC(m_hDC); }
    // A positive number names a saved state and a negative one counts back, so -1 is the latest.
    // States saved after the restored one are dropped.
    BOOL RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }

    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    // Can only shrink the clip. To widen it again, restore a saved state or select another clip
    // region.
    int IntersectClipRect(int left, int top, int right, int bottom)
    {
        return ::IntersectClipRect(m_hDC, left, top, right, bottom);
    }
    int IntersectClipRect(LPCRECT rect)
    {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    // nullptr removes the clip region; the answer is the complexity of the new clip.
    int SelectClipRgn(CRgn* region);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }

    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    // Inverting the same rectangle twice brings back the first picture.
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    // Drawn by exclusive or, so a second call with the same rectangle removes the focus frame.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    BOOL Rectangle(int left, int top, int right, int bottom)
    {
        return ::Rectangle(m_hDC, left, top, right, bottom);
    }
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    // rect is not const because BF_ADJUST in flags shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
    // As the class library does it: an opaque ExtTextOut in that background colour, which the
    // context keeps afterwards.
    void FillSolidRect(LPCRECT rect, COLORREF color);
    // Takes a width and height, where the overload above takes edges.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // A one-pixel frame: top and left in topLeft, bottom and right in bottomRight.
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);

    BOOL PatBlt(int x, int y, int width, int height, DWORD rop)
    {
        return ::PatBlt(m_hDC, x, y, width, height, rop);
    }
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, DWORD rop);
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT pt, COLORREF color) { return SetPixel(pt.x, pt.y, color); }

    BOOL TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
    // Passes the stored length, so the text is not cut at an embedded zero.
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    // advances gives the distance from each character cell to the next; nullptr uses the font's
    // own widths.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const INT* advances)
    {
        return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, advances);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const INT* advances)
    {
        return ExtTextOut(x, y, options, rect, text, UINT(text.GetLength()), advances);
    }
    CSize TabbedTextOut(int x, int y, LPCTSTR text, int count, int tabCount, const INT* tabStops,
                        int tabOrigin)
    {
        // The result packs the height in the high word and the width in the low word, which CSize
        // takes apart: 0x00100040 is 64 wide and 16 high.
        return CSize(DWORD(::TabbedTextOut(m_hDC, x, y, text, count, tabCount, tabStops, tabOrigin)));
    }
    CSize TabbedTextOut(int x, int y, const CString& text, int tabCount, const INT* tabStops, int tabOrigin)
    {
        return TabbedTextOut(x, y, text, text.GetLength(), tabCount, tabStops, tabOrigin);
    }
    // With DT_CALCRECT in format nothing is drawn and rect is changed to the size of the text,
    // hence the pointer that is not const.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
    {
        return ::DrawText(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format)
    {
        return DrawText(text, text.GetLength(), rect, format);
    }
    // Measures with the font selected at the time, so select the font before asking.
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    CSize GetTabbedTextExtent(LPCTSTR text, int count, int tabCount, const INT* tabStops) const
    {
        return CSize(::GetTabbedTextExtent(m_hDC, text, count, tabCount, tabStops));
    }
    CSize GetTabbedTextExtent(const CString& text, int tabCount, const INT* tabStops) const
    {
        return GetTabbedTextExtent(text, text.GetLength(), tabCount, tabStops);
    }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }

    // The context used by the calls above; null while nothing is attached.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr; // the same context: this layer has no separate attribute context
    BOOL m_bPrinting = FALSE;
};
