#pragma once
// The input history of a combo box: the texts, newest first, and the entry that is current.
#include "platform/base/Collections.h"

class CArchive;

class CHistoryStringArray : public CStringArray {
    DECLARE_DYNCREATE(CHistoryStringArray)
public:
    // The strings as the string array stores them, then the current index as a 16-bit value.
    void Serialize(CArchive& ar) override;

    // Makes the equal entry current and returns its index; otherwise inserts the text at the
    // front, makes it current and returns -1.
    int SelectOrAdd(const CString& text);
    // Removes the first equal entry and returns its index (-1 when there is none).
    int Remove(const CString& text);
    // Drops the entries from index n on, except the current one, which stays current.
    void TrimFrom(int n);

    // The current entry (-1 when a removal left none).
    LONG m_nCurrent = 0;
};
