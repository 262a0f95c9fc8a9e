#include "comm/kanji/JIStoShiftJIS.h"

namespace {
constexpr BYTE kEsc = 0x1B;
}

void CJIStoShiftJIS::Reset()
{
    m_nEscapeState = kNormal;
    m_nMode = kAscii;
    m_nFirstByte = 0;
}

void CJIStoShiftJIS::Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n)
{
    BYTE* const start = GrowBuffer(static_cast<long long>(n) + 10);
    BYTE* out = start;
    // The state lives in locals while the loop runs: the output bytes could alias the members.
    int state = m_nEscapeState;
    int mode = m_nMode;
    int first = m_nFirstByte;
    // A kanji whose second byte never came shows as '?', whatever ends it.
    auto dropFirst = [&] {
        if (first != 0)
            *out++ = kDanglingByteMark;
        first = 0;
    };
    auto setMode = [&](int newMode) {
        dropFirst();
        mode = newMode;
        state = kNormal;
    };
    // An escape that is none of ours goes out as it came.
    auto passEscape = [&](BYTE introducer, BYTE c) {
        *out++ = kEsc;
        *out++ = introducer;
        if (c == kEsc) {
            state = kAfterEsc;
        } else {
            *out++ = c;
            state = kNormal;
        }
    };
    // Runs of characters are the bulk of a text, and the mode holds until the next ESC: each run
    // is one tight loop, and the index of the ESC (or n) comes back.
    auto kanjiRun = [&](int i) {
        for (BYTE c; i < n && (c = in[i]) != kEsc; ++i) {
            // Controls, blanks and 8-bit bytes are no kanji bytes: hosts end lines without
            // leaving kanji mode, and the line end must survive.
            if (c < 0x21 || c > 0x7E) {
                dropFirst();
                *out++ = c;
            } else if (first == 0) {
                first = c;
            } else {
                JisToSjis(BYTE(first), c, out);
                out += 2;
                first = 0;
            }
        }
        return i;
    };
    auto katakanaRun = [&](int i) {
        for (BYTE c; i < n && (c = in[i]) != kEsc; ++i)
            *out++ = c >= 0x21 && c <= 0x5F ? BYTE(c | 0x80) : c;
        return i;
    };
    auto asciiRun = [&](int i) {
        for (BYTE c; i < n && (c = in[i]) != kEsc; ++i)
            *out++ = c;
        return i;
    };
    for (int i = 0; i < n;) {
        if (state == kNormal) {
            i = mode == kKanji ? kanjiRun(i) : mode == kKatakana ? katakanaRun(i) : asciiRun(i);
            if (i < n) {
                state = kAfterEsc;
                ++i;
            }
            continue;
        }
        const BYTE c = in[i++];
        switch (state) {
        case kAfterEsc:
            if (c == '$') {
                state = kAfterEscDollar;
            } else if (c == '(') {
                state = kAfterEscParen;
            } else if (c == kEsc) {
                *out++ = kEsc;
            } else {
                *out++ = kEsc;
                *out++ = c;
                state = kNormal;
            }
            break;
        case kAfterEscDollar:
            if (c == '@' || c == 'B')
                setMode(kKanji);
            else
                passEscape('$', c);
            break;
        default: // kAfterEscParen
            if (c == 'H' || c == 'J' || c == 'B')
                setMode(kAscii);
            else if (c == 'I')
                setMode(kKatakana);
            else
                passEscape('(', c);
            break;
        }
    }
    m_nEscapeState = state;
    m_nMode = mode;
    m_nFirstByte = first;
    *ppOut = start;
    *pnOut = int(out - start);
}
