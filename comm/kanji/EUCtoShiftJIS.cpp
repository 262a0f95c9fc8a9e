#include "comm/kanji/EUCtoShiftJIS.h"

namespace {
constexpr BYTE kSS2 = 0x8E;
constexpr BYTE kSS3 = 0x8F;

bool IsEucByte(BYTE c)
{
    return c >= 0xA1 && c <= 0xFE;
}
bool IsEucKatakana(BYTE c)
{
    return c >= 0xA1 && c <= 0xDF;
}
} // namespace

void CEUCtoShiftJIS::Reset()
{
    m_nState = kNormal;
    m_nFirstByte = 0;
}

void CEUCtoShiftJIS::Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n)
{
    BYTE* const start = GrowBuffer(static_cast<long long>(n) + 10);
    BYTE* out = start;
    // The state lives in locals while the loop runs: the output bytes could alias the members.
    int state = m_nState;
    int first = m_nFirstByte;
    // A byte that no EUC-JP character begins with shows as '?' at once, so that it takes no valid
    // byte after it into a pair.
    auto putNormal = [&](BYTE c) {
        if (c < 0x80) {
            *out++ = c;
        } else if (IsEucByte(c)) {
            first = c;
            state = kAfterFirst;
        } else if (c == kSS2) {
            state = kAfterSS2;
        } else if (c == kSS3) {
            state = kAfterSS3;
        } else {
            *out++ = kDanglingByteMark;
        }
    };
    for (int i = 0; i < n; ++i) {
        const BYTE c = in[i];
        // Every state but the normal one waits for a byte of 0xA1-0xFE (0xA1-0xDF after SS2); any
        // other byte ends the unfinished character as '?' and is then taken on its own.
        switch (state) {
        case kNormal:
            putNormal(c);
            continue;
        case kAfterFirst:
            if (IsEucByte(c)) {
                JisToSjis(BYTE(first & 0x7F), BYTE(c & 0x7F), out);
                out += 2;
                state = kNormal;
                continue;
            }
            break;
        case kAfterSS2:
            if (IsEucKatakana(c)) {
                *out++ = c;
                state = kNormal;
                continue;
            }
            break;
        case kAfterSS3:
            if (IsEucByte(c)) {
                state = kAfterSS3First;
                continue;
            }
            break;
        default: // kAfterSS3First
            if (IsEucByte(c)) {
                // JIS X 0212 has no place in Shift-JIS.
                *out++ = kSjisGeta[0];
                *out++ = kSjisGeta[1];
                state = kNormal;
                continue;
            }
            break;
        }
        *out++ = kDanglingByteMark;
        state = kNormal;
        putNormal(c);
    }
    m_nState = state;
    m_nFirstByte = first;
    *ppOut = start;
    *pnOut = int(out - start);
}
