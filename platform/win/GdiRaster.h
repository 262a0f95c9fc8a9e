#pragma once
// The pixels of memory bitmaps and the few operations that paint them. Every operation stays
// inside the clip it is given (already within the bitmap).
#include "platform/win/DrawingSurface.h"

#include <optional>
#include <vector>

struct PixelBitmap {
    int width = 0;
    int height = 0;
    int bitsPixel = 32; // 1 or 32
    std::vector<COLORREF> pixels;

    BitmapPixels View() const { return BitmapPixels{width, height, bitsPixel, pixels.data()}; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// The colour as a bitmap of that depth keeps it: monochrome keeps black or white by brightness.
COLORREF ColorAtDepth(int bitsPixel, COLORREF color);

void FillPixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip, COLORREF color);
void InvertPixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip);
// The one-pixel frame inside area.
void FramePixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip, COLORREF color);
// The same frame, every other pixel inverted.
void FocusFramePixels(PixelBitmap& bitmap, const RECT& area, const RECT& clip);
// From from to to, to itself not painted.
void LinePixels(PixelBitmap& bitmap, POINT from, POINT to, const RECT& clip, COLORREF color);
bool SetOnePixel(PixelBitmap& bitmap, int x, int y, const RECT& clip, COLORREF color);

// A raster operation over destination (normalised) from the source rectangle (scaled to the
// destination; a negative extent mirrors) and the pattern colour.
struct BlitSource {
    BitmapPixels pixels;
    RECT rect;            // as the call gave it
    COLORREF bkColor = 0; // the source context's, for colour to monochrome
};
struct BlitTarget {
    RECT rect;              // as the call gave it
    COLORREF textColor = 0; // the destination context's, for monochrome to colour
    COLORREF bkColor = 0;
};
void BlitPixels(PixelBitmap& bitmap, const BlitTarget& target, const RECT& clip, const BlitSource* source,
                std::optional<COLORREF> pattern, DWORD rop);

bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);
