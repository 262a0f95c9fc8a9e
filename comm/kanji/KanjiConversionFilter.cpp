/*
 * Gives the converters one reusable output buffer, replaced when a call needs more room.
 */
#include "comm/kanji/KanjiConversionFilter.h"

#include "platform/base/Exceptions.h"
#include <climits>

IMPLEMENT_DYNAMIC(CKanjiConversionFilter, CObject)

BYTE* CKanjiConversionFilter::GrowBuffer(long long size)
{
    // Converters report their output count as an int.
    if (size > INT_MAX)
        AfxThrowMemoryException();
    if (m_nBufferSize < size) {
        m_pBuffer.reset();
        m_pBuffer = std::make_unique_for_overwrite<BYTE[]>(size_t(size));
        m_nBufferSize = int(size);
    }
    return m_pBuffer.get();
}
