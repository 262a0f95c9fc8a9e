#pragma once
// One mail of the host's new-mail list: the 73-column title the store keeps, and the two list
// lines it was made from (empty for the one-line list form).
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CMailListEntry : public CObject {
public:
    // The two-line form's first line is exactly this long.
    static constexpr int kFirstLineBytes = 78;
    static constexpr int kSecondLineMinBytes = 6;
    // The one-line form's line is at least this long; the title starts at this column.
    static constexpr int kOneLineMinBytes = 79;
    static constexpr int kOneLineTitleColumn = 6;
    static constexpr int kSenderNameColumn = 28;
    static constexpr int kSenderNameBytes = 33;
    static constexpr int kReadMarkColumn = 67;

    CMailListEntry() = default;
    CMailListEntry(const CMailListEntry& other) { *this = other; }
    CMailListEntry& operator=(const CMailListEntry& other)
    {
        m_strTitle = other.m_strTitle;
        m_strLine1 = other.m_strLine1;
        m_strLine2 = other.m_strLine2;
        return *this;
    }

    // The title from the two list lines; FALSE when the first is not exactly 78 bytes or the
    // second is shorter than 6.
    BOOL MakeTitle();
    // The sender's name of the first list line (blanks at its end taken off), empty when the line
    // does not reach it.
    CString GetSenderName() const;
    // The first list line marks a mail that was read already.
    BOOL IsRead() const;

    CString m_strTitle;
    CString m_strLine1;
    CString m_strLine2;
};

#include <vector>

// The mails a walk lists and receives, in list order.
using CMailEntryList = std::vector<CMailListEntry>;
