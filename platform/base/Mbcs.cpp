#include "platform/base/Mbcs.h"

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

const char* MbcsFindChar(const char* text, unsigned int ch)
{
    for (const char* p = text; *p; p = _tcsinc(p)) {
        if (ch > 0xFF) {
            if (_ismbblead(BYTE(*p)) && p[1] != '\0' && BYTE(p[0]) == ((ch >> 8) & 0xFF) &&
                BYTE(p[1]) == (ch & 0xFF))
                return p;
        } else if (BYTE(*p) == ch && !(_ismbblead(BYTE(*p)) && p[1] != '\0')) {
            return p;
        }
    }
    return nullptr;
}

const char* MbcsFindString(const char* text, const char* sub)
{
    size_t n = std::strlen(sub);
    if (n == 0)
        return text;
    for (const char* p = text; *p; p = _tcsinc(p)) {
        if (*p == *sub && std::strncmp(p, sub, n) == 0)
            return p;
    }
    return nullptr;
}

const char* MbcsFindLastChar(const char* text, unsigned int ch)
{
    const char* last = nullptr;
    for (const char* p = text; (p = MbcsFindChar(p, ch)) != nullptr; p = _tcsinc(p))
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
