#pragma once
// The search strings typed into the string search, newest first, kept in SRCHSTR.DAT of the data
// folder between runs.
#include "core/HistoryStringArray.h"

class CComboBox;

class CSearchHistory {
public:
    static constexpr int kMaxStrings = 30;
    static constexpr const char* kFileName = "SRCHSTR.DAT";

    // A file that cannot be read leaves the history empty; the data-file routine has told the
    // user. A current index outside the strings makes none current.
    void Load();
    // Nothing is written when this run could not read the file: it would replace what is there.
    BOOL Save();
    // The text becomes the newest string and the current one; an equal older string goes, and so
    // do the strings beyond the newest kMaxStrings.
    void Remember(const CString& text);
    // Every string in order; the current one selected, none when no string is current.
    void FillComboBox(CComboBox* combo) const;

    CHistoryStringArray& Strings() { return m_Strings; }
    const CHistoryStringArray& Strings() const { return m_Strings; }

private:
    void DropInvalidCurrent();

    CHistoryStringArray m_Strings;
    BOOL m_bUnreadable = FALSE;
};
