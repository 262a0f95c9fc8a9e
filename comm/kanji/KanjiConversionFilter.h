#pragma once
// Streaming converters between Shift-JIS (the program's own text) and the codes that hosts and
// access networks speak. Each filter keeps its state between calls, so a stream may be fed in
// pieces of any size, down to one byte.
#include "platform/base/CObject.h"

#include <memory>

class CKanjiConversionFilter : public CObject {
    DECLARE_DYNAMIC(CKanjiConversionFilter)
public:
    ~CKanjiConversionFilter() override = default;

    // Converts n bytes; *ppOut and *pnOut give the result, valid until the next call.
    virtual void Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n) = 0;
    // Back to the state of a new filter: no pending byte, ASCII mode, no escape begun.
    virtual void Reset() = 0;

protected:
    CKanjiConversionFilter() = default;
    CKanjiConversionFilter(const CKanjiConversionFilter&) = delete;
    CKanjiConversionFilter& operator=(const CKanjiConversionFilter&) = delete;

    // The output buffer, at least size bytes; it only grows, and growing does not keep its contents.
    BYTE* GrowBuffer(long long size);

private:
    std::unique_ptr<BYTE[]> m_pBuffer;
    int m_nBufferSize = 0;
};

// Shift-JIS lead byte as code page 932 defines it.
inline bool IsSjisLeadByte(BYTE b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsSjisTrailByte(BYTE b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
// Lead bytes of the user-defined area, which no other code can carry.
inline bool IsSjisUserDefinedLead(BYTE b)
{
    return b > 0xEF;
}

// The standard arithmetic between JIS X 0208 row/cell bytes (0x21-0x7E) and Shift-JIS.
inline void JisToSjis(BYTE j1, BYTE j2, BYTE* out)
{
    if (j1 & 1)
        out[1] = BYTE(j2 < 0x60 ? j2 + 0x1F : j2 + 0x20);
    else
        out[1] = BYTE(j2 + 0x7E);
    out[0] = BYTE(j1 < 0x5F ? (j1 + 0xE1) / 2 : (j1 + 0x161) / 2);
}

inline void SjisToJis(BYTE s1, BYTE s2, BYTE* out)
{
    const int base = s1 < 0xA0 ? 0xE1 : 0x161;
    out[0] = BYTE(2 * s1 - (s2 < 0x9F ? base : base - 1));
    out[1] = BYTE(s2 < 0x7F ? s2 - 0x1F : s2 < 0x9F ? s2 - 0x20 : s2 - 0x7E);
}

// The geta mark 〓, written for characters that the target code cannot carry.
constexpr BYTE kSjisGeta[2] = {0x81, 0xAC};
constexpr BYTE kJisGeta[2] = {0x22, 0x2E};
// Written for a first byte whose character never completed.
constexpr BYTE kDanglingByteMark = '?';
