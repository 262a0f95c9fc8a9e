#pragma once
// Little-endian pieces of Win32 resource layouts, for building dialog templates in tests.
#include "platform/base/Types.h"

#include <string>
#include <vector>

using TemplateBytes = std::vector<BYTE>;

inline void AppendWord(TemplateBytes& b, WORD w)
{
    b.push_back(LOBYTE(w));
    b.push_back(HIBYTE(w));
}

inline void AppendDword(TemplateBytes& b, DWORD d)
{
    AppendWord(b, LOWORD(d));
    AppendWord(b, HIWORD(d));
}

// A zero-terminated UTF-16 string.
inline void AppendText(TemplateBytes& b, const std::u16string& text)
{
    for (char16_t ch : text)
        AppendWord(b, WORD(ch));
    AppendWord(b, 0);
}

// Zeros up to the next 4-byte boundary.
inline void AppendPad(TemplateBytes& b)
{
    while (b.size() % 4)
        b.push_back(0);
}
