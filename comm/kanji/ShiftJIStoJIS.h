#pragma once
// Shift-JIS to 7-bit JIS, the send side of the JIS codes. Half-width katakana go out as they are,
// as 8-bit bytes.
#include "comm/kanji/KanjiConversionFilter.h"

#include <string>

class CShiftJIStoJIS : public CKanjiConversionFilter {
public:
    CShiftJIStoJIS(LPCSTR kanjiIn, LPCSTR kanjiOut);

    void Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n) override;
    void Reset() override;

private:
    int m_nLeadByte = 0;
    BOOL m_bInKanji = FALSE;
    std::string m_kanjiIn;
    std::string m_kanjiOut;
};

class CShiftJIStoOldJIS : public CShiftJIStoJIS {
public:
    CShiftJIStoOldJIS() : CShiftJIStoJIS("\x1B$@", "\x1B(H") {}
};

class CShiftJIStoNewJIS : public CShiftJIStoJIS {
public:
    CShiftJIStoNewJIS() : CShiftJIStoJIS("\x1B$B", "\x1B(J") {}
};
