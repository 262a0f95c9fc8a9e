#include "platform/base/Mbcs.h"

#include <string_view>

namespace {
// A set character is either single-byte or a lead/trail pair; compare whole characters.
bool SetContains(const char* set, const char* ch)
{
    for (const char* s = set; *s; s = _tcsinc(s)) {
        if (_ismbblead(BYTE(*s)) && s[1] != '\0') {
            if (ch[0] == s[0] && ch[1] == s[1])
                return true;
        } else if (ch[0] == s[0] && !(_ismbblead(BYTE(ch[0])) && ch[1] != '\0')) {
            return true;
        }
    }
    return false;
}
} // namespace

namespace {
// Searches byte-wise for candidates and keeps only those that start a character. Bytes below 0x40
// are neither lead nor trail bytes, so the walk that checks a candidate starts at the nearest such
// byte (or at the last boundary already known) instead of at the start of the text.
const char* FindOnBoundary(const char* text, size_t length, const char* pattern, size_t n)
{
    std::string_view hay(text, length);
    const char* known = text;
    size_t from = 0;
    for (size_t pos; (pos = hay.find(pattern, from, n)) != std::string_view::npos;) {
        const char* candidate = text + pos;
        const char* p = candidate;
        while (p > known && BYTE(p[-1]) >= 0x40)
            --p;
        while (p < candidate)
            p = _tcsinc(p);
        if (p == candidate)
            return candidate;
        known = p;
        from = size_t(p - text);
    }
    return nullptr;
}
} // namespace

const char* MbcsFindChar(const char* text, unsigned int ch)
{
    return MbcsFindChar(text, std::strlen(text), ch);
}

const char* MbcsFindChar(const char* text, size_t length, unsigned int ch)
{
    if (ch > 0xFF) {
        const char pair[2] = {char((ch >> 8) & 0xFF), char(ch & 0xFF)};
        return _ismbblead(BYTE(pair[0])) ? FindOnBoundary(text, length, pair, 2) : nullptr;
    }
    const char one = char(ch);
    const char* end = text + length;
    for (const char* p = text; (p = FindOnBoundary(p, size_t(end - p), &one, 1)) != nullptr; p = _tcsinc(p)) {
        // A lead-byte value matches only as a lone byte before the terminator.
        if (!(_ismbblead(BYTE(*p)) && p[1] != '\0'))
            return p;
    }
    return nullptr;
}

const char* MbcsFindString(const char* text, const char* sub)
{
    return MbcsFindString(text, std::strlen(text), sub);
}

const char* MbcsFindString(const char* text, size_t length, const char* sub)
{
    size_t n = std::strlen(sub);
    return n == 0 ? text : FindOnBoundary(text, length, sub, n);
}

const char* MbcsFindLastChar(const char* text, unsigned int ch)
{
    const char* end = text + std::strlen(text);
    const char* last = nullptr;
    for (const char* p = text; (p = MbcsFindChar(p, size_t(end - p), ch)) != nullptr; p = _tcsinc(p))
        last = p;
    return last;
}

const char* MbcsFindOneOf(const char* text, const char* set)
{
    for (const char* p = text; *p; p = _tcsinc(p)) {
        if (SetContains(set, p))
            return p;
    }
    return nullptr;
}

size_t MbcsSpan(const char* text, const char* set)
{
    const char* p = text;
    while (*p && SetContains(set, p))
        p = _tcsinc(p);
    return size_t(p - text);
}

size_t MbcsSpanExcluding(const char* text, const char* set)
{
    const char* p = text;
    while (*p && !SetContains(set, p))
        p = _tcsinc(p);
    return size_t(p - text);
}
