#pragma once
// Code page 932 character walking: a lead byte and the byte after it are one character.
#include "platform/base/Types.h"
#include <cstring>

inline BOOL _ismbblead(unsigned int c)
{
    c &= 0xFF;
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
inline BOOL IsDBCSLeadByte(BYTE c)
{
    return _ismbblead(c);
}

// Next character; a lead byte before the terminator does not step over it.
inline const char* _tcsinc(const char* p)
{
    if (_ismbblead(BYTE(*p)) && p[1] != '\0')
        return p + 2;
    return p + 1;
}
inline char* _tcsinc(char* p)
{
    return const_cast<char*>(_tcsinc(static_cast<const char*>(p)));
}

// Length in bytes of the character at p within a text of len bytes.
inline int MbcsCharLength(const char* p, int remaining)
{
    return (remaining >= 2 && _ismbblead(BYTE(*p))) ? 2 : 1;
}

// _mbschr / _mbsstr / _mbsrchr / _mbspbrk: searches that never match a trail byte.
const char* MbcsFindChar(const char* text, unsigned int ch);
const char* MbcsFindString(const char* text, const char* sub);
// The same over a text of known length (no terminator scan: searches from an offset stay linear).
const char* MbcsFindChar(const char* text, size_t length, unsigned int ch);
const char* MbcsFindString(const char* text, size_t length, const char* sub);
const char* MbcsFindLastChar(const char* text, unsigned int ch);
const char* MbcsFindOneOf(const char* text, const char* set);
// _mbsspn: count of leading bytes whose characters are all in set.
size_t MbcsSpan(const char* text, const char* set);
size_t MbcsSpanExcluding(const char* text, const char* set);
