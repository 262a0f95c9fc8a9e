#pragma once
// The filter of the Shift-JIS code: the input is the output.
#include "comm/kanji/KanjiConversionFilter.h"

class CThroughFilter : public CKanjiConversionFilter {
public:
    void Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n) override;
    void Reset() override {}
};
