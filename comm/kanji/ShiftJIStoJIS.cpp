#include "comm/kanji/ShiftJIStoJIS.h"

#include <algorithm>
#include <cstring>

CShiftJIStoJIS::CShiftJIStoJIS(LPCSTR kanjiIn, LPCSTR kanjiOut) : m_kanjiIn(kanjiIn), m_kanjiOut(kanjiOut)
{
    Reset();
}

void CShiftJIStoJIS::Reset()
{
    m_nLeadByte = 0;
    m_bInKanji = FALSE;
}

void CShiftJIStoJIS::Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n)
{
    // Alternating kanji and single bytes cost at most 3 bytes out per byte in with 3-byte escapes;
    // longer escapes, which the constructor allows, need their own bound.
    const auto escape = static_cast<long long>(std::max(m_kanjiIn.size(), m_kanjiOut.size()));
    BYTE* const start = GrowBuffer(escape <= 3 ? 3LL * n + 10 : (escape + 2) * n + 10);
    BYTE* out = start;
    // The state lives in locals while the loop runs: the output bytes could alias the members.
    int lead = m_nLeadByte;
    bool inKanji = m_bInKanji;
    const std::string& kanjiIn = m_kanjiIn;
    const std::string& kanjiOut = m_kanjiOut;
    // The kanji-out escape waits for the next single-byte character: a piece that ends inside
    // kanji text leaves the stream in kanji mode, and the CR that ends the line brings it out.
    auto putSingle = [&](BYTE b) {
        if (inKanji) {
            out = std::copy(kanjiOut.begin(), kanjiOut.end(), out);
            inKanji = false;
        }
        *out++ = b;
    };
    auto putDouble = [&](BYTE j1, BYTE j2) {
        if (!inKanji) {
            out = std::copy(kanjiIn.begin(), kanjiIn.end(), out);
            inKanji = true;
        }
        out[0] = j1;
        out[1] = j2;
        out += 2;
    };
    for (int i = 0; i < n; ++i) {
        const BYTE b = in[i];
        if (lead != 0) {
            const BYTE s1 = BYTE(lead);
            lead = 0;
            if (IsSjisTrailByte(b)) {
                BYTE jis[2];
                if (IsSjisUserDefinedLead(s1))
                    std::memcpy(jis, kJisGeta, 2);
                else
                    SjisToJis(s1, b, jis);
                putDouble(jis[0], jis[1]);
                continue;
            }
            // A lead byte without its trail: mark it and keep the byte that broke it off.
            putSingle(kDanglingByteMark);
        }
        if (IsSjisLeadByte(b))
            lead = b;
        else
            putSingle(b);
    }
    m_nLeadByte = lead;
    m_bInKanji = inKanji;
    *ppOut = start;
    *pnOut = int(out - start);
}
