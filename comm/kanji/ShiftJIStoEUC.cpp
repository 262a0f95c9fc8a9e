#include "comm/kanji/ShiftJIStoEUC.h"

namespace {
constexpr BYTE kSS2 = 0x8E;

BYTE* PutSingle(BYTE* out, BYTE b)
{
    if (b > 0x7F)
        *out++ = kSS2; // half-width katakana
    *out++ = b;
    return out;
}
} // namespace

void CShiftJIStoEUC::Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n)
{
    BYTE* const start = GrowBuffer(2LL * n + 10);
    BYTE* out = start;
    int lead = m_nLeadByte; // a local: the output bytes could alias the member
    for (int i = 0; i < n; ++i) {
        const BYTE b = in[i];
        if (lead != 0) {
            const BYTE s1 = BYTE(lead);
            lead = 0;
            if (IsSjisTrailByte(b)) {
                // The user-defined area has no place in EUC-JP.
                if (IsSjisUserDefinedLead(s1))
                    SjisToJis(kSjisGeta[0], kSjisGeta[1], out);
                else
                    SjisToJis(s1, b, out);
                out[0] |= 0x80;
                out[1] |= 0x80;
                out += 2;
                continue;
            }
            // A lead byte without its trail: mark it and keep the byte that broke it off.
            *out++ = kDanglingByteMark;
        }
        if (IsSjisLeadByte(b))
            lead = b;
        else
            out = PutSingle(out, b);
    }
    m_nLeadByte = lead;
    *ppOut = start;
    *pnOut = int(out - start);
}
