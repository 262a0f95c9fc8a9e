#pragma once
// BITMAP, ICON and CURSOR statements: "name BITMAP "file.bmp"", "name ICON "file.ico"" and
// "name CURSOR "file.cur"", the file named relative to the script that names it.
//   BITMAP: the .bmp without its 14-byte BITMAPFILEHEADER, as Win32 stores RT_BITMAP.
//   ICON:   every image of the .ico as an RT_ICON resource of its own, and under the statement's
//           name an RT_GROUP_ICON directory (GRPICONDIR, then a 14-byte GRPICONDIRENTRY an
//           image, naming the image's RT_ICON id where the file has its offset).
//   CURSOR: every image of the .cur as an RT_CURSOR resource (its hot spot, two WORDs, before
//           the image), and under the name an RT_GROUP_CURSOR directory (type 2, then a 14-byte
//           entry an image: width, twice the height, planes, bit count, size with the hot spot,
//           the image's RT_CURSOR id).
#include "platform/rc/RcPreprocessor.h"
#include "platform/rc/RcReader.h"
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> RcReadBitmap(RcReader& reader, const RcFileReader& files);

struct RcIconGroup {
    std::vector<std::vector<std::uint8_t>> images; // the RT_ICON resources, ids firstId, firstId + 1, ...
    std::uint16_t firstId = 0;
    std::vector<std::uint8_t> directory; // the RT_GROUP_ICON resource
};
// Image ids are taken from nextIconId, which advances past them.
RcIconGroup RcReadIcon(RcReader& reader, const RcFileReader& files, std::uint16_t& nextIconId);
// The same for a cursor, its images numbered from nextCursorId.
RcIconGroup RcReadCursor(RcReader& reader, const RcFileReader& files, std::uint16_t& nextCursorId);
