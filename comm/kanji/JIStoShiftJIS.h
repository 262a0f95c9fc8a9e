#pragma once
// 7-bit JIS (old and new escapes) to Shift-JIS, the receive side of the JIS codes.
#include "comm/kanji/KanjiConversionFilter.h"

class CJIStoShiftJIS : public CKanjiConversionFilter {
public:
    CJIStoShiftJIS() { Reset(); }

    void Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n) override;
    void Reset() override;

private:
    enum EscapeState { kNormal = 0, kAfterEsc = 1, kAfterEscDollar = 2, kAfterEscParen = 3 };
    enum CharMode { kAscii = 0, kKanji = 1, kKatakana = 2 };

    int m_nEscapeState = kNormal;
    int m_nMode = kAscii;
    int m_nFirstByte = 0;
};
