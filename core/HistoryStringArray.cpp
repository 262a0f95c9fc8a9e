/*
 * Keeps a text list together with the index of its current entry, which selecting, removing,
 * trimming and serializing each update.
 */
#include "core/HistoryStringArray.h"

#include "platform/base/CArchive.h"

IMPLEMENT_DYNCREATE(CHistoryStringArray, CStringArray)

void CHistoryStringArray::Serialize(CArchive& ar)
{
    CStringArray::Serialize(ar);
    if (ar.IsStoring()) {
        ar << WORD(m_nCurrent);
    } else {
        // Read as signed, so a stored -1, written as 0xFFFF, comes back as -1 and not 65535.
        SHORT current;
        ar >> current;
        m_nCurrent = current;
    }
}

int CHistoryStringArray::SelectOrAdd(const CString& text)
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == text) {
            m_nCurrent = i;
            return i;
        }
    }
    InsertAt(0, text);
    m_nCurrent = 0;
    return -1;
}

int CHistoryStringArray::Remove(const CString& text)
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == text) {
            RemoveAt(i);
            // Removing the only entry takes the index from 0 to -1.
            if (m_nCurrent >= GetSize())
                --m_nCurrent;
            return i;
        }
    }
    return -1;
}

void CHistoryStringArray::TrimFrom(int n)
{
    if (n < 0 || n >= GetSize())
        return;
    if (m_nCurrent >= n && m_nCurrent < GetSize()) {
        // Copied before RemoveAt destroys the element. With five entries, current 3 and n 2, the
        // text returns at index 2 and three entries remain.
        const CString current = GetAt(m_nCurrent);
        RemoveAt(n, GetSize() - n);
        Add(current);
        m_nCurrent = n;
    } else {
        RemoveAt(n, GetSize() - n);
    }
}
