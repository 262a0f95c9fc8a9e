/*
 * Paints into bitmaps held as rows of one COLORREF per pixel, top row first, whatever their depth.
 * Area operations first cut their rectangle to clip and bitmap, while lines and single pixels test
 * each position, so Pixel gets coordinates that are already valid. Colours pass through
 * ColorAtDepth before they are stored, which keeps a monochrome bitmap to pure black and white;
 * the inverting functions keep this too, since they swap those two values. BlitPixels maps
 * destination pixels back to source pixels and combines them with the pattern in ApplyRop.
 */
#include "platform/win/GdiRaster.h"

#include "platform/win/CRect.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Lines longer than this are recorded but not painted: no memory bitmap is that large.
constexpr long long kMaxLineSteps = 1 << 16;

// Does no range check: callers clip with Visible or Inside first. The casts come before the
// multiplication so that a large bitmap does not overflow int.
COLORREF& Pixel(PixelBitmap& bitmap, int x, int y)
{
    return bitmap.pixels[size_t(y) * size_t(bitmap.width) + size_t(x)];
}

// The part of area inside clip and inside the bitmap; empty when there is none.
RECT Visible(const PixelBitmap& bitmap, const RECT& area, const RECT& clip)
{
    RECT bounds = bitmap.Bounds();
    RECT result;
    if (!IntersectRect(&result, &area, &clip) || !IntersectRect(&result, &result, &bounds))
        SetRectEmpty(&result);
    return result;
}

bool Inside(const PixelBitmap& bitmap, const RECT& clip, long long x, long long y)
{
    return x >= std::max<long long>(clip.left, 0) && x < std::min<long long>(clip.right, bitmap.width) &&
           y >= std::max<long long>(clip.top, 0) && y < std::min<long long>(clip.bottom, bitmap.height);
}

// The ternary raster operation's truth table applied bit by bit: bit i of the code is the result
// for pattern = bit 2 of i, source = bit 1, destination = bit 0.
COLORREF ApplyRop(DWORD rop, COLORREF pattern, COLORREF source, COLORREF dest)
{
    const BYTE code = BYTE(rop >> 16);
    // The plain copy skips the loop and also the mask below; BlitPixels clears the high byte
    // afterwards through ColorAtDepth.
    if (code == 0xCC)
        return source;
    COLORREF result = 0;
    for (int i = 0; i < 8; ++i) {
        // Each set bit adds the pixels' bits where that combination holds. Code 0x88 has bits 3
        // and 7 set, giving (~P & S & D) | (P & S & D), which is S & D.
        if (code & (1 << i))
            result |=
                ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? dest : ~dest);
    }
    return result & 0x00FFFFFF;
}

RECT Normalised(const RECT& rect)
{
    CRect result(rect);
    result.NormalizeRect();
    return result;
}

// Index into the source extent for step i of count destination steps, mirrored when the two
// extents point different ways.
int SourceStep(int i, int destCount, int sourceCount, bool mirrored)
{
    // Step 3 of 4 over a source of 2 gives 3 * 2 / 4 = 1, or 0 when mirrored. destCount must not
    // be zero; BlitPixels ensures this because an empty destination leaves its loops nothing to
    // visit.
    const int step = int(static_cast<long long>(i) * sourceCount / destCount);
    return mirrored ? sourceCount - 1 - step : step;
}

} // namespace

COLORREF ColorAtDepth(int bitsPixel, COLORREF color)
{
    if (bitsPixel != 1)
        return color & 0x00FFFFFF;
    // The weights add up to 100, hence the threshold scaled by 100. Pure green gives 15045 and
    // becomes white, pure red gives 7650 and becomes black.
    const int brightness = GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11;
    return brightness >= 128 * 100 ? kWhite : 0;
}

void FillPixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip, COLORREF color)
{
    const RECT r = Visible(bitmap, area, clip);
    const COLORREF value = ColorAtDepth(bitmap.bitsPixel, color);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(&Pixel(bitmap, r.left, y), r.right - r.left, value);
}

// XOR with white flips the 24 colour bits, so a second call with the same arguments restores the
// pixels.
void InvertPixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip)
{
    const RECT r = Visible(bitmap, area, clip);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x)
            Pixel(bitmap, x, y) ^= kWhite;
    }
}

void FramePixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip, COLORREF color)
{
    // Without this test a zero-width area with left = right = 5 would still paint columns 4 and 5.
    if (IsRectEmpty(&area))
        return;
    // The sides overlap at the corners, which is harmless for a fill but would cancel out in an
    // inversion; FocusFramePixels therefore visits each pixel once.
    const RECT sides[] = {
        {area.left, area.top, area.right, area.top + 1},
        {area.left, area.bottom - 1, area.right, area.bottom},
        {area.left, area.top, area.left + 1, area.bottom},
        {area.right - 1, area.top, area.right, area.bottom},
    };
    for (const RECT& side : sides)
        FillPixels(bitmap, side, clip, color);
}

void FocusFramePixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip)
{
    const RECT r = Visible(bitmap, area, clip);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // Compared with the unclipped area, so that a clip edge cutting through the frame does
            // not become a side of it.
            const bool onFrame =
                x == area.left || x == area.right - 1 || y == area.top || y == area.bottom - 1;
            if (onFrame && (x + y) % 2 == 0)
                Pixel(bitmap, x, y) ^= kWhite;
        }
    }
}

void LinePixels(PixelBitmap& bitmap, POINT from, POINT to, const RECT& clip, COLORREF color)
{
    const COLORREF value = ColorAtDepth(bitmap.bitsPixel, color);
    long long x = from.x;
    long long y = from.y;
    // Widened before subtracting, as the distance between two LONG coordinates can overflow. dy is
    // kept negative for the error term below.
    const long long dx = std::llabs(static_cast<long long>(to.x) - x);
    const long long dy = -std::llabs(static_cast<long long>(to.y) - y);
    if (std::max(dx, -dy) > kMaxLineSteps)
        return;
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    long long error = dx + dy;
    // From (0,0) to (3,1) this paints (0,0), (1,0) and (2,1), then stops on reaching the end.
    // Equal points paint nothing.
    while (x != to.x || y != to.y) {
        // Clipping by pixel instead of moving the end points keeps the visible part on the same
        // steps as the whole line.
        if (Inside(bitmap, clip, x, y))
            Pixel(bitmap, int(x), int(y)) = value;
        // Both tests need the value from before either update, so it is taken once.
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

bool SetOnePixel(PixelBitmap& bitmap, int x, int y, const RECT& clip, COLORREF color)
{
    if (!Inside(bitmap, clip, x, y))
        return false;
    Pixel(bitmap, x, y) = ColorAtDepth(bitmap.bitsPixel, color);
    return true;
}

bool RopUsesSource(DWORD rop)
{
    const BYTE code = BYTE(rop >> 16);
    // Compares the results for source bit 1 with those for source bit 0; if they agree, the source
    // has no influence. 0xCC gives 0x33 against 0, so it needs a source; 0xF0 gives 0x30 twice, so
    // it does not.
    return ((code >> 2) & 0x33) != (code & 0x33);
}

bool RopUsesPattern(DWORD rop)
{
    const BYTE code = BYTE(rop >> 16);
    // The high four bits are the results for pattern bit 1, the low four those for 0. 0xF0 differs
    // and needs a pattern, 0xCC does not.
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

void BlitPixels(PixelBitmap& bitmap, const BlitTarget& target, const RECT& clip, const BlitSource* source,
                std::optional<COLORREF> pattern, DWORD rop)
{
    if (RopUsesPattern(rop) && !pattern)
        return; // a null brush paints nothing
    if (RopUsesSource(rop) && !source)
        return;
    const RECT dest = Normalised(target.rect);
    const RECT r = Visible(bitmap, dest, clip);
    const int destWidth = dest.right - dest.left;
    const int destHeight = dest.bottom - dest.top;
    // The fallback 0 is used only by operations whose result does not depend on the pattern.
    const COLORREF patternValue = ColorAtDepth(bitmap.bitsPixel, pattern.value_or(0));

    // A copy of the source, so that a context can copy onto itself.
    std::vector<COLORREF> sourceCopy;
    RECT from{};
    bool mirrorX = false;
    bool mirrorY = false;
    if (source && RopUsesSource(rop)) {
        const BitmapPixels& pixels = source->pixels;
        sourceCopy.assign(pixels.pixels, pixels.pixels + size_t(pixels.width) * size_t(pixels.height));
        from = Normalised(source->rect);
        // Taken from the rectangles as given, since normalising loses the direction. Two reversed
        // extents cancel out, so exactly one must be reversed to mirror.
        mirrorX = (target.rect.right < target.rect.left) != (source->rect.right < source->rect.left);
        mirrorY = (target.rect.bottom < target.rect.top) != (source->rect.bottom < source->rect.top);
    }
    const int fromWidth = from.right - from.left;
    const int fromHeight = from.bottom - from.top;
    if (!sourceCopy.empty() && (fromWidth == 0 || fromHeight == 0))
        return;

    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            COLORREF sourceValue = 0;
            if (!sourceCopy.empty()) {
                const int sx = from.left + SourceStep(x - dest.left, destWidth, fromWidth, mirrorX);
                const int sy = from.top + SourceStep(y - dest.top, destHeight, fromHeight, mirrorY);
                if (sx < 0 || sy < 0 || sx >= source->pixels.width || sy >= source->pixels.height)
                    continue; // outside the source: left as it is
                sourceValue = sourceCopy[size_t(sy) * size_t(source->pixels.width) + size_t(sx)];
                const bool sourceMono = source->pixels.bitsPixel == 1;
                const bool destMono = bitmap.bitsPixel == 1;
                // A monochrome source takes the target's colours: white becomes the background,
                // black the text colour. The other way round, the source's background colour
                // becomes white and all else black. Equal depths pass unchanged.
                if (sourceMono && !destMono)
                    sourceValue = sourceValue == kWhite ? target.bkColor : target.textColor;
                else if (!sourceMono && destMono)
                    sourceValue = (sourceValue & 0x00FFFFFF) == (source->bkColor & 0x00FFFFFF) ? kWhite : 0;
            }
            // The reference supplies the old destination value to the operation and then receives
            // the result.
            COLORREF& out = Pixel(bitmap, x, y);
            out = ColorAtDepth(bitmap.bitsPixel, ApplyRop(rop, patternValue, sourceValue, out));
        }
    }
}
