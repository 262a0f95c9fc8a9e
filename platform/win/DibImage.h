#pragma once
// A device-independent bitmap as the program's resources hold it (header, colour table, rows
// bottom up), read into the 32-bit rows that CreateBitmap takes. Bitmaps and icons share it.
#include "platform/base/Types.h"

#include <cstddef>
#include <vector>

struct DibImage {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bits; // rows top down, a pixel blue, green, red and an unused byte

    // The pixel as a COLORREF.
    COLORREF At(int x, int y) const;
};

// rows: the rows of colour to read (0: the header's height); an icon's header counts the mask's
// rows too, which follow the colour ones. *next, when given, gets the offset after the rows read.
// FALSE for a broken header or size, and for 16-bit pixels and compressed rows, which the
// program's bitmaps and icons do not use.
BOOL ReadDib(const BYTE* data, size_t size, DibImage& image, int rows = 0, size_t* next = nullptr);
