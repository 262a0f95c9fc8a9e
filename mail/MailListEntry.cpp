/*
 * Cuts the fixed columns of the two-line form into the title, and reads the sender's name and the
 * read mark from the first line.
 */
#include "mail/MailListEntry.h"

#include "core/TextUtils.h"

namespace {

constexpr int kSenderColumn = 6;
constexpr int kSenderBytes = 21;
constexpr int kSubjectColumn = 6;
constexpr int kSubjectBytes = 40;
constexpr int kKindColumn = 61;
constexpr int kFlagColumn = 63;
constexpr int kKeyColumn = 70;
constexpr int kKeyBytes = 8;

} // namespace

BOOL CMailListEntry::MakeTitle()
{
    // The key ends at 70 + 8 = 78, the first line's exact length. A second line of 6 bytes passes
    // and gives a blank subject.
    if (m_strLine1.GetLength() != kFirstLineBytes || m_strLine2.GetLength() < kSecondLineMinBytes)
        return FALSE;
    const CString sender = m_strLine1.Mid(kSenderColumn, kSenderBytes);
    CString subject = m_strLine2.Mid(kSubjectColumn, kSubjectBytes);
    // Half a character at the cut would join the key that follows.
    if (EndsInLeadByte(subject.GetString(), subject.GetLength()))
        subject = subject.Left(subject.GetLength() - 1);
    // Padding keeps the key at byte 21 + 1 + 2 + 1 + 40 = 65, however short the subject is.
    PadRightWithSpaces(subject, kSubjectBytes);
    char kind = m_strLine1[kKindColumn];
    char flag = m_strLine1[kFlagColumn];
    if (kind == 'T')
        kind = ' ';
    if (flag == '-')
        flag = ' ';
    m_strTitle = sender + " " + CString(flag) + CString(kind) + " " + subject + m_strLine1.Mid(kKeyColumn, kKeyBytes);
    return TRUE;
}

CString CMailListEntry::GetSenderName() const
{
    if (m_strLine1.GetLength() <= kSenderNameColumn)
        return CString();
    return TrimRightBlanks(m_strLine1.Mid(kSenderNameColumn, kSenderNameBytes));
}

// A line that does not reach the mark, such as an empty one, counts as unread.
BOOL CMailListEntry::IsRead() const
{
    return m_strLine1.GetLength() > kReadMarkColumn && m_strLine1[kReadMarkColumn] == '*';
}
