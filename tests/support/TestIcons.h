#pragma once
// An icon resource for the layer's icon tests, registered with the program's resources once: a
// group with a 16 x 16 and a 32 x 32 image, both red on their left half and transparent on the
// right. Reachable by kTestIconName and by the ordinals kTestIconId and kTestIconZeroLowId.
#include "platform/base/Resources.h"

#include <vector>

inline constexpr const char* kTestIconName = "QVXTESTICON";
inline constexpr WORD kTestIconId = 0x238D;
inline constexpr WORD kTestIconZeroLowId = 0x2300;     // a zero low byte in a dialog's ordinal
inline constexpr COLORREF kTestIconColor = 0x000000FF; // red, as RGB(255, 0, 0)

namespace testicons {

inline void PutLong(std::vector<BYTE>& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(value >> (8 * i)));
}
inline void PutWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}

// The image as an icon resource holds it: the header (twice the height, for the mask), 24-bit
// colour rows bottom up, then the AND mask's rows, 1 where the background shows.
inline std::vector<BYTE> IconImage(int size)
{
    std::vector<BYTE> out;
    PutLong(out, 40);
    PutLong(out, DWORD(size));
    PutLong(out, DWORD(size * 2));
    PutWord(out, 1);
    PutWord(out, 24);
    for (int i = 0; i < 6; ++i)
        PutLong(out, 0);
    const size_t colourStride = (size_t(size) * 3 + 3) / 4 * 4;
    for (int y = 0; y < size; ++y) {
        std::vector<BYTE> row(colourStride, 0);
        for (int x = 0; x < size / 2; ++x)
            row[size_t(x) * 3 + 2] = 0xFF;
        out.insert(out.end(), row.begin(), row.end());
    }
    const size_t maskStride = (size_t(size) + 31) / 32 * 4;
    for (int y = 0; y < size; ++y) {
        std::vector<BYTE> row(maskStride, 0);
        for (int x = size / 2; x < size; ++x)
            row[size_t(x) / 8] |= BYTE(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline std::vector<BYTE> IconGroup(WORD smallId, WORD largeId)
{
    std::vector<BYTE> out;
    PutWord(out, 0);
    PutWord(out, 1);
    PutWord(out, 2);
    for (auto [size, id] : {std::pair<int, WORD>{16, smallId}, {32, largeId}}) {
        out.insert(out.end(), {BYTE(size), BYTE(size), 0, 0});
        PutWord(out, 1);
        PutWord(out, 24);
        PutLong(out, DWORD(IconImage(size).size()));
        PutWord(out, id);
    }
    return out;
}

} // namespace testicons

inline void RegisterTestIcons()
{
    static const std::vector<BYTE> small = testicons::IconImage(16);
    static const std::vector<BYTE> large = testicons::IconImage(32);
    static const std::vector<BYTE> group = testicons::IconGroup(0x7F01, 0x7F02);
    static const ResourceEntry entries[] = {
        {RT_ICON, 0x7F01, small.data(), DWORD(small.size())},
        {RT_ICON, 0x7F02, large.data(), DWORD(large.size())},
        {RT_GROUP_ICON, 0, group.data(), DWORD(group.size()), kTestIconName},
        {RT_GROUP_ICON, kTestIconId, group.data(), DWORD(group.size())},
        {RT_GROUP_ICON, kTestIconZeroLowId, group.data(), DWORD(group.size())},
    };
    static const bool registered = (RegisterResources(entries, std::size(entries)), true);
    (void)registered;
}
