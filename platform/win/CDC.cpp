/*
 * Wraps GDI handles in C++ objects and keeps one shared set of maps from each handle back to its
 * object. A create call passes the new handle to Attach, which records the owner; Detach takes it
 * out again, and the destructors delete what is still held. Handles that come back from GDI, such
 * as the object a SelectObject replaced, pass through FromHandle, which looks among the owners
 * first, then among the temporary wrappers, and makes a new wrapper only when both miss. Much of
 * the drawing and printing code hands its arguments on to a global function together with m_hDC.
 */
#include "platform/win/CDC.h"
#include "platform/win/Printing.h"

#include "platform/base/Mbcs.h"
#include "platform/base/Resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

// CGdiObject and CDC can also be created through their run-time class; the five classes between
// them carry only the type information.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// A temporary wrapper lets go of its handle before it goes: the handle belongs to someone else.
struct ReleaseTempObject {
    void operator()(CGdiObject* object) const
    {
        // With the handle cleared, DeleteObject in the destructor finds nothing to delete. The
        // virtual destructor lets the base pointer delete a CFont, CPen or other derived wrapper.
        object->m_hObject = nullptr;
        delete object;
    }
};
struct ReleaseTempDC {
    void operator()(CDC* dc) const
    {
        // Both handles are cleared by hand rather than with Detach, since a temporary wrapper has
        // no entry in dcs to take out.
        dc->m_hDC = nullptr;
        dc->m_hAttribDC = nullptr;
        delete dc;
    }
};

struct HandleMaps {
    // Objects that own their handle, entered by Attach. The pointers are borrowed: the map deletes
    // nothing here.
    std::map<HGDIOBJ, CGdiObject*> objects;
    // Wrappers made by FromHandle. The map owns them, and clearing it runs ReleaseTempObject on
    // each.
    std::map<HGDIOBJ, std::unique_ptr<CGdiObject, ReleaseTempObject>> tempObjects;
    std::map<HDC, CDC*> dcs;
    std::map<HDC, std::unique_ptr<CDC, ReleaseTempDC>> tempDCs;
};

// Never destroyed: static objects of the program (the application's fonts) detach from these
// maps after every other static of the program is gone.
template <class T> union Immortal {
    // A union neither constructs nor destroys such a member by itself, so the constructor has to
    // name value, and the empty destructor leaves it alive.
    Immortal() : value() {}
    ~Immortal() {}
    T value;
};

HandleMaps& Maps()
{
    // Built on the first call, so a static object that attaches a handle during start-up finds the
    // maps ready.
    static Immortal<HandleMaps> maps;
    return maps.value;
}

template <class Wrapper> std::unique_ptr<CGdiObject, ReleaseTempObject> TempWrapper(HGDIOBJ handle)
{
    // The handle is set directly because Attach would enter the wrapper among the owners in
    // objects.
    std::unique_ptr<CGdiObject, ReleaseTempObject> wrapper(new Wrapper);
    wrapper->m_hObject = handle;
    return wrapper;
}

HGDIOBJ HandleOf(const CGdiObject* object)
{
    // Lets the select and fill methods accept a null object and pass on a null handle.
    return object ? object->m_hObject : nullptr;
}

} // namespace

// ---- CGdiObject ----

CGdiObject::~CGdiObject()
{
    // Does nothing when the handle was detached or never set.
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    HandleMaps& maps = Maps();
    // An attached object wins: a handle that was wrapped first and attached later is in both maps,
    // and the caller should get the owner.
    if (auto it = maps.objects.find(handle); it != maps.objects.end())
        return it->second;
    // Until DeleteTempMap runs, repeated calls for one unattached handle answer the same pointer.
    if (auto it = maps.tempObjects.find(handle); it != maps.tempObjects.end())
        return it->second.get();
    std::unique_ptr<CGdiObject, ReleaseTempObject> wrapper;
    // The kind of handle chooses the class to create, because CFont::FromHandle and its siblings
    // cast the result down without a check.
    switch (::GetObjectType(handle)) {
    case OBJ_FONT:
        wrapper = TempWrapper<CFont>(handle);
        break;
    case OBJ_BRUSH:
        wrapper = TempWrapper<CBrush>(handle);
        break;
    case OBJ_PEN:
        wrapper = TempWrapper<CPen>(handle);
        break;
    case OBJ_BITMAP:
        wrapper = TempWrapper<CBitmap>(handle);
        break;
    case OBJ_REGION:
        wrapper = TempWrapper<CRgn>(handle);
        break;
    case OBJ_PAL:
        // Palettes have no class of their own here, so they get the base class.
        wrapper = TempWrapper<CGdiObject>(handle);
        break;
    default:
        // Kinds without a case get no wrapper, so nullptr does not prove that the handle itself is
        // invalid.
        return nullptr;
    }
    // The pointer is taken before the move, which leaves wrapper empty.
    CGdiObject* object = wrapper.get();
    maps.tempObjects[handle] = std::move(wrapper);
    return object;
}

void CGdiObject::DeleteTempMap()
{
    // Pointers that FromHandle answered for unattached handles dangle after this, so they must not
    // be kept in fields or across a return to the message loop.
    Maps().tempObjects.clear();
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A null handle is how a failed create call arrives here, and its caller gets the FALSE. A
    // second handle is refused as well: empty the object with DeleteObject or Detach before
    // creating anew in it.
    if (!handle || m_hObject)
        return FALSE;
    m_hObject = handle;
    // This replaces an earlier entry: when two objects attach one shared handle, such as a stock
    // object, FromHandle answers the one attached last.
    Maps().objects[handle] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    if (handle) {
        auto it = Maps().objects.find(handle);
        // The entry may by now name another object that attached the same handle later, so it is
        // erased only if it is this object's own.
        if (it != Maps().objects.end() && it->second == this)
            Maps().objects.erase(it);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs first, so the map has dropped the handle before GDI frees it and can give the
    // same value to a new object. Without the :: the call would name this method.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObject(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return UINT(::GetObjectType(m_hObject));
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // A stock handle belongs to the system; the destructor still passes it to ::DeleteObject,
    // which leaves stock objects in place.
    return Attach(::GetStockObject(index));
}

// ---- CFont, CBrush, CPen, CBitmap, CRgn ----

CFont* CFont::FromHandle(HFONT handle)
{
    // The cast is right only if handle is a font: the switch in CGdiObject::FromHandle then makes
    // a CFont for it. Null passes through as null.
    return static_cast<CFont*>(CGdiObject::FromHandle(handle));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    return Attach(::CreateFontIndirect(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName)
{
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                               charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc)
{
    LOGFONT logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Still tenths of a point here; CreatePointFontIndirect turns them into pixels.
    logFont.lfHeight = pointSize;
    // Cut to the field without splitting a double-byte character.
    const int available = faceName ? int(std::strlen(faceName)) : 0;
    int length = 0;
    while (length < available) {
        const int step = MbcsCharLength(faceName + length, available - length);
        // LF_FACESIZE includes the terminating zero, which the zeroed logFont supplies, so 31 of
        // its 32 bytes can hold the name. With 30 bytes taken, a two-byte character would make 32,
        // and the loop stops at 30.
        if (length + step > LF_FACESIZE - 1)
            break;
        length += step;
    }
    std::copy_n(faceName ? faceName : "", length, logFont.lfFaceName);
    return CreatePointFontIndirect(&logFont, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc)
{
    if (!logFont)
        return FALSE;
    // A display context is opened only when dc offers no handle; otherwise display stays null,
    // which is how the next line knows to ask dc.
    HDC display = dc && dc->m_hDC ? nullptr : ::CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    const int dpiY = ::GetDeviceCaps(display ? display : dc->m_hDC, LOGPIXELSY);
    ::DeleteDC(display);
    // The copy keeps the caller's structure in tenths of a point, so it can be used again.
    LOGFONT scaled = *logFont;
    // Tenths of a point at 72 points an inch, truncated as the class library does.
    const long long pixels = static_cast<long long>(dpiY) * logFont->lfHeight / 720;
    // A negative lfHeight asks for the character height rather than the cell height. At 96 dots an
    // inch, 120 tenths give 96 * 120 / 720 = 16 and so -16, while 80 give 10.67, cut to -10. A
    // negative size on input ends up the same.
    scaled.lfHeight = -LONG(pixels < 0 ? -pixels : pixels);
    return CreateFontIndirect(&scaled);
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    return GetObject(sizeof(LOGFONT), logFont);
}

CBrush* CBrush::FromHandle(HBRUSH handle)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(handle));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    return Attach(::GetSysColorBrush(index));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Attach(::CreateBrushIndirect(logBrush));
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    return GetObject(sizeof(LOGBRUSH), logBrush);
}

CPen* CPen::FromHandle(HPEN handle)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(handle));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    return GetObject(sizeof(LOGPEN), logPen);
}

CBitmap* CBitmap::FromHandle(HBITMAP handle)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(handle));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // The number travels inside the pointer to the overload by name. Resource numbers have 16
    // bits, so the WORD cast drops anything above 65535.
    return LoadBitmap(MAKEINTRESOURCE(WORD(nIDResource)));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // The test comes first, so without a dc no bitmap is created and the answer is FALSE.
    return dc && Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    return GetObject(sizeof(BITMAP), bitmap);
}

CRgn* CRgn::FromHandle(HRGN handle)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(handle));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(*this, left, top, right, bottom);
}

void CRgn::SetRectRgn(LPCRECT rect)
{
    SetRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    return ::GetRgnBox(*this, rect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

// ---- CDC ----

CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    HandleMaps& maps = Maps();
    if (auto it = maps.dcs.find(dc); it != maps.dcs.end())
        return it->second;
    // The first call for a handle puts an empty slot in the map, which the block below fills;
    // later calls find it filled.
    auto& temp = maps.tempDCs[dc];
    if (!temp) {
        temp.reset(new CDC);
        temp->m_hDC = dc;
        temp->m_hAttribDC = dc;
    }
    return temp.get();
}

void CDC::DeleteTempMap()
{
    Maps().tempDCs.clear();
}

BOOL CDC::Attach(HDC dc)
{
    // The same rule as for GDI objects: a null handle or a context already held gives FALSE and
    // changes nothing.
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    m_hAttribDC = dc;
    Maps().dcs[dc] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc) {
        auto it = Maps().dcs.find(dc);
        if (it != Maps().dcs.end() && it->second == this)
            Maps().dcs.erase(it);
    }
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // The context leaves the map before it is freed, as in CGdiObject::DeleteObject.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData)
{
    return Attach(::CreateIC(driver, device, output, initData));
}

CPen* CDC::SelectObject(CPen* pen)
{
    // The replaced pen comes back as a wrapper, a temporary one if nobody attached its handle.
    // Select it back before the new pen is deleted and before idle time clears the temporary
    // wrappers.
    return static_cast<CPen*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(pen))));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(brush))));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(font))));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(bitmap))));
}

int CDC::SelectObject(CRgn* region)
{
    // A region becomes the clip of the context instead of changing places with an earlier object,
    // so there is nothing to select back.
    return SelectClipRgn(region);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(object)));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return ::SelectObject(m_hDC, object);
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const
{
    return static_cast<CPen*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return static_cast<CFont*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

int CDC::SelectClipRgn(CRgn* region)
{
    // A null region gives a null handle, which removes the clip. GDI keeps a copy, so the CRgn may
    // be changed or deleted straight afterwards.
    return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region)));
}

CPoint CDC::MoveTo(int x, int y)
{
    CPoint previous;
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::GetCurrentPosition() const
{
    CPoint position;
    ::GetCurrentPositionEx(m_hDC, &position);
    return position;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    ::FillRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush)));
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush)));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Right and bottom lie just outside the fill: x = 10 with cx = 5 covers the columns 10 to 14.
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The later calls own the shared corners. For x = 10, y = 10, cx = 5, cy = 4 the top line
    // covers columns 10 to 13 and the left line rows 10 to 12; the right column 14 and the bottom
    // row 13 run their full length, so the top right and bottom left pixels get bottomRight. That
    // colour also stays behind as the background colour.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop)
{
    // A null source is passed on as a null handle, which suits raster operations that read no
    // source.
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY,
                        sourceWidth, sourceHeight, rop);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    CSize size;
    ::GetTextExtentPoint32(m_hDC, text, count, &size);
    return size;
}

// ---- Printing ----

int CDC::StartDoc(LPCTSTR docName)
{
    DOCINFO info;
    info.lpszDocName = docName;
    return ::StartDoc(m_hDC, &info);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}
