/*
 * Keeps GDI objects and device contexts in one registry of numbered handles and answers the Win32
 * calls that create, select, query and delete them. Each context state, current or saved, holds
 * the objects selected into it; deleting a held object only marks it, and the last release erases
 * it. Handles from callers are looked up with Live, which refuses marked objects, and those inside
 * a context with Held, which still finds them. Snapshot gathers a context's settings into one
 * value with brush colours and clip worked out. Screen sizes and system colours come from one
 * replaceable set of display values.
 */
#include "platform/win/WinGdi.h"

#include "platform/base/CString.h"
#include "platform/base/Mbcs.h"
#include "platform/win/CRect.h"
#include "platform/win/DrawingSurface.h"
#include "platform/win/GdiState.h"
#include "platform/win/RecordingDC.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace gdi;

namespace {

// Read afresh at each query, so values given to SetDisplayMetrics take effect at once, also for
// system colour brushes already handed out.
DisplayMetrics g_display;

// Bitmaps larger than this fail to be created, as they would for want of memory.
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;
// One slot for each index from 0 to DEFAULT_GUI_FONT, the highest that is served.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

constexpr UINT_PTR kFirstHandle = 0x10000; // above the system colour pseudo-brushes

// The two maps own what they hold. The stock, system colour and default bitmap slots are null
// until first asked for and then hold handles into objects.
struct Registry {
    UINT_PTR lastHandle = kFirstHandle;
    int deadHandleUses = 0;
    std::map<UINT_PTR, std::unique_ptr<GdiObject>> objects;
    std::map<UINT_PTR, std::unique_ptr<DeviceContext>> contexts;
    HGDIOBJ stock[kStockCount] = {};
    HBRUSH sysColorBrushes[kSysColorCount] = {};
    HBITMAP defaultBitmap = nullptr;
};

// Never destroyed: static objects of the program (the application's fonts) delete their GDI
// objects after every other static of the program is gone.
template <class T> union Immortal {
    // A union does not construct or destroy a member of class type by itself: value is built here
    // by name, and the empty destructor leaves it alive at exit.
    Immortal() : value() {}
    ~Immortal() {}
    T value;
};

// Built at the first call, so static objects that make fonts before main find it ready whatever
// the order of initialisation.
Registry& Gdi()
{
    static Immortal<Registry> registry;
    return registry.value;
}

UINT_PTR NewHandle()
{
    // Objects and contexts draw on one counter, 0x10004 first and then 0x10008, so a number never
    // names both. WasIssued relies on the step of 4.
    return Gdi().lastHandle += 4;
}

// A handle this layer handed out once and that names no device context: an object, perhaps one
// deleted since (handles are never given out twice).
bool WasIssued(HGDIOBJ handle)
{
    const auto value = reinterpret_cast<UINT_PTR>(handle);
    return value > kFirstHandle && value <= Gdi().lastHandle && value % 4 == 0 &&
           !Gdi().contexts.count(value);
}

// Takes ownership of the object. Handle only sets the pointer type returned; the checks go by the
// type stored in the object.
template <class Handle> Handle Register(std::unique_ptr<GdiObject> object)
{
    const UINT_PTR handle = NewHandle();
    Gdi().objects[handle] = std::move(object);
    return reinterpret_cast<Handle>(handle);
}

// ---- objects ----

std::unique_ptr<GdiObject> NewObject(DWORD type)
{
    auto object = std::make_unique<GdiObject>();
    object->type = type;
    return object;
}

std::unique_ptr<GdiObject> FontObject(const LOGFONT& font)
{
    auto object = NewObject(OBJ_FONT);
    object->font = font;
    // A caller's LOGFONT may fill the whole field with no ending zero, and later readers take it
    // as a string.
    object->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return object;
}

std::unique_ptr<GdiObject> BrushObject(UINT style, COLORREF color)
{
    auto object = NewObject(OBJ_BRUSH);
    object->brush = LOGBRUSH{style, color, 0};
    return object;
}

std::unique_ptr<GdiObject> PenObject(UINT style, int width, COLORREF color)
{
    auto object = NewObject(OBJ_PEN);
    object->pen = LOGPEN{style, POINT{std::max(width, 0), 0}, color};
    return object;
}

// One COLORREF is kept per pixel whatever the depth, row by row from the top, and all start black.
// Sizes must not be negative; CreateBitmap checks them.
std::unique_ptr<GdiObject> BitmapObject(int width, int height, int bitsPixel)
{
    auto object = NewObject(OBJ_BITMAP);
    object->bitmap.width = width;
    object->bitmap.height = height;
    object->bitmap.bitsPixel = bitsPixel;
    object->bitmap.pixels.assign(size_t(width) * size_t(height), 0);
    return object;
}

// Copies a face name, cut to the field without splitting a double-byte character.
void CopyFaceName(char (&field)[LF_FACESIZE], const char* face)
{
    // Clearing the whole field ends the name with a zero and leaves no stray bytes after it.
    std::memset(field, 0, sizeof field);
    if (!face)
        return;
    int length = 0;
    while (face[length]) {
        const int step = MbcsCharLength(face + length, int(std::strlen(face + length)));
        // At most 31 bytes fit before the ending zero. With 30 bytes taken, a double-byte
        // character would make 32, so the name stops at 30.
        if (length + step > LF_FACESIZE - 1)
            break;
        length += step;
    }
    std::memcpy(field, face, size_t(length));
}

// A positive height is that of the character cell, a negative one that of the characters without
// internal leading, as in Win32.
LOGFONT StockFont(LONG height, LONG weight, BYTE pitch, const char* face)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfPitchAndFamily = pitch;
    CopyFaceName(font.lfFaceName, face);
    return font;
}

std::unique_ptr<GdiObject> MakeStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return BrushObject(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return BrushObject(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return BrushObject(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return BrushObject(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return BrushObject(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return BrushObject(BS_NULL, 0);
    case WHITE_PEN:
        return PenObject(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return PenObject(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return PenObject(PS_NULL, 0, 0);
    case OEM_FIXED_FONT:
        return FontObject(StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"));
    case ANSI_FIXED_FONT:
        return FontObject(StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    case SYSTEM_FIXED_FONT:
        return FontObject(StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "FixedSys"));
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return FontObject(StockFont(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "System"));
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        return FontObject(StockFont(-12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "ＭＳ Ｐゴシック"));
    case DEFAULT_PALETTE:
        return NewObject(OBJ_PAL);
    // An index that names no stock object, such as 9, ends here, and Stock passes the null on
    // without filling its slot.
    default:
        return nullptr;
    }
}

// Makes each object on first use and keeps it. The index is not checked here: callers must keep it
// from 0 to kStockCount - 1.
HGDIOBJ Stock(int index)
{
    HGDIOBJ& slot = Gdi().stock[index];
    if (!slot) {
        std::unique_ptr<GdiObject> object = MakeStockObject(index);
        if (!object)
            return nullptr;
        // The mark makes DeleteObject leave the object alone and keeps it out of the live object
        // count.
        object->stock = true;
        slot = Register<HGDIOBJ>(std::move(object));
    }
    return slot;
}

// Every new memory context holds this 1 x 1 monochrome bitmap until another is selected.
HBITMAP DefaultBitmap()
{
    if (!Gdi().defaultBitmap) {
        std::unique_ptr<GdiObject> object = BitmapObject(1, 1, 1);
        // Marked as stock so that many memory contexts can hold it at once; SelectObject limits
        // other bitmaps to one context.
        object->stock = true;
        Gdi().defaultBitmap = Register<HBITMAP>(std::move(object));
    }
    return Gdi().defaultBitmap;
}

// Uses Held, not Live: SaveDC may copy a state whose object is already marked for deletion, and
// that copy needs its own count too. A null handle is passed over.
void Hold(HGDIOBJ handle)
{
    if (GdiObject* object = Held(handle))
        ++object->holds;
}

void Let(HGDIOBJ handle)
{
    GdiObject* object = Held(handle);
    // The count drops inside the condition; while other states still hold the object, nothing more
    // happens.
    if (!object || --object->holds > 0)
        return;
    // With the last hold gone, a bitmap may be selected into another context, and a deletion put
    // off by DeleteObject is carried out.
    object->selectedInto = nullptr;
    if (object->deletePending)
        Gdi().objects.erase(reinterpret_cast<UINT_PTR>(handle));
}

void HoldState(const DcState& state)
{
    Hold(state.font);
    Hold(state.brush);
    Hold(state.pen);
    Hold(state.bitmap);
}

void LetState(const DcState& state)
{
    Let(state.font);
    Let(state.brush);
    Let(state.pen);
    Let(state.bitmap);
}

// A system colour index + 1 stands for that colour's brush, as in a window class.
bool IsSysColorPseudoBrush(HBRUSH brush)
{
    // These small numbers cannot meet a real handle, since those start above kFirstHandle.
    const UINT_PTR value = reinterpret_cast<UINT_PTR>(brush);
    return value >= 1 && value <= UINT_PTR(kSysColorCount);
}

// A system colour brush stores just its index, so its colour is looked up at each use and follows
// a change of the display values.
LOGBRUSH ResolvedBrush(const GdiObject& brush)
{
    LOGBRUSH resolved = brush.brush;
    if (brush.sysColor >= 0)
        resolved.lbColor = GetSysColor(brush.sysColor);
    return resolved;
}

// ---- device contexts ----

HDC RegisterDC(std::unique_ptr<DeviceContext> context)
{
    context->state.font = static_cast<HFONT>(Stock(SYSTEM_FONT));
    context->state.brush = static_cast<HBRUSH>(Stock(WHITE_BRUSH));
    context->state.pen = static_cast<HPEN>(Stock(BLACK_PEN));
    // Only memory contexts draw on a bitmap; the other kinds are bounded by their visible
    // rectangle instead.
    if (context->kind == ContextKind::Memory)
        context->state.bitmap = DefaultBitmap();
    // DeleteDC later releases one hold for each object of the state, so they have to be counted
    // here.
    HoldState(context->state);
    const UINT_PTR handle = NewHandle();
    Gdi().contexts[handle] = std::move(context);
    return reinterpret_cast<HDC>(handle);
}

RECT VisibleArea(const DeviceContext& dc)
{
    if (PixelBitmap* pixels = Pixels(dc))
        return pixels->Bounds();
    return dc.visible;
}

int Complexity(const RECT& rect)
{
    return IsRectEmpty(&rect) ? NULLREGION : SIMPLEREGION;
}

} // namespace

namespace gdi {

// An object marked for deletion counts as gone, even while a context still draws with it. Type 0
// accepts an object of whatever type.
GdiObject* Live(HGDIOBJ handle, DWORD type)
{
    auto it = Gdi().objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == Gdi().objects.end() || it->second->deletePending || (type && it->second->type != type))
        return nullptr;
    return it->second.get();
}

// Also finds objects marked for deletion, so a context can go on using a pen or font that was
// deleted while selected.
GdiObject* Held(HGDIOBJ handle)
{
    auto it = Gdi().objects.find(reinterpret_cast<UINT_PTR>(handle));
    return it == Gdi().objects.end() ? nullptr : it->second.get();
}

DeviceContext* FindDC(HDC dc)
{
    auto it = Gdi().contexts.find(reinterpret_cast<UINT_PTR>(dc));
    return it == Gdi().contexts.end() ? nullptr : it->second.get();
}

// No colour means that nothing is painted, which differs from painting black.
std::optional<COLORREF> BrushColor(const LOGBRUSH& brush)
{
    if (brush.lbStyle == BS_NULL)
        return std::nullopt;
    return brush.lbColor;
}

// False means a bad handle. A null brush is a success that leaves color empty, so callers must
// check both.
bool FindBrushColor(HBRUSH brush, std::optional<COLORREF>& color)
{
    if (IsSysColorPseudoBrush(brush)) {
        color = GetSysColor(int(reinterpret_cast<UINT_PTR>(brush)) - 1);
        return true;
    }
    GdiObject* object = Live(brush, OBJ_BRUSH);
    if (!object)
        return false;
    color = BrushColor(ResolvedBrush(*object));
    return true;
}

// Points into the bitmap object itself, so it must not be kept past the bitmap's release. Contexts
// other than memory ones give null.
PixelBitmap* Pixels(const DeviceContext& dc)
{
    if (dc.kind != ContextKind::Memory)
        return nullptr;
    GdiObject* bitmap = Held(dc.state.bitmap);
    return bitmap ? &bitmap->bitmap : nullptr;
}

// The clip only ever narrows the visible area; a clip reaching past the bitmap or window is cut to
// it.
RECT ClipBox(const DeviceContext& dc)
{
    RECT box = VisibleArea(dc);
    if (dc.state.clipped)
        IntersectRect(&box, &box, &dc.state.clip);
    return box;
}

const LOGFONT& CurrentFont(const DeviceContext& dc)
{
    // Static, so that the returned reference stays valid when the context has no font object.
    static const LOGFONT none{};
    GdiObject* font = Held(dc.state.font);
    return font ? font->font : none;
}

// Everything is copied by value, so later changes to the context or deleted objects do not alter a
// snapshot already taken.
DrawState Snapshot(const DeviceContext& dc)
{
    DrawState state;
    state.textColor = dc.state.textColor;
    state.bkColor = dc.state.bkColor;
    state.bkMode = dc.state.bkMode;
    state.textAlign = dc.state.textAlign;
    state.font = CurrentFont(dc);
    if (GdiObject* pen = Held(dc.state.pen))
        state.pen = pen->pen;
    if (GdiObject* brush = Held(dc.state.brush))
        state.brush = ResolvedBrush(*brush);
    state.clip = ClipBox(dc);
    return state;
}

RECT NormalisedRect(int left, int top, int right, int bottom)
{
    CRect rect(left, top, right, bottom);
    rect.NormalizeRect();
    return rect;
}

} // namespace gdi

// ---- the display ----

void SetDisplayMetrics(const DisplayMetrics& metrics)
{
    g_display = metrics;
}

const DisplayMetrics& GetDisplayMetrics()
{
    return g_display;
}

COLORREF GetSysColor(int index)
{
    return index >= 0 && index < kSysColorCount ? g_display.sysColors[index] : 0;
}

int GetSystemMetrics(int index)
{
    const DisplayMetrics& d = g_display;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return d.screenWidth;
    case SM_CYSCREEN:
        return d.screenHeight;
    case SM_CYFULLSCREEN: // the client height of a maximized window
        return d.screenHeight - d.captionHeight;
    case SM_CYCAPTION:
        return d.captionHeight;
    case SM_CYMENU:
        return d.menuHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return d.scrollBarSize;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return d.borderSize;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return d.edgeSize;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return d.dialogFrameSize;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return d.frameSize;
    case SM_CXICON:
    case SM_CYICON:
        return d.iconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return d.smallIconSize;
    default:
        return 0;
    }
}

HDC CreateIC(const char* driver, const char*, const char*, const void*)
{
    // The display is the one device served, its name in upper or lower case; the other arguments
    // are ignored.
    if (!driver || CString(driver).CompareNoCase("DISPLAY") != 0)
        return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->kind = ContextKind::Information;
    return RegisterDC(std::move(context));
}

BOOL DeleteDC(HDC dc)
{
    auto it = Gdi().contexts.find(reinterpret_cast<UINT_PTR>(dc));
    if (it == Gdi().contexts.end())
        return FALSE;
    // Taken out of the map but kept alive to the end of the function, since its states are still
    // needed to release their holds.
    std::unique_ptr<DeviceContext> context = std::move(it->second);
    Gdi().contexts.erase(it);
    // SaveDC counted every saved state separately, so each needs its own release; otherwise
    // objects deleted while selected would stay in the registry.
    for (const DcState& saved : context->saved)
        LetState(saved);
    LetState(context->state);
    return TRUE;
}

// Every device context of this program draws on the display, so each answers with its values.
int GetDeviceCaps(HDC dc, int index)
{
    const DeviceContext* context = FindDC(dc);
    if (!context)
        return 0;
    // Set by SetPrinterPage. Only the page's size, resolution and technology differ; other indexes
    // fall through to the display's answers.
    if (context->pageDpi > 0) {
        switch (index) {
        case HORZRES:
            return context->pageSize.cx;
        case VERTRES:
            return context->pageSize.cy;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return context->pageDpi;
        case TECHNOLOGY:
            return DT_RASPRINTER;
        default:
            break;
        }
    }
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZRES:
        return g_display.screenWidth;
    case VERTRES:
        return g_display.screenHeight;
    case BITSPIXEL: {
        const PixelBitmap* pixels = Pixels(*context);
        return pixels ? pixels->bitsPixel : 32;
    }
    case PLANES:
        return 1;
    case LOGPIXELSX:
        return g_display.dpiX;
    case LOGPIXELSY:
        return g_display.dpiY;
    default:
        return 0;
    }
}

// ---- the seam ----

HDC CreateSurfaceDC(CDrawingSurface& surface, int width, int height)
{
    auto context = std::make_unique<DeviceContext>();
    context->kind = ContextKind::Surface;
    context->surface = &surface;
    context->visible = RECT{0, 0, std::max(width, 0), std::max(height, 0)};
    return RegisterDC(std::move(context));
}

HDC CreateSurfaceDC(std::unique_ptr<CDrawingSurface> surface, int width, int height)
{
    if (!surface)
        return nullptr;
    // The reference is taken before the pointer is moved into the context. The object itself does
    // not move, so the context's surface pointer stays good.
    CDrawingSurface& target = *surface;
    HDC dc = CreateSurfaceDC(target, width, height);
    FindDC(dc)->ownedSurface = std::move(surface);
    return dc;
}

CDrawingSurface* GetSurface(HDC dc)
{
    DeviceContext* context = FindDC(dc);
    return context ? context->surface : nullptr;
}

void SetVisibleRect(HDC dc, const RECT& rect)
{
    // Only narrows: the new area is the part common to the old one and rect, and no later call
    // here can widen it.
    if (DeviceContext* context = FindDC(dc))
        IntersectRect(&context->visible, &context->visible, &rect);
}

void SetPrinterPage(HDC dc, SIZE page, int dpi)
{
    if (DeviceContext* context = FindDC(dc)) {
        context->pageSize = page;
        context->pageDpi = dpi;
        // Replaces the visible area with the whole page, where SetVisibleRect would cut it down.
        context->visible = RECT{0, 0, std::max(int(page.cx), 0), std::max(int(page.cy), 0)};
    }
}

int GetDeadGdiHandleUseCount()
{
    return Gdi().deadHandleUses;
}

int GetLiveGdiObjectCount()
{
    // Counts all contexts but leaves out objects marked as stock, which are made on first use and
    // stay; counting them would make the number grow without a leak.
    const Registry& gdi = Gdi();
    const auto owned = std::count_if(gdi.objects.begin(), gdi.objects.end(),
                                     [](const auto& entry) { return !entry.second->stock; });
    return int(owned) + int(gdi.contexts.size());
}

// ---- objects ----

HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    return logFont ? Register<HFONT>(FontObject(*logFont)) : nullptr;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = BYTE(italic);
    font.lfUnderline = BYTE(underline);
    font.lfStrikeOut = BYTE(strikeOut);
    font.lfCharSet = BYTE(charSet);
    font.lfOutPrecision = BYTE(outPrecision);
    font.lfClipPrecision = BYTE(clipPrecision);
    font.lfQuality = BYTE(quality);
    font.lfPitchAndFamily = BYTE(pitchAndFamily);
    CopyFaceName(font.lfFaceName, faceName);
    return CreateFontIndirect(&font);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return Register<HBRUSH>(BrushObject(BS_SOLID, color));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    // Hatched and pattern brushes are refused, so the brushes kept here are either one colour or
    // nothing.
    if (!logBrush || (logBrush->lbStyle != BS_SOLID && logBrush->lbStyle != BS_NULL))
        return nullptr;
    return Register<HBRUSH>(BrushObject(logBrush->lbStyle, logBrush->lbColor));
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    HBRUSH& slot = Gdi().sysColorBrushes[index];
    if (!slot) {
        // The 0 is never used as a colour: the index set next makes ResolvedBrush look up the
        // current one.
        std::unique_ptr<GdiObject> object = BrushObject(BS_SOLID, 0);
        object->sysColor = index;
        object->stock = true;
        slot = Register<HBRUSH>(std::move(object));
    }
    return slot;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    return Register<HPEN>(PenObject(UINT(style), width, color));
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    // A LOGPEN keeps its width in x; y is ignored.
    return logPen ? CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor) : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    // As in Win32, an empty bitmap is the shared 1 x 1 monochrome one. The caller may pass it to
    // DeleteObject, which leaves it in place.
    if (width == 0 || height == 0)
        return DefaultBitmap();
    // Widened before multiplying, as 65536 x 65536 would overflow an int. A bitmap of 8192 x 8192
    // just reaches the limit and is still made.
    if (static_cast<long long>(width) * height > kMaxBitmapPixels)
        return nullptr;
    std::unique_ptr<GdiObject> object = BitmapObject(width, height, int(bitsPerPixel));
    if (bits) {
        const BYTE* data = static_cast<const BYTE*>(bits);
        // Monochrome rows are padded to whole 16-bit words: 17 pixels take (17 + 15) / 16 * 2 = 4
        // bytes. Rows of 32-bit pixels need no padding.
        const size_t rowBytes = bitsPerPixel == 1 ? size_t((width + 15) / 16 * 2) : size_t(width) * 4;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = data + size_t(y) * rowBytes;
            for (int x = 0; x < width; ++x) {
                COLORREF& pixel = object->bitmap.pixels[size_t(y) * size_t(width) + size_t(x)];
                // The leftmost pixel is the top bit of its byte, and a set bit is white: pixel 10
                // is bit 0x20 of byte 1. Pixels of 32 bits lie as blue, green, red and a fourth
                // byte that is ignored.
                if (bitsPerPixel == 1)
                    pixel = (row[x / 8] & (0x80 >> (x % 8))) ? RGB(255, 255, 255) : 0;
                else
                    pixel = RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            }
        }
    }
    return Register<HBITMAP>(std::move(object));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    const DeviceContext* context = FindDC(dc);
    if (!context)
        return nullptr;
    // A memory context passes on the depth of its selected bitmap, so a new one, still holding the
    // default bitmap, yields a monochrome result.
    const PixelBitmap* pixels = Pixels(*context);
    return CreateBitmap(width, height, 1, pixels ? UINT(pixels->bitsPixel) : 32, nullptr);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    std::unique_ptr<GdiObject> object = NewObject(OBJ_REGION);
    object->region = NormalisedRect(left, top, right, bottom);
    // Every empty region is stored as 0, 0, 0, 0, so GetRgnBox does not give back the odd edges it
    // was made from.
    if (IsRectEmpty(&object->region))
        SetRectEmpty(&object->region);
    return Register<HRGN>(std::move(object));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    GdiObject* object = Live(region, OBJ_REGION);
    if (!object)
        return FALSE;
    object->region = NormalisedRect(left, top, right, bottom);
    if (IsRectEmpty(&object->region))
        SetRectEmpty(&object->region);
    return TRUE;
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    GdiObject* object = Live(region, OBJ_REGION);
    if (!object || !rect)
        return ERROR;
    *rect = object->region;
    // An empty region still succeeds, with NULLREGION; ERROR is kept for a bad handle or a null
    // rect.
    return Complexity(*rect);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    GdiObject* object = Live(region, OBJ_REGION);
    return object && PtInRect(&object->region, POINT{x, y});
}

// With a null buffer it answers the size needed. Otherwise it copies at most size bytes, so a
// short buffer gets just the head of the structure, and the result is the number of bytes copied.
int GetObject(HGDIOBJ handle, int size, LPVOID buffer)
{
    GdiObject* object = Live(handle);
    if (!object)
        return 0;
    // Declared outside the switch because data may point to them until the copy at the end.
    LOGBRUSH brush{};
    BITMAP bitmap{};
    const void* data = nullptr;
    int needed = 0;
    switch (object->type) {
    case OBJ_FONT:
        data = &object->font;
        needed = sizeof(LOGFONT);
        break;
    case OBJ_PEN:
        data = &object->pen;
        needed = sizeof(LOGPEN);
        break;
    case OBJ_BRUSH:
        brush = ResolvedBrush(*object);
        data = &brush;
        needed = sizeof(LOGBRUSH);
        break;
    case OBJ_BITMAP: {
        const PixelBitmap& pixels = object->bitmap;
        const LONG rowBytes = pixels.bitsPixel == 1 ? (pixels.width + 15) / 16 * 2 : pixels.width * 4;
        // The bits pointer is null, since pixels are kept as COLORREFs and not in the row layout
        // that rowBytes describes.
        bitmap = BITMAP{0, pixels.width, pixels.height, rowBytes, 1, WORD(pixels.bitsPixel), nullptr};
        data = &bitmap;
        needed = sizeof(BITMAP);
        break;
    }
    default:
        return 0;
    }
    if (!buffer)
        return needed;
    const int copied = std::min(std::max(size, 0), needed);
    std::memcpy(buffer, data, size_t(copied));
    return copied;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    if (GdiObject* object = Live(handle))
        return object->type;
    // The same handle cannot name both an object and a context, so the order of the two lookups
    // does not matter.
    if (DeviceContext* context = FindDC(reinterpret_cast<HDC>(handle)))
        return context->kind == ContextKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = Live(handle);
    if (!object)
        return FALSE;
    // Answers success without deleting, so programs may delete stock objects and system colour
    // brushes as Win32 lets them.
    if (object->stock)
        return TRUE;
    // From here Live refuses the handle, while contexts holding the object go on using it until
    // Let drops the last hold.
    if (object->holds > 0)
        object->deletePending = true;
    else
        Gdi().objects.erase(reinterpret_cast<UINT_PTR>(handle));
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    return index >= 0 && index < kStockCount ? Stock(index) : nullptr;
}

// ---- device context state ----

HDC CreateCompatibleDC(HDC dc)
{
    // Null is allowed and means the display; a handle that names no context fails.
    if (dc && !FindDC(dc))
        return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->kind = ContextKind::Memory;
    // The context owns its surface, which goes with it in DeleteDC.
    context->ownedSurface = std::make_unique<CRecordingDC>();
    context->surface = context->ownedSurface.get();
    return RegisterDC(std::move(context));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
    DeviceContext* context = FindDC(dc);
    GdiObject* object = Live(handle);
    // Counts handles of objects since deleted, or marked so while still selected. Null and numbers
    // never handed out are not counted.
    if (!object && WasIssued(handle))
        ++Gdi().deadHandleUses;
    if (!context || !object)
        return nullptr;
    DcState& state = context->state;
    HGDIOBJ previous = nullptr;
    switch (object->type) {
    case OBJ_FONT:
        previous = std::exchange(state.font, static_cast<HFONT>(handle));
        break;
    case OBJ_BRUSH:
        previous = std::exchange(state.brush, static_cast<HBRUSH>(handle));
        break;
    case OBJ_PEN:
        previous = std::exchange(state.pen, static_cast<HPEN>(handle));
        break;
    case OBJ_BITMAP:
        if (context->kind != ContextKind::Memory)
            return nullptr;
        // A bitmap can be in one context at a time, as in Win32; selecting it again into the same
        // one is allowed.
        if (!object->stock && object->selectedInto && object->selectedInto != dc)
            return nullptr;
        if (!object->stock)
            object->selectedInto = dc;
        previous = std::exchange(state.bitmap, static_cast<HBITMAP>(handle));
        break;
    // A region is copied into the clip and not held, so the answer is the clip's complexity, not a
    // previous handle.
    case OBJ_REGION: {
        const int complexity = SelectClipRgn(dc, static_cast<HRGN>(handle));
        return complexity == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(INT_PTR(complexity));
    }
    default:
        return nullptr;
    }
    // Hold comes before Let for the case where the object is already selected: released first, its
    // count could reach zero and clear selectedInto while the bitmap is still in use.
    Hold(handle);
    Let(previous);
    return previous;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    const DeviceContext* context = FindDC(dc);
    if (!context)
        return nullptr;
    switch (type) {
    case OBJ_FONT:
        return context->state.font;
    case OBJ_BRUSH:
        return context->state.brush;
    case OBJ_PEN:
        return context->state.pen;
    case OBJ_BITMAP:
        return context->state.bitmap;
    default:
        return nullptr;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return CLR_INVALID;
    return std::exchange(context->state.textColor, color);
}

COLORREF GetTextColor(HDC dc)
{
    const DeviceContext* context = FindDC(dc);
    return context ? context->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return CLR_INVALID;
    return std::exchange(context->state.bkColor, color);
}

COLORREF GetBkColor(HDC dc)
{
    const DeviceContext* context = FindDC(dc);
    return context ? context->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    DeviceContext* context = FindDC(dc);
    // 0 means failure and leaves the mode as it was; both valid modes are nonzero.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(context->state.bkMode, mode);
}

int GetBkMode(HDC dc)
{
    const DeviceContext* context = FindDC(dc);
    return context ? context->state.bkMode : 0;
}

UINT SetTextAlign(HDC dc, UINT align)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return GDI_ERROR;
    return std::exchange(context->state.textAlign, align);
}

UINT GetTextAlign(HDC dc)
{
    const DeviceContext* context = FindDC(dc);
    return context ? context->state.textAlign : GDI_ERROR;
}

COLORREF GetNearestColor(HDC dc, COLORREF color)
{
    const DeviceContext* context = FindDC(dc);
    if (!context)
        return CLR_INVALID;
    const PixelBitmap* pixels = Pixels(*context);
    return ColorAtDepth(pixels ? pixels->bitsPixel : 32, color);
}

int SetMapMode(HDC dc, int mode)
{
    // Only MM_TEXT is accepted, so logical units are always pixels; other modes answer 0.
    return FindDC(dc) && mode == MM_TEXT ? MM_TEXT : 0;
}

int GetMapMode(HDC dc)
{
    return FindDC(dc) ? MM_TEXT : 0;
}

int SaveDC(HDC dc)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return 0;
    context->saved.push_back(context->state);
    // The saved copy names the same objects as the current state, so each gets a second hold.
    // Selecting something else and deleting the old object then cannot take it from the saved
    // copy.
    HoldState(context->state);
    return int(context->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    const int depth = int(context->saved.size());
    // Negative levels count back from the newest: with three saved states, -1 is 3 and -3 is 1.
    // Level 0 fails the check below.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth)
        return FALSE;
    LetState(context->state);
    // The saved state's holds pass to the current one, so nothing is counted again here.
    context->state = context->saved[size_t(level - 1)];
    // States saved after the restored one are dropped and must release their holds: restoring
    // level 1 of three releases levels 2 and 3. The restored entry is removed too, but its holds
    // live on.
    for (size_t i = size_t(level); i < context->saved.size(); ++i)
        LetState(context->saved[i]);
    context->saved.resize(size_t(level - 1));
    return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return ERROR;
    const RECT rect{left, top, right, bottom};
    // The first rectangle becomes the clip as it is; later ones can only narrow it, until
    // SelectClipRgn or RestoreDC replaces it.
    if (context->state.clipped)
        IntersectRect(&context->state.clip, &context->state.clip, &rect);
    else
        context->state.clip = rect;
    context->state.clipped = true;
    return Complexity(ClipBox(*context));
}

int SelectClipRgn(HDC dc, HRGN region)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return ERROR;
    // A null region removes the clip and leaves the whole visible area.
    if (!region) {
        context->state.clipped = false;
    } else {
        GdiObject* object = Live(region, OBJ_REGION);
        if (!object)
            return ERROR;
        context->state.clipped = true;
        // Copied, so the caller may change or delete the region afterwards without moving the
        // clip.
        context->state.clip = object->region;
    }
    return Complexity(ClipBox(*context));
}

int GetClipBox(HDC dc, LPRECT rect)
{
    const DeviceContext* context = FindDC(dc);
    if (!context || !rect)
        return ERROR;
    *rect = ClipBox(*context);
    // An intersection that is empty is given back as 0, 0, 0, 0 along with NULLREGION.
    if (IsRectEmpty(rect))
        SetRectEmpty(rect);
    return Complexity(*rect);
}
