/*
 * Reads decimal numbers from the front of a text. Each parser takes null as 0, skips white space,
 * accepts one sign and ignores whatever follows the number; without digits the result is 0. They
 * part ways on overflow: AtoiWin32 wraps, StrToUL32 sticks at its maximum and AtofC gives
 * HUGE_VAL.
 */
#include "platform/base/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipSpace(const char* p)
{
    while (IsCSpace(*p))
        ++p;
    return p;
}
} // namespace

int AtoiWin32(const char* text)
{
    if (!text)
        return 0;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Unsigned so that overflow wraps instead of being undefined: 4294967297 gives 1.
    DWORD value = 0;
    for (; IsDigit(*p); ++p)
        value = value * 10 + DWORD(*p - '0');
    if (negative)
        value = DWORD(0) - value;
    return int(std::int32_t(value));
}

DWORD StrToUL32(const char* text)
{
    if (!text)
        return 0;
    const char* p = SkipSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::uint64_t value = 0;
    bool overflow = false;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + std::uint64_t(*p - '0');
        // Clamping at each digit keeps the 64-bit value from overflowing on long input. The flag
        // makes the maximum stand even after a minus sign, while "-1" gives 4294967295.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    DWORD result = DWORD(value);
    return negative ? DWORD(0) - result : result;
}

double AtofC(const char* text)
{
    if (!text)
        return 0;
    const char* p = SkipSpace(text);
    const char* end = p + std::strlen(p);
    bool negative = false;
    // from_chars takes a minus sign but not a plus sign; take both here.
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
        // Without this, from_chars would accept the minus of "+-5".
        if (*p == '+' || *p == '-')
            return 0;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // strtod gives HUGE_VAL for too large a value and 0 for too small a one.
        // Too small when the integer part is all zeros or the exponent is negative.
        const char* q = p;
        // from_chars leaves value unchanged when out of range, so the text decides: "1e-400" gives
        // 0 and "1e400" HUGE_VAL.
        bool wholeZero = true;
        for (; q < ptr && IsDigit(*q); ++q)
            wholeZero = wholeZero && *q == '0';
        while (q < ptr && *q != 'e' && *q != 'E')
            ++q;
        const bool tiny = wholeZero || (q + 1 < ptr && q[1] == '-');
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}
