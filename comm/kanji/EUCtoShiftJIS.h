#pragma once
// EUC-JP to Shift-JIS, the receive side of the EUC code.
#include "comm/kanji/KanjiConversionFilter.h"

class CEUCtoShiftJIS : public CKanjiConversionFilter {
public:
    CEUCtoShiftJIS() { Reset(); }

    void Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n) override;
    void Reset() override;

private:
    enum State { kNormal = 0, kAfterFirst = 1, kAfterSS2 = 2, kAfterSS3 = 3, kAfterSS3First = 4 };

    int m_nState = kNormal;
    int m_nFirstByte = 0;
};
