/*
 * Turns packed, uncompressed bitmaps of 1, 4, 8, 24 or 32 bits into one form: four bytes a pixel,
 * rows top down, without padding. ReadHeader checks and normalises the header, ReadDib works out
 * where table and pixels lie and expands them, and LoadBitmap feeds a bitmap resource through both
 * into a GDI bitmap.
 */
#include "platform/win/DibImage.h"

#include "platform/base/Resources.h"
#include "platform/win/WinGdi.h"

namespace {

constexpr DWORD kCoreHeader = 12; // BITMAPCOREHEADER: 16-bit extents, three-byte colour table
constexpr DWORD kInfoHeader = 40; // BITMAPINFOHEADER and its longer successors
constexpr DWORD kUncompressed = 0;
constexpr int kMaxExtent = 0x4000;

DWORD LongAt(const BYTE* p)
{
    // Built byte by byte, so the data needs no alignment.
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}
WORD WordAt(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}

struct DibHeader {
    DWORD headerSize = 0;
    int width = 0;
    int height = 0; // negative: rows top down
    int bitCount = 0;
    DWORD colours = 0;
    size_t entrySize = 4;
};

// On success the extents are non-zero and within kMaxExtent, and colours is the real table length
// for up to 8 bits.
bool ReadHeader(const BYTE* data, size_t size, DibHeader& header)
{
    if (size < 4)
        return false;
    header.headerSize = LongAt(data);
    if (header.headerSize == kCoreHeader && size >= kCoreHeader) {
        header.width = WordAt(data + 4);
        header.height = SHORT(WordAt(data + 6));
        header.bitCount = WordAt(data + 10);
        header.entrySize = 3;
    } else if (header.headerSize >= kInfoHeader && size >= header.headerSize) {
        header.width = LONG(LongAt(data + 4));
        header.height = LONG(LongAt(data + 8));
        header.bitCount = WordAt(data + 14);
        if (LongAt(data + 16) != kUncompressed)
            return false;
        header.colours = LongAt(data + 32);
    } else {
        return false;
    }
    const int bits = header.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    // Zero means a full table, 16 entries for 4 bits; the core header has no count and always
    // lands here.
    if (bits <= 8 && (header.colours == 0 || header.colours > (1u << bits)))
        header.colours = 1u << bits;
    if (bits > 8)
        header.colours = 0;
    return header.width > 0 && header.width <= kMaxExtent && header.height != 0 &&
           header.height >= -kMaxExtent && header.height <= kMaxExtent;
}

} // namespace

// Stored blue, green, red, hence the reversed order. The caller keeps x and y inside the image.
COLORREF DibImage::At(int x, int y) const
{
    const BYTE* p = &bits[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return RGB(p[2], p[1], p[0]);
}

BOOL ReadDib(const BYTE* data, size_t size, DibImage& image, int rows, size_t* next)
{
    DibHeader header;
    if (!data || !ReadHeader(data, size, header))
        return FALSE;
    const bool topDown = header.height < 0;
    // A positive rows replaces the header's height, for data whose header counts more rows than
    // the pixels wanted; the sign still sets the direction.
    const int height = rows > 0 ? rows : (topDown ? -header.height : header.height);
    const size_t table = header.headerSize;
    const size_t pixels = table + header.colours * header.entrySize;
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    const size_t stride = (size_t(header.width) * size_t(header.bitCount) + 31) / 32 * 4;
    const size_t end = pixels + stride * size_t(height);
    // Tested before image is touched, so a failed read leaves it as it was.
    if (end > size)
        return FALSE;
    image.width = header.width;
    image.height = height;
    image.bits.assign(size_t(header.width) * size_t(height) * 4, 0);
    for (int row = 0; row < height; ++row) {
        // Bottom-up data holds the last row first: of 10 rows, row 0 comes from stored row 9.
        const BYTE* source = data + pixels + stride * size_t(topDown ? row : height - 1 - row);
        BYTE* target = &image.bits[size_t(row) * size_t(header.width) * 4];
        for (int x = 0; x < header.width; ++x, target += 4) {
            if (header.bitCount >= 24) {
                const BYTE* p = source + size_t(x) * size_t(header.bitCount / 8);
                // The fourth byte stays 0 from the assign, even for 32-bit sources.
                target[0] = p[0], target[1] = p[1], target[2] = p[2];
                continue;
            }
            const int bits = header.bitCount;
            const size_t bit = size_t(x) * size_t(bits);
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const unsigned index = (source[bit / 8] >> (8 - bits - int(bit % 8))) & ((1u << bits) - 1);
            if (index >= header.colours)
                continue; // outside the table: black, as the display shows it
            const BYTE* entry = data + table + index * header.entrySize;
            target[0] = entry[0], target[1] = entry[1], target[2] = entry[2];
        }
    }
    if (next)
        *next = end;
    return TRUE;
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    // A null name, an unknown resource and an unreadable bitmap all give null.
    const ResourceEntry* entry = name ? FindResourceEntry(RT_BITMAP, name) : nullptr;
    DibImage image;
    if (!entry || !ReadDib(entry->data, entry->size, image))
        return nullptr;
    return CreateBitmap(image.width, image.height, 1, 32, image.bits.data());
}
