#pragma once
// Shift-JIS to EUC-JP, the send side of the EUC code.
#include "comm/kanji/KanjiConversionFilter.h"

class CShiftJIStoEUC : public CKanjiConversionFilter {
public:
    CShiftJIStoEUC() { Reset(); }

    void Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n) override;
    void Reset() override { m_nLeadByte = 0; }

private:
    int m_nLeadByte = 0;
};
