// The drawing calls of device contexts: each resolves the context's state into one record for its
// surface and, on a memory context, paints the bitmap's pixels.
#include "platform/win/WinGdi.h"

#include "platform/win/CRect.h"
#include "platform/win/GdiState.h"
#include "platform/win/GdiText.h"

#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

using namespace gdi;

namespace {

// One drawing call in progress: the context it draws on, the record its surface gets, and the
// pixels it paints when the context is a memory one.
struct Drawing {
    // Neither pointer is owned. Both are set by Begin and hold for this one call.
    DeviceContext* dc = nullptr;
    DrawRecord record;
    // Null when the context has no bitmap of its own, so each call tests it before painting.
    PixelBitmap* pixels = nullptr;

    // Comes first in a drawing call, and nothing else here may be used unless it returned true. An
    // unknown handle and an information context are refused, which makes the call fail without a
    // record.
    bool Begin(HDC handle, DrawKind kind)
    {
        dc = FindDC(handle);
        if (!dc || dc->kind == ContextKind::Information)
            return false;
        record.kind = kind;
        // A copy of the state as it is now. Changes that the call makes to the context later, such
        // as moving the current position, do not reach the record.
        record.state = Snapshot(*dc);
        pixels = Pixels(*dc);
        return true;
    }
    const RECT& Clip() const { return record.state.clip; }
    // Comes last, once the record is filled in. A context without a surface simply has no one to
    // tell.
    void Finish(const BitmapPixels* source = nullptr)
    {
        if (dc->surface)
            dc->surface->Draw(record, source);
    }
};

// No colour for a null pen, which the callers take as nothing to paint; they still hand over their
// record.
std::optional<COLORREF> PenColor(const LOGPEN& pen)
{
    if (pen.lopnStyle == PS_NULL)
        return std::nullopt;
    return pen.lopnColor;
}

// Where text of that width starts under the context's alignment; with TA_UPDATECP it starts at
// the current position, which moves past it.
POINT PlaceText(DeviceContext& dc, int x, int y, int width)
{
    // Read from the context and not from the record, because the current position may have to be
    // moved there as well.
    const UINT align = dc.state.textAlign;
    if (align & TA_UPDATECP) {
        x = dc.state.position.x;
        y = dc.state.position.y;
    }
    TEXTMETRIC metrics;
    GetModelTextMetrics(CurrentFont(dc), &metrics);
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The full mask is
    // therefore compared first; testing the single bit first would treat centred text as
    // right-aligned. For x 100 and width 40, centred text starts at 80 and right-aligned text at
    // 60.
    POINT pt{x, y};
    if ((align & TA_CENTER) == TA_CENTER)
        pt.x = x - width / 2;
    else if (align & TA_RIGHT)
        pt.x = x - width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        pt.y = y - metrics.tmAscent;
    else if (align & TA_BOTTOM)
        pt.y = y - metrics.tmHeight;
    if (align & TA_UPDATECP) {
        // The position goes to the far side of the text: its right end, or its left end when
        // right-aligned. Centred text leaves it where it was, and y does not change.
        if ((align & TA_CENTER) != TA_CENTER)
            dc.state.position.x = (align & TA_RIGHT) ? pt.x : pt.x + width;
    }
    return pt;
}

// Fills the text's cells with the background colour when the mode is OPAQUE.
void PaintTextBackground(Drawing& drawing, const RECT* limit)
{
    if (!drawing.pixels || drawing.record.state.bkMode != OPAQUE || drawing.record.text.empty())
        return;
    // Works on a copy of the clip box, narrowed to the limit if there is one, so the record keeps
    // the clip it was given.
    RECT clip = drawing.Clip();
    if (limit)
        IntersectRect(&clip, &clip, limit);
    FillPixels(*drawing.pixels, drawing.record.TextBox(), clip, drawing.record.state.bkColor);
}

int Sum(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}

// The source of a blit: a memory context's pixels, or none (a window has none to give).
struct BlitFrom {
    // Kept next to the pixels because a blit also needs the source context's background colour.
    DeviceContext* dc = nullptr;
    PixelBitmap* pixels = nullptr;
};

// A raster operation that reads no source succeeds at once without looking at the handle, so a
// null source is fine there. Otherwise the handle must be a context that can be drawn on; a window
// passes, but with null pixels.
bool FindBlitSource(HDC source, DWORD rop, BlitFrom& from)
{
    if (!RopUsesSource(rop))
        return true;
    from.dc = FindDC(source);
    if (!from.dc || from.dc->kind == ContextKind::Information)
        return false;
    from.pixels = Pixels(*from.dc);
    return true;
}

// The common path of PatBlt, BitBlt and StretchBlt. Both contexts are resolved before anything is
// painted, so a bad source leaves the destination untouched and its surface without a record.
BOOL Blit(HDC dc, DrawKind kind, const RECT& dest, HDC source, const RECT& sourceRect, DWORD rop)
{
    BlitFrom from;
    Drawing drawing;
    if (!FindBlitSource(source, rop, from) || !drawing.Begin(dc, kind))
        return FALSE;
    drawing.record.rect = dest;
    drawing.record.source = sourceRect;
    drawing.record.rop = rop;
    // The view only refers to the source's pixels and does not own them, so it must not outlive
    // this call.
    std::optional<BitmapPixels> view;
    if (from.pixels)
        view = from.pixels->View();
    if (drawing.pixels) {
        std::optional<BlitSource> blitSource;
        // The background colours are needed when the depths differ. In GDI, a colour source copied
        // to a monochrome bitmap gives white where it matches the source's background colour. A
        // monochrome source copied to colour takes the destination's text colour for 0 and its
        // background colour for 1.
        if (view)
            blitSource = BlitSource{*view, sourceRect, from.dc->state.bkColor};
        const BlitTarget target{dest, drawing.dc->state.textColor, drawing.dc->state.bkColor};
        BlitPixels(*drawing.pixels, target, drawing.Clip(), blitSource ? &*blitSource : nullptr,
                   BrushColor(drawing.record.state.brush), rop);
    }
    // The surface gets a record even if the source had no pixels to give; the pointer is then
    // null.
    drawing.Finish(view ? &*view : nullptr);
    return TRUE;
}

} // namespace

// ---- text ----

namespace {

// The tab arguments of TabbedTextOut, kept together for DrawRun. The stops stay the caller's
// array.
struct TabStops {
    int count;
    const INT* stops;
    int origin;
};

// TextOut, ExtTextOut and TabbedTextOut: one run of text placed by the text alignment.
BOOL DrawRun(HDC dc, DrawKind kind, int x, int y, UINT options, const RECT* rect, LPCSTR text, int count,
             const INT* advances, const TabStops* tabs, SIZE* extent)
{
    Drawing drawing;
    if (!drawing.Begin(dc, kind))
        return FALSE;
    DrawRecord& record = drawing.record;
    const LOGFONT& font = record.state.font;
    // The callers have checked that a null text comes with a count of 0; it becomes an empty
    // string, since assigning from a null pointer is not allowed.
    record.text.assign(text ? text : "", text ? size_t(count) : 0);
    // Widths come from the caller if given, then from the tab stops, and otherwise from the font.
    // A caller's array must hold count entries, one for each byte.
    if (advances) {
        record.advances.assign(advances, advances + count);
    } else if (tabs) {
        const DcState& state = drawing.dc->state;
        // Tabs depend on where the text really starts, which under TA_UPDATECP is the current
        // position. It has to be read here, because PlaceText below moves it.
        const int startX = (state.textAlign & TA_UPDATECP) ? state.position.x : x;
        record.advances = TabbedAdvances(font, text, count, startX, tabs->count, tabs->stops, tabs->origin);
    } else {
        record.advances = TextAdvances(font, text, count);
    }
    const int width = Sum(record.advances);
    record.pt = PlaceText(*drawing.dc, x, y, width);
    record.flags = options;
    // ExtTextOut reports its caller's rectangle, or an empty one. The others report the text's
    // cells, which TextBox can work out only now that pt and the advances are set.
    if (kind == DrawKind::ExtTextOut)
        record.rect = rect ? NormalisedRect(rect->left, rect->top, rect->right, rect->bottom) : RECT{};
    else
        record.rect = record.TextBox();
    // The rectangle is filled whatever the background mode and even with no text at all, which is
    // how an empty ExtTextOut serves as a solid fill. The cells behind the text follow, held
    // inside the rectangle under ETO_CLIPPED.
    if (drawing.pixels && (options & ETO_OPAQUE) && rect)
        FillPixels(*drawing.pixels, record.rect, drawing.Clip(), record.state.bkColor);
    PaintTextBackground(drawing, (options & ETO_CLIPPED) && rect ? &record.rect : nullptr);
    drawing.Finish();
    if (extent)
        *extent = SIZE{width, FontPixelHeight(font)};
    return TRUE;
}

} // namespace

// The count is in bytes and must be given; a negative one is refused and does not mean a
// terminated string, as it does for DrawText.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    if (count < 0 || (!text && count > 0))
        return FALSE;
    return DrawRun(dc, DrawKind::TextOut, x, y, 0, nullptr, text, count, nullptr, nullptr, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* advances)
{
    // DrawRun counts in int, so a larger unsigned count is refused before the conversion could
    // turn it negative.
    if (count > 0x7FFFFFFF || (!text && count > 0))
        return FALSE;
    return DrawRun(dc, DrawKind::ExtTextOut, x, y, options, rect, text, int(count), advances, nullptr,
                   nullptr);
}

// Returns the size of the run with the width in the low word and the height in the high word, or 0
// on failure. A run of 120 by 16 gives 16 * 65536 + 120 = 1048696.
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops,
                   int tabOrigin)
{
    if (count < 0 || (!text && count > 0))
        return 0;
    const TabStops tabs{tabCount, tabStops, tabOrigin};
    SIZE extent{};
    if (!DrawRun(dc, DrawKind::TabbedTextOut, x, y, 0, nullptr, text, count, nullptr, &tabs, &extent))
        return 0;
    return MAKELONG(WORD(extent.cx), WORD(extent.cy));
}

// Measures without drawing, so an information context will do. The start and the tab origin are
// both 0, so the stops count from the start of the text.
DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tabCount, const INT* tabStops)
{
    const DeviceContext* context = FindDC(dc);
    if (!context || count < 0 || (!text && count > 0))
        return 0;
    const LOGFONT& font = CurrentFont(*context);
    const int width = Sum(TabbedAdvances(font, text, count, 0, tabCount, tabStops, 0));
    return DWORD(MAKELONG(WORD(width), WORD(FontPixelHeight(font))));
}

int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    const DeviceContext* context = FindDC(dc);
    // A null text is accepted only with a count of exactly 0, which keeps it away from strlen
    // below.
    if (!context || !rect || (!text && count != 0))
        return 0;
    if (count < 0)
        count = int(std::strlen(text));
    // The layout is made once for the whole text, and both the measuring and the drawing use it.
    const TextLayout layout = LayoutText(CurrentFont(*context), text, count, *rect, format);
    // Only measures: the left and top edges stay, the other two move to fit the text, and no
    // surface hears of it.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.width;
        rect->bottom = rect->top + layout.height;
        return layout.result;
    }
    for (const TextLayoutLine& line : layout.lines) {
        // Each line is a drawing call of its own with a fresh record, so a surface need not know
        // how the text was broken up.
        Drawing drawing;
        if (!drawing.Begin(dc, DrawKind::DrawText))
            return 0;
        drawing.record.rect = *rect;
        drawing.record.pt = line.pt;
        drawing.record.text = line.text;
        // Measured from the line as it is shown, which can have other bytes than the caller's text
        // once prefixes, tabs and an ellipsis are worked out.
        drawing.record.advances =
            TextAdvances(drawing.record.state.font, line.text.data(), int(line.text.size()));
        drawing.record.flags = format;
        // Backgrounds stay inside the formatting rectangle unless DT_NOCLIP lifts that limit.
        PaintTextBackground(drawing, (format & DT_NOCLIP) ? nullptr : rect);
        drawing.Finish();
    }
    return layout.result;
}

// Measures one run from the context's current font and treats tabs and line breaks as no special
// case. It needs no surface, and on failure *size is left as it was.
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size)
{
    const DeviceContext* context = FindDC(dc);
    if (!context || !size || count < 0 || (!text && count > 0))
        return FALSE;
    const LOGFONT& font = CurrentFont(*context);
    *size = SIZE{TextWidth(font, text, count), FontPixelHeight(font)};
    return TRUE;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size)
{
    return GetTextExtentPoint32(dc, text, count, size);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    const DeviceContext* context = FindDC(dc);
    if (!context || !metrics)
        return FALSE;
    GetModelTextMetrics(CurrentFont(*context), metrics);
    return TRUE;
}

// ---- filling, lines and pixels ----

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    // Two different outcomes: FindBrushColor returns false for a brush it cannot use, and the call
    // fails; it may also succeed and leave the colour empty. Then no pixel is painted, but the
    // record still goes out, with 0 as its colour.
    std::optional<COLORREF> color;
    Drawing drawing;
    if (!rect || !FindBrushColor(brush, color) || !drawing.Begin(dc, DrawKind::FillRect))
        return 0;
    drawing.record.rect = *rect;
    drawing.record.color = color.value_or(0);
    if (drawing.pixels && color)
        FillPixels(*drawing.pixels, *rect, drawing.Clip(), *color);
    drawing.Finish();
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    std::optional<COLORREF> color;
    Drawing drawing;
    if (!rect || !FindBrushColor(brush, color) || !drawing.Begin(dc, DrawKind::FrameRect))
        return 0;
    // The record holds the outer rectangle; working out the border's lines is left to FramePixels
    // and to the surface.
    drawing.record.rect = *rect;
    drawing.record.color = color.value_or(0);
    if (drawing.pixels && color)
        FramePixels(*drawing.pixels, *rect, drawing.Clip(), *color);
    drawing.Finish();
    return 1;
}

// Takes neither pen nor brush: the result depends only on the pixels already there, so drawing it
// again brings them back.
BOOL InvertRect(HDC dc, const RECT* rect)
{
    Drawing drawing;
    if (!rect || !drawing.Begin(dc, DrawKind::InvertRect))
        return FALSE;
    drawing.record.rect = *rect;
    if (drawing.pixels)
        InvertPixels(*drawing.pixels, *rect, drawing.Clip());
    drawing.Finish();
    return TRUE;
}

// As in Win32, a second call with the same rectangle removes the frame, so calls to show and hide
// it have to come in pairs.
BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    Drawing drawing;
    if (!rect || !drawing.Begin(dc, DrawKind::DrawFocusRect))
        return FALSE;
    drawing.record.rect = *rect;
    if (drawing.pixels)
        FocusFramePixels(*drawing.pixels, *rect, drawing.Clip());
    drawing.Finish();
    return TRUE;
}

// With a pen the outline takes the outermost pixels; without one the filled area is a pixel
// narrower and lower, as in Win32.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    Drawing drawing;
    if (!drawing.Begin(dc, DrawKind::Rectangle))
        return FALSE;
    // The record keeps the corners in the order given, while the pixels are painted from a
    // normalised box.
    drawing.record.rect = RECT{left, top, right, bottom};
    if (drawing.pixels) {
        const RECT box = NormalisedRect(left, top, right, bottom);
        const std::optional<COLORREF> pen = PenColor(drawing.record.state.pen);
        const std::optional<COLORREF> brush = BrushColor(drawing.record.state.brush);
        // For a box from 0 to 10 with a pen, the brush fills 1 to 9 and the frame takes pixels 0
        // and 9. Without a pen the fill runs from 0 to 9, so the last row and column stay as they
        // were.
        if (pen) {
            if (brush)
                FillPixels(*drawing.pixels, RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
                           drawing.Clip(), *brush);
            FramePixels(*drawing.pixels, box, drawing.Clip(), *pen);
        } else if (brush) {
            FillPixels(*drawing.pixels, RECT{box.left, box.top, box.right - 1, box.bottom - 1},
                       drawing.Clip(), *brush);
        }
    }
    drawing.Finish();
    return TRUE;
}

// Only changes the context's state, so there is no record and an information context is accepted.
// The old position is saved before it is overwritten.
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    DeviceContext* context = FindDC(dc);
    if (!context)
        return FALSE;
    if (previous)
        *previous = context->state.position;
    context->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position)
{
    const DeviceContext* context = FindDC(dc);
    if (!context || !position)
        return FALSE;
    *position = context->state.position;
    return TRUE;
}

// Draws from the current position and then moves it to the end point, so that calls in a row join
// up. The position moves even with a null pen, but not when the call fails.
BOOL LineTo(HDC dc, int x, int y)
{
    Drawing drawing;
    if (!drawing.Begin(dc, DrawKind::LineTo))
        return FALSE;
    const POINT from = drawing.dc->state.position;
    const POINT to{x, y};
    drawing.record.points = {from, to};
    const std::optional<COLORREF> pen = PenColor(drawing.record.state.pen);
    if (drawing.pixels && pen)
        LinePixels(*drawing.pixels, from, to, drawing.Clip(), *pen);
    drawing.dc->state.position = to;
    drawing.Finish();
    return TRUE;
}

// Neither reads nor moves the current position, unlike LineTo. The whole chain is a single record;
// on a bitmap, n points are painted as n - 1 separate lines.
BOOL Polyline(HDC dc, const POINT* points, int count)
{
    Drawing drawing;
    if (!points || count < 2 || !drawing.Begin(dc, DrawKind::Polyline))
        return FALSE;
    drawing.record.points.assign(points, points + count);
    const std::optional<COLORREF> pen = PenColor(drawing.record.state.pen);
    if (drawing.pixels && pen) {
        for (int i = 1; i < count; ++i)
            LinePixels(*drawing.pixels, points[i - 1], points[i], drawing.Clip(), *pen);
    }
    drawing.Finish();
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    // There is no source to read here, so an operation that needs one is refused. This also lets
    // Blit take the null source handle below.
    if (RopUsesSource(rop))
        return FALSE;
    // A negative size reaches to the left or upwards: x 50 with width -10 covers 40 to 50.
    return Blit(dc, DrawKind::PatBlt, NormalisedRect(x, y, x + width, y + height), nullptr, RECT{}, rop);
}

// Both rectangles have the same size, so nothing is scaled. They are not normalised; a negative
// size arrives at Blit as reversed edges.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    return Blit(dc, DrawKind::BitBlt, RECT{x, y, x + width, y + height}, source,
                RECT{sourceX, sourceY, sourceX + width, sourceY + height}, rop);
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    // The signs of the sizes are kept, because in Win32 differing signs on the two sides ask for a
    // mirrored copy.
    return Blit(dc, DrawKind::StretchBlt, RECT{x, y, x + width, y + height}, source,
                RECT{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight}, rop);
}

// Only a context with a bitmap can answer; for a window the result is CLR_INVALID.
COLORREF GetPixel(HDC dc, int x, int y)
{
    const DeviceContext* context = FindDC(dc);
    const PixelBitmap* pixels = context ? Pixels(*context) : nullptr;
    if (!pixels)
        return CLR_INVALID;
    const RECT clip = ClipBox(*context);
    // The only bounds check before the index below, so it relies on the clip box lying inside the
    // bitmap. The right and bottom edges do not belong to the box.
    if (!PtInRect(&clip, POINT{x, y}))
        return CLR_INVALID;
    // Rows follow each other without gaps: x 3, y 2 in a bitmap 10 wide is entry 23.
    return pixels->pixels[size_t(y) * size_t(pixels->width) + size_t(x)];
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    Drawing drawing;
    if (!drawing.Begin(dc, DrawKind::SetPixel))
        return CLR_INVALID;
    COLORREF result = CLR_INVALID;
    // A bitmap returns the colour as its depth can hold it, which may differ from the one asked
    // for. Without a bitmap nothing can be read back, so the requested colour is returned if the
    // point is inside the clip box.
    if (drawing.pixels) {
        if (SetOnePixel(*drawing.pixels, x, y, drawing.Clip(), color))
            result = ColorAtDepth(drawing.pixels->bitsPixel, color);
    } else if (PtInRect(&drawing.Clip(), POINT{x, y})) {
        result = color;
    }
    drawing.record.pt = POINT{x, y};
    // Takes the result and not the argument, so a point outside the clip is still recorded, with
    // CLR_INVALID as its colour.
    drawing.record.color = result;
    drawing.Finish();
    return result;
}

// The surface gets one record for the whole edge and may split it with DecomposeEdge, the same
// function that supplies the bands painted here, so both come out alike.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags)
{
    Drawing drawing;
    if (!rect || !drawing.Begin(dc, DrawKind::DrawEdge))
        return FALSE;
    drawing.record.rect = *rect;
    drawing.record.edge = edge;
    drawing.record.flags = flags;
    RECT interior;
    const std::vector<EdgeBand> bands = DecomposeEdge(*rect, edge, flags, &interior);
    if (drawing.pixels) {
        for (const EdgeBand& band : bands)
            FillPixels(*drawing.pixels, band.rect, drawing.Clip(), band.color);
    }
    drawing.Finish();
    // The caller's rectangle changes only now, after the record and the bands were made from its
    // original value.
    if (flags & BF_ADJUST)
        *rect = interior;
    return TRUE;
}

// ---- the seam's helpers ----

bool DrawRecord::IsText() const
{
    return kind == DrawKind::TextOut || kind == DrawKind::ExtTextOut || kind == DrawKind::TabbedTextOut ||
           kind == DrawKind::DrawText;
}

// Worked out anew at each call, so pt, the advances and the state's font must be set beforehand.
// Without advances the box has no width.
RECT DrawRecord::TextBox() const
{
    return RECT{pt.x, pt.y, pt.x + Sum(advances), pt.y + FontPixelHeight(state.font)};
}

// Each border layer paints its bottom and right lines at full length and its top and left lines
// one pixel short, so the far corners take the bottom-right colour; the next layer lies inside.
std::vector<EdgeBand> DecomposeEdge(const RECT& rect, UINT edge, UINT flags, RECT* interior)
{
    struct Layer {
        // The part of the edge value that belongs to this layer; 0 means that the layer is not
        // drawn and takes up no space.
        UINT bits;
        int topLeft;
        int bottomRight;
    };
    const UINT outer = edge & BDR_OUTER;
    const UINT inner = edge & BDR_INNER;
    Layer layers[2];
    // BF_MONO wins over BF_FLAT, and both ignore whether the edge is raised or sunken.
    if (flags & BF_MONO) {
        layers[0] = {outer, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
        layers[1] = {inner, COLOR_WINDOW, COLOR_WINDOW};
    } else if (flags & BF_FLAT) {
        layers[0] = {outer, COLOR_3DSHADOW, COLOR_3DSHADOW};
        layers[1] = {inner, COLOR_3DFACE, COLOR_3DFACE};
    } else {
        // Light on the top left and dark on the bottom right looks raised, the reverse sunken.
        // EDGE_ETCHED has a sunken outer and a raised inner layer, so it becomes shadow and
        // highlight followed by highlight and shadow, a groove.
        layers[0] = (outer & BDR_RAISEDOUTER) ? Layer{outer, COLOR_3DLIGHT, COLOR_3DDKSHADOW}
                                              : Layer{outer, COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
        layers[1] = (inner & BDR_RAISEDINNER) ? Layer{inner, COLOR_3DHIGHLIGHT, COLOR_3DSHADOW}
                                              : Layer{inner, COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }
    std::vector<EdgeBand> bands;
    RECT r = rect;
    // The top and left lines stop short only where a right or bottom line takes the corner; if
    // that side is not drawn they run the full length.
    const int rightShort = (flags & BF_RIGHT) ? 1 : 0;
    const int bottomShort = (flags & BF_BOTTOM) ? 1 : 0;
    for (const Layer& layer : layers) {
        if (!layer.bits)
            continue;
        const COLORREF topLeft = GetSysColor(layer.topLeft);
        const COLORREF bottomRight = GetSysColor(layer.bottomRight);
        // For a rectangle from 0 to 10 with all sides, the bottom line covers x 0 to 10 at y 9 and
        // the top line x 0 to 9 at y 0. The next layer then works on 1 to 9, and two layers leave
        // an interior of 2 to 8.
        if (flags & BF_BOTTOM)
            bands.push_back({RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight});
        if (flags & BF_RIGHT)
            bands.push_back({RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight});
        if (flags & BF_TOP)
            bands.push_back({RECT{r.left, r.top, r.right - rightShort, r.top + 1}, topLeft});
        if (flags & BF_LEFT)
            bands.push_back({RECT{r.left, r.top, r.left + 1, r.bottom - bottomShort}, topLeft});
        // Only the sides that were drawn move inwards, so an edge with a top line alone keeps its
        // full width inside.
        r.left += (flags & BF_LEFT) ? 1 : 0;
        r.top += (flags & BF_TOP) ? 1 : 0;
        r.right -= rightShort;
        r.bottom -= bottomShort;
    }
    // Comes after the layers because it fills whatever they left of the rectangle.
    if (flags & BF_MIDDLE)
        bands.push_back({r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE)});
    // Filled in whether or not BF_ADJUST is set; acting on that flag is up to the caller.
    if (interior)
        *interior = r;
    return bands;
}
