#include "core/TimeList.h"

namespace {

// Reads a base-10 number as the C library reads a long (leading white space and a sign allowed),
// without its locale: the list may sit in CP932 text. FALSE when no digit follows.
BOOL ReadNumber(const char*& p, long& value)
{
    const char* q = p;
    while (*q == ' ' || (*q >= '\t' && *q <= '\r'))
        ++q;
    BOOL negative = FALSE;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    if (*q < '0' || *q > '9')
        return FALSE;
    // Past a million the number is out of range whatever follows: it stops growing there.
    long number = 0;
    while (*q >= '0' && *q <= '9') {
        if (number < 1000000)
            number = number * 10 + (*q - '0');
        ++q;
    }
    if (negative)
        number = -number;
    value = number;
    p = q;
    return TRUE;
}

// The one walk of a list: the count of entries, or minus the offset of the first error. With found,
// it stops at the first entry equal to hour and minute and sets *found.
int WalkTimeList(const char* text, int hour, int minute, BOOL* found)
{
    const char* p = text;
    int count = 0;
    while (*p) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        const char* at = p;
        long entryHour = 0;
        long entryMinute = 0;
        if (!ReadNumber(p, entryHour))
            return -int(at - text);
        // A negative number is no more an hour or a minute than one past the range.
        if (entryHour < 0 || entryHour >= 24 || *p != ':')
            return -int(p - text);
        ++p;
        at = p;
        if (!ReadNumber(p, entryMinute))
            return -int(at - text);
        if (entryMinute < 0 || entryMinute >= 60)
            return -int(p - text);
        ++count;
        if (found && entryHour == hour && entryMinute == minute) {
            *found = TRUE;
            return count;
        }
    }
    return count;
}

} // namespace

int ParseTimeList(const char* text)
{
    return text ? WalkTimeList(text, -1, -1, nullptr) : 0;
}

BOOL TimeListContains(const char* text, int hour, int minute)
{
    BOOL found = FALSE;
    if (text)
        WalkTimeList(text, hour, minute, &found);
    return found;
}

