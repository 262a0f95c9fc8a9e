/*
 * Recognises entry lines in a library listing, reads the date out of them through the same check
 * as a date parameter, and works out a start date.
 */
#include "areas/LibraryTitleLine.h"

#include "core/Conversions.h"

namespace {

constexpr int kMinTitleLine = 24;
constexpr int kDateColumn = 15;
constexpr std::int64_t kSecondsPerDay = 86400;

BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CTime LibraryDateFloor()
{
    return CTime(1987, 1, 1, 0, 0, 0);
}

BOOL IsLibraryTitleLine(const CString& line)
{
    return line.GetLength() >= kMinTitleLine && StringToInt(line) != 0;
}

BOOL ReadTitleLineDate(const CString& line, CTime& date)
{
    if (!IsLibraryTitleLine(line))
        return FALSE;
    // The minimum length of 24 bytes checked above keeps d[0] to d[7], bytes 15 to 22, inside the
    // line.
    const char* d = line.GetString() + kDateColumn;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!IsDigit(d[i]))
            return FALSE;
    if (d[2] != '/' || d[5] != '/')
        return FALSE;
    const char digits[] = {d[0], d[1], d[3], d[4], d[6], d[7], '\0'};
    return ReadDateParameter(digits, date);
}

BOOL ReadDateParameter(const CString& text, CTime& date)
{
    if (!IsValidDate6(text))
        return FALSE;
    date = ParseDateYYMMDD(text);
    return TRUE;
}

CTime LibraryStartDate(CTime newest, UINT gapDays)
{
    const CTime floor = LibraryDateFloor();
    // In seconds of 64 bits: a gap of any 32-bit size can neither wrap nor reach past the floor.
    const std::int64_t gap = std::int64_t(gapDays) * kSecondsPerDay;
    // A newest date before the floor gives a negative difference and so the floor too. With newest
    // ten days after the floor, a gap of 3 gives the seventh day after it, and 11 gives the floor.
    if (newest.GetTime() - floor.GetTime() < gap)
        return floor;
    return CTime(newest.GetTime() - gap);
}
