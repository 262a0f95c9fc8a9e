#pragma once
// The seam between device contexts and what they draw on. The GDI layer keeps every device
// context's state (objects, colours, modes, clip, saved states), resolves it for each drawing
// call, and hands the call to the context's surface as one DrawRecord: the headless backend
// records it (CRecordingDC), the Qt backend paints it. Memory contexts belong to the layer: it
// paints their bitmaps' pixels itself, and a surface that is asked to copy from one gets them.
#include "platform/win/WinGdi.h"

#include <memory>
#include <string>
#include <vector>

// The calls that reach a surface, one record each (FillSolidRect and Draw3dRect arrive as the
// ExtTextOut calls they are made of).
enum class DrawKind {
    TextOut,       // pt: top left of the text; rect: the text's cells
    ExtTextOut,    // pt as TextOut; rect: the call's rectangle (empty when none); flags: ETO_*
    TabbedTextOut, // pt as TextOut; rect: the text's cells; advances: a tab's covers the gap
    DrawText,      // one record a line of the layout; pt: the line's top left; rect: the
                   // formatting rectangle; flags: DT_*; text: as shown (prefixes, tabs, ellipsis done)
    FillRect,      // rect; color: the brush's
    FrameRect,     // rect; color: the brush's
    InvertRect,    // rect
    DrawFocusRect, // rect
    Rectangle,     // rect as given; state: pen and brush
    LineTo,        // points: from, to
    Polyline,      // points
    PatBlt,        // rect: destination (normalised); rop; state.brush
    BitBlt,        // rect: destination; source: the source rectangle; rop
    StretchBlt,    // rect: destination; source: the source rectangle; rop
    SetPixel,      // pt; color: as set
    DrawEdge,      // rect: as given; edge: EDGE_*/BDR_*; flags: BF_*
};

// The attributes of a device context that a drawing call uses, as they were at the call.
struct DrawState {
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    LOGFONT font{};
    LOGPEN pen{};
    LOGBRUSH brush{}; // a system-colour brush with the colour it has now
    RECT clip{};      // the clip box: visible area and clip rectangle
};

struct DrawRecord {
    DrawKind kind = DrawKind::TextOut;
    RECT rect{};
    RECT source{};
    POINT pt{};
    std::vector<POINT> points;
    std::string text;          // CP932 bytes
    std::vector<int> advances; // one per byte of text
    UINT flags = 0;
    UINT edge = 0;
    DWORD rop = 0;
    COLORREF color = 0;
    DrawState state;

    bool IsText() const;
    // The cells of the text: from pt, as wide as the advances, one font height high.
    RECT TextBox() const;
};

// The pixels of a memory bitmap, rows top down, one COLORREF a pixel (0 or white when
// monochrome). Valid only during the call that passes it.
struct BitmapPixels {
    int width = 0;
    int height = 0;
    int bitsPixel = 32;
    const COLORREF* pixels = nullptr;

    COLORREF At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class CDrawingSurface {
public:
    virtual ~CDrawingSurface() = default;
    // source: for BitBlt and StretchBlt from a memory context, its bitmap; else nullptr.
    virtual void Draw(const DrawRecord& record, const BitmapPixels* source) = 0;
};

// A device context that draws on the given surface, which outlives it (the window system keeps
// one per window). width x height is the surface's extent; it is also the visible area until
// SetVisibleRect narrows it. Free with DeleteDC.
HDC CreateSurfaceDC(CDrawingSurface& surface, int width, int height);
// The same, owning the surface.
HDC CreateSurfaceDC(std::unique_ptr<CDrawingSurface> surface, int width, int height);
// nullptr for an information context or a bad handle.
CDrawingSurface* GetSurface(HDC dc);
// BeginPaint's update rectangle: drawing and the clip box stay inside it.
void SetVisibleRect(HDC dc, const RECT& rect);
// Makes the context a printer's: GetDeviceCaps reports the page and its resolution, and
// IsPrinting-style checks (GetDeviceCaps(TECHNOLOGY)) see a printer.
void SetPrinterPage(HDC dc, SIZE page, int dpi);

// The band fills that make up a DrawEdge, in drawing order, for surfaces that paint it from
// rectangles; interior gets the rectangle inside the border.
struct EdgeBand {
    RECT rect;
    COLORREF color;
};
std::vector<EdgeBand> DecomposeEdge(const RECT& rect, UINT edge, UINT flags, RECT* interior);

// The font model of WinGdi.h for surfaces that render text: the pixel height of the font and the
// width of one cell.
int FontPixelHeight(const LOGFONT& font);
int FontCellWidth(const LOGFONT& font);

// Device contexts and GDI objects alive now, stock objects not counted: a leak check for tests.
int GetLiveGdiObjectCount();
// How often a handle of an object already deleted was selected into a device context: a window
// drawing with a font (brush, pen) its owner freed. A check for tests.
int GetDeadGdiHandleUseCount();
