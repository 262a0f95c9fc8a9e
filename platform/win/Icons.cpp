// The program's icons and cursors: a group resource names its images, each a colour bitmap over an
// AND mask; a cursor's image also has its hot spot. LoadIcon and LoadCursor share one a resource,
// as Win32 does, so nobody destroys it.
#include "platform/base/Resources.h"
#include "platform/win/DibImage.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

#include <map>
#include <memory>

namespace {

constexpr size_t kGroupHeaderSize = 6; // reserved, type 1, count
constexpr size_t kGroupEntrySize = 14; // extents, colours, planes, depth, bytes, image id
constexpr int kPreferredSize = 32;     // the standard icon of the dialogs

struct Icon {
    int width = 0;
    int height = 0;
    BOOL isIcon = TRUE;
    POINT hotSpot{}; // a cursor's; an icon's is its middle
    HBITMAP color = nullptr;
    HBITMAP mask = nullptr; // white where the icon lets the background show
};

WORD WordAt(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}

// The icons that LoadIcon made, by handle and by the group resource they came from.
std::map<HICON, std::unique_ptr<Icon>>& Icons()
{
    static std::map<HICON, std::unique_ptr<Icon>> icons;
    return icons;
}
std::map<const ResourceEntry*, HICON>& IconsOfGroups()
{
    static std::map<const ResourceEntry*, HICON> groups;
    return groups;
}

HICON Keep(const ResourceEntry* group, std::unique_ptr<Icon> icon)
{
    HICON handle = reinterpret_cast<HICON>(icon.get());
    Icons()[handle] = std::move(icon);
    IconsOfGroups()[group] = handle;
    return handle;
}

// A copy the caller owns, as GetIconInfo hands out.
HBITMAP CopyBitmap(HBITMAP source, int width, int height, UINT bitCount)
{
    HBITMAP copy = CreateBitmap(width, height, 1, bitCount, nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    if (copy && from && to) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, copy);
        BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

// The image id of the group's standard-size image, else of its first.
UINT ChooseImage(const ResourceEntry& group)
{
    if (group.size < kGroupHeaderSize)
        return 0;
    const WORD count = WordAt(group.data + 4);
    if (count == 0 || group.size < kGroupHeaderSize + size_t(count) * kGroupEntrySize)
        return 0;
    UINT chosen = WordAt(group.data + kGroupHeaderSize + 12);
    for (WORD i = 0; i < count; ++i) {
        const BYTE* entry = group.data + kGroupHeaderSize + size_t(i) * kGroupEntrySize;
        if (entry[0] == kPreferredSize)
            return WordAt(entry + 12);
    }
    return chosen;
}

// The AND mask: one bit a pixel, rows bottom up, 1 where the background shows; as a monochrome
// bitmap's rows (top down, padded to 16 bits), 1 is white.
HBITMAP ReadMask(const BYTE* data, size_t size, int width, int height)
{
    const size_t stride = (size_t(width) + 31) / 32 * 4;
    if (size < stride * size_t(height))
        return nullptr;
    const size_t rowBytes = (size_t(width) + 15) / 16 * 2;
    std::vector<BYTE> rows(rowBytes * size_t(height), 0);
    for (int row = 0; row < height; ++row)
        for (size_t i = 0; i < rowBytes; ++i)
            rows[size_t(row) * rowBytes + i] = data[stride * size_t(height - 1 - row) + i];
    return CreateBitmap(width, height, 1, 1, rows.data());
}

std::unique_ptr<Icon> ReadIcon(const ResourceEntry& image)
{
    if (image.size < 12)
        return nullptr;
    // The header's height counts the colour rows and the mask's.
    const LONG fullHeight = LONG(WordAt(image.data + 8) | WordAt(image.data + 10) << 16);
    DibImage colour;
    size_t maskAt = 0;
    if (fullHeight < 2 || !ReadDib(image.data, image.size, colour, int(fullHeight / 2), &maskAt))
        return nullptr;
    auto icon = std::make_unique<Icon>();
    icon->width = colour.width;
    icon->height = colour.height;
    icon->color = CreateBitmap(colour.width, colour.height, 1, 32, colour.bits.data());
    icon->mask = ReadMask(image.data + maskAt, image.size - maskAt, colour.width, colour.height);
    if (!icon->color || !icon->mask) {
        DeleteObject(icon->color);
        DeleteObject(icon->mask);
        return nullptr;
    }
    return icon;
}

const Icon* Find(HICON handle)
{
    auto found = Icons().find(handle);
    return found == Icons().end() ? nullptr : found->second.get();
}

} // namespace

HICON LoadIcon(HINSTANCE, LPCSTR name)
{
    const ResourceEntry* group = name ? FindResourceEntry(RT_GROUP_ICON, name) : nullptr;
    if (!group)
        return nullptr;
    if (auto known = IconsOfGroups().find(group); known != IconsOfGroups().end())
        return known->second;
    const ResourceEntry* image = FindResourceEntry(RT_ICON, ChooseImage(*group));
    std::unique_ptr<Icon> icon = image ? ReadIcon(*image) : nullptr;
    if (!icon)
        return nullptr;
    icon->hotSpot = POINT{icon->width / 2, icon->height / 2};
    return Keep(group, std::move(icon));
}

HCURSOR LoadResourceCursor(LPCSTR name)
{
    const ResourceEntry* group = name ? FindResourceEntry(RT_GROUP_CURSOR, name) : nullptr;
    if (!group)
        return nullptr;
    if (auto known = IconsOfGroups().find(group); known != IconsOfGroups().end())
        return known->second;
    // The image begins with its hot spot.
    const ResourceEntry* image = FindResourceEntry(RT_CURSOR, ChooseImage(*group));
    if (!image || image->size < 4)
        return nullptr;
    ResourceEntry bitmap = *image;
    bitmap.data += 4;
    bitmap.size -= 4;
    std::unique_ptr<Icon> cursor = ReadIcon(bitmap);
    if (!cursor)
        return nullptr;
    cursor->isIcon = FALSE;
    cursor->hotSpot = POINT{LONG(WordAt(image->data)), LONG(WordAt(image->data + 2))};
    return Keep(group, std::move(cursor));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    const Icon* found = Find(icon);
    if (!found || !info)
        return FALSE;
    info->fIcon = found->isIcon;
    info->xHotspot = DWORD(found->hotSpot.x);
    info->yHotspot = DWORD(found->hotSpot.y);
    info->hbmMask = CopyBitmap(found->mask, found->width, found->height, 1);
    info->hbmColor = CopyBitmap(found->color, found->width, found->height, 32);
    return TRUE;
}

BOOL GetIconSize(HICON icon, SIZE* size)
{
    const Icon* found = Find(icon);
    if (!found || !size)
        return FALSE;
    *size = SIZE{found->width, found->height};
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const Icon* found = Find(icon);
    if (!found)
        return FALSE;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return FALSE;
    // The mask clears where the icon paints, the colour goes on there; monochrome black and white
    // come through as themselves.
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(memory, found->mask);
    BOOL drawn = BitBlt(dc, x, y, found->width, found->height, memory, 0, 0, SRCAND);
    SelectObject(memory, found->color);
    drawn = BitBlt(dc, x, y, found->width, found->height, memory, 0, 0, SRCINVERT) && drawn;
    SelectObject(memory, old);
    DeleteDC(memory);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return drawn;
}
