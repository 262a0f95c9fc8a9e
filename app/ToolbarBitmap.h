#pragma once
// The toolbar artwork's bitmap resources as 32-bit pixels, for the main frame's toolbar and the
// toolbar dialog's button lists.
#include "platform/base/Types.h"

#include <vector>

// A bitmap resource as 32-bit pixels, rows top down, the artwork's grey (0xC0C0C0) turned into the
// button face in force; empty when it is missing or of a form the program's own artwork does not
// use (only uncompressed 24 and 32 bits a pixel).
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

DecodedBitmap DecodeBitmapResource(UINT id);

// The strip's images as a disabled button shows them, embossed, each image of imageWidth pixels on
// its own: the picture's dark pixels in the shadow colour over a highlight one pixel down and right,
// its light pixels and the face dropped to the face. Empty when the strip is.
DecodedBitmap EmbossDisabledImages(const DecodedBitmap& strip, int imageWidth);
