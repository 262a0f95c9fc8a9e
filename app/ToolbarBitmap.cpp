#include "app/ToolbarBitmap.h"

#include "platform/base/Resources.h"
#include "platform/win/WinGdi.h"

namespace {

DWORD ReadDword(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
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
    if (width <= 0 || width > 4096 || rawHeight == 0 || rawHeight < -4096 || rawHeight > 4096 ||
        (bits != 24 && bits != 32) || compression != 0 || headerSize > entry->size)
        return result;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const size_t stride = (size_t(width) * size_t(bits / 8) + 3) & ~size_t(3);
    if (entry->size - headerSize < stride * size_t(height))
        return result;
    result.width = width;
    result.height = height;
    result.pixels.resize(size_t(width) * size_t(height));
    const DWORD face = ::GetSysColor(COLOR_BTNFACE);
    const DWORD faceBgra = GetBValue(face) | GetGValue(face) << 8 | GetRValue(face) << 16;
    for (int y = 0; y < height; ++y) {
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
