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

} // namespace

BOOL TimeListContains(const char* text, int hour, int minute)
{
    if (!text)
        return FALSE;
    const char* p = text;
    while (*p) {
        while (*p == ' ')
            ++p;
        if (!*p)
            return FALSE;
        long entryHour = 0;
        long entryMinute = 0;
        // A negative number is no more an hour or a minute than one past the range.
        if (!ReadNumber(p, entryHour) || entryHour < 0 || entryHour >= 24 || *p != ':')
            return FALSE;
        ++p;
        if (!ReadNumber(p, entryMinute) || entryMinute < 0 || entryMinute >= 60)
            return FALSE;
        if (entryHour == hour && entryMinute == minute)
            return TRUE;
    }
    return FALSE;
}
