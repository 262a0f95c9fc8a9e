/*
 * Numbers the messages of a title listing that share poster, date and title. Lines become fixed
 * 80-byte slots, a first sort brings equal ones together, the ordinals are written in, and a
 * second sort restores the order by message number before the list is refilled.
 */
#include "areas/BoardTitleList.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kNumberCeiling = 0x7FFFFFFF;

struct Slot {
    std::string bytes; // kBoardTitleWidth bytes
    DWORD number = 0;
};

int CompareField(const Slot& a, const Slot& b, int at, int length)
{
    return std::memcmp(a.bytes.data() + at, b.bytes.data() + at, size_t(length));
}

// Bytes 6 to 20 are compared in one go, including the two between poster and date: 16 + 5 - 6 =
// 15.
constexpr int kPosterAndDateBytes = kBoardDateAt + kBoardDateBytes - kBoardPosterAt;
constexpr int kTitleBytes = kBoardOrdinalAt - kBoardTitleAt;
static_assert(kPosterAndDateBytes == 15, "poster ID and date are bytes 6 to 20");

} // namespace

DWORD BoardLineNumber(const char* line)
{
    while (*line == ' ')
        ++line;
    DWORD value = 0;
    // The test comes before the multiplication, so a long run of digits stays at the ceiling and
    // cannot wrap round to a small number.
    for (; *line >= '0' && *line <= '9'; ++line)
        value = value > kNumberCeiling / 10 ? kNumberCeiling : value * 10 + DWORD(*line - '0');
    return value;
}

void ProcessBoardTitleList(CStringList& titles)
{
    const int count = titles.GetCount();
    if (count < 1 || count > kBoardMaxTitles)
        return;
    std::vector<Slot> slots;
    slots.reserve(size_t(count));
    for (POSITION pos = titles.GetHeadPosition(); pos;) {
        const CString trimmed = TrimRightBlanks(titles.GetNext(pos));
        Slot slot;
        slot.bytes.assign(trimmed.GetString(), size_t(std::min(trimmed.GetLength(), kBoardTitleWidth)));
        // Padding gives every slot all its columns, so the comparisons and the ordinal at byte 70
        // stay within the string.
        slot.bytes.resize(kBoardTitleWidth, ' ');
        slot.number = BoardLineNumber(slot.bytes.c_str());
        slots.push_back(std::move(slot));
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        if (int c = CompareField(a, b, kBoardPosterAt, kPosterAndDateBytes))
            return c < 0;
        if (int c = CompareField(a, b, kBoardTitleAt, kTitleBytes))
            return c < 0;
        // Within a group the highest number comes first and so gets ordinal 1: messages 12, 9 and
        // 5 alike become 1, 2 and 3.
        return a.number > b.number;
    });
    int ordinal = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const bool same = i > 0 && CompareField(slots[i], slots[i - 1], kBoardPosterAt, kPosterAndDateBytes) == 0 &&
                          CompareField(slots[i], slots[i - 1], kBoardTitleAt, kTitleBytes) == 0;
        ordinal = same ? ordinal + 1 : 1;
        const std::string digits = std::to_string(ordinal);
        slots[i].bytes.replace(size_t(kBoardOrdinalAt), digits.size(), digits);
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.number > b.number; });
    titles.RemoveAll();
    for (const Slot& slot : slots)
        titles.AddTail(TrimRightBlanks(CString(slot.bytes.data(), int(slot.bytes.size()))));
}
