/*
 * Hands the caller's own buffer back, so nothing is copied.
 */
#include "comm/kanji/ThroughFilter.h"

void CThroughFilter::Convert(BYTE** ppOut, int* pnOut, const BYTE* in, int n)
{
    *ppOut = const_cast<BYTE*>(in);
    *pnOut = n;
}
