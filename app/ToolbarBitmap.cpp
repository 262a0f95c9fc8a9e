/*
 * Turns the toolbar's bitmap resources into 32-bit pixels, top row first, and derives the disabled
 * look from them. Pixels hold blue in the low byte, while system colours arrive with red there and
 * are swapped before use. The decoder replaces the artwork's grey by the current button face, and
 * the embossing relies on that: it tells background from picture by comparing with the same face
 * colour.
 */
#include "app/ToolbarBitmap.h"

#include "platform/base/Resources.h"
#include "platform/win/WinGdi.h"

namespace {

DWORD ReadDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// A COLORREF has red in its low byte and the pixels have blue there, so pure red 0x0000FF becomes
// 0xFF0000.
DWORD ToBgra(COLORREF colour)
{
    return GetBValue(colour) | GetGValue(colour) << 8 | GetRValue(colour) << 16;
}

// Darker than the mid grey the artwork shades with; light fills (white, yellow, the face) are not.
bool IsDark(DWORD bgra)
{
    const DWORD b = bgra & 0xFF, g = (bgra >> 8) & 0xFF, r = (bgra >> 16) & 0xFF;
    // The weights add up to 1000, so the limit is a brightness of 160 out of 255: grey 0x808080
    // gives 128000 and is dark, yellow gives 225930 and is not.
    return 299 * r + 587 * g + 114 * b < 160 * 1000;
}

} // namespace

DecodedBitmap DecodeBitmapResource(UINT id)
{
    DecodedBitmap result;
    const ResourceEntry* entry = FindResourceEntry(RT_BITMAP, id);
    if (!entry || entry->size < 40 || ReadDword(entry->data) < 40)
        return result;
    const BYTE* data = entry->data;
    const DWORD headerSize = ReadDword(data);
    const LONG width = LONG(ReadDword(data + 4));
    const LONG rawHeight = LONG(ReadDword(data + 8));
    const int bits = data[14] | data[15] << 8;
    const DWORD compression = ReadDword(data + 16);
    // The 4096 limit on both sides keeps the size arithmetic below from overflowing, even with a
    // 32-bit size_t.
    if (width <= 0 || width > 4096 || rawHeight == 0 || rawHeight < -4096 || rawHeight > 4096 ||
        (bits != 24 && bits != 32) || compression != 0 || headerSize > entry->size)
        return result;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // Stored rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
    const size_t stride = (size_t(width) * size_t(bits / 8) + 3) & ~size_t(3);
    if (entry->size - headerSize < stride * size_t(height))
        return result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t(width) * size_t(height));
    const DWORD face = ::GetSysColor(COLOR_BTNFACE);
    const DWORD faceBgra = GetBValue(face) | GetGValue(face) << 8 | GetRValue(face) << 16;
    for (int y = 0; y < height; ++y) {
        // A positive height means the rows are stored bottom up, so row 0 of the result is the
        // last one stored.
        const BYTE* row = data + headerSize + stride * size_t(rawHeight < 0 ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const BYTE* px = row + size_t(x) * size_t(bits / 8);
            DWORD bgra = DWORD(px[0]) | DWORD(px[1]) << 8 | DWORD(px[2]) << 16;
            // The artwork's grey is the button face of the desktop in force.
            if (bgra == 0xC0C0C0)
                bgra = faceBgra;
            result.pixels[size_t(y) * size_t(width) + size_t(x)] = bgra;
        }
    }
    return result;
}

DecodedBitmap EmbossDisabledImages(const DecodedBitmap& strip, int imageWidth)
{
    DecodedBitmap result;
    if (strip.pixels.empty() || imageWidth <= 0)
        return result;
    const DWORD face = ToBgra(::GetSysColor(COLOR_BTNFACE));
    const DWORD shadow = ToBgra(::GetSysColor(COLOR_BTNSHADOW));
    const DWORD highlight = ToBgra(::GetSysColor(COLOR_BTNHIGHLIGHT));
    result.width = strip.width;
    result.height = strip.height;
    result.pixels.assign(strip.pixels.size(), face);
    auto at = [&](int x, int y) { return size_t(y) * size_t(strip.width) + size_t(x); };
    auto dark = [&](int x, int y) {
        const DWORD px = strip.pixels[at(x, y)];
        // The face is excluded first, since a dark colour scheme would otherwise make the whole
        // background count as picture.
        return px != face && IsDark(px);
    };
    // The highlight stays inside the pixel's own image, so it never spills onto the next one.
    for (int y = 0; y + 1 < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            if ((x + 1) % imageWidth != 0 && dark(x, y))
                result.pixels[at(x + 1, y + 1)] = highlight;
    // Shadow goes on after the highlight and wins where a dark pixel lies down and right of
    // another.
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < strip.width; ++x)
            if (dark(x, y))
                result.pixels[at(x, y)] = shadow;
    return result;
}
