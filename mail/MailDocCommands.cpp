// The mail window's own commands: a reply (Ctrl+U), reservations for the waiting mails (Ctrl+D),
// the removal of attached files from the stored text, and the senders for Who's Who.
#include "mail/MailDoc.h"

#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "editor/MailUpWizardDlg.h"
#include "mail/MailDB.h"
#include "mail/MailDownloadDlg.h"
#include "mail/MimeMessage.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CCmdTarget.h"
#include "res/resource.h"
#include "store/SortedStringArray.h"
#include <algorithm>
#include <string>

namespace {

// In a title line the key takes the zero-based columns 65 to 72, eight characters; CMailData is
// asked for exactly these.
constexpr int kKeyColumn = 65;
constexpr int kTitleLength = 73;
constexpr int kKindColumn = 23;
constexpr char kRemovedRule[] = "--------------------------------------------------------------------------------\n";
constexpr char kRemovedNotice[] = "《添付ファイルを削除しました》\n";

CString WithoutLineEnd(const CString& line)
{
    return EndsWith(line, "\n") ? line.Left(line.GetLength() - 1) : line;
}

// The name an attachment is known by: its own, or "添付" + its number + its suggested extension.
CString AttachmentName(const CMimeMessage& message, int index)
{
    CString name = message.GetAttachmentName(index);
    // No dot is added here, so the extension has to bring its own: index 1 with ".gif" becomes
    // 添付2.gif.
    if (name.IsEmpty())
        name.Format("添付%d%s", index + 1, message.GetAttachmentExtension(index).GetString());
    return name;
}

} // namespace

// Fills ids with "address\bname" strings for the selected mails that give a single address. When
// the text file cannot be opened, ids stays empty and the result is still 1, so a caller learns
// the outcome from ids alone.
BOOL CMailDoc::GetSelectedSenderIDs(CSortedStringArray* ids)
{
    ids->RemoveAll();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return 1;
    CWaitCursor wait;
    // These flags hold each of the two messages to one showing per call, however many mails have
    // several addresses or none.
    BOOL toldSeveral = FALSE, toldNoId = FALSE;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const MailIndexRecord record = *m_Table.GetRecord(i);
        if (!(record.wFlags & kSelected))
            continue;
        CString address, name, subject, owner;
        ParseMailReplyAddress(address, name, subject, owner, file, record, 1);
        if (IsGatewayName(name, TRUE))
            name.Empty();
        if (address.Find(',') >= 0) {
            if (!toldSeveral)
                AfxMessageBox(IDS_10364);
            toldSeveral = TRUE;
        } else if (address.IsEmpty()) {
            if (!toldNoId)
                AfxMessageBox(IDS_10365);
            toldNoId = TRUE;
        } else {
            ids->AddUnique(address + "\b" + TrimRightBlanks(name));
        }
    }
    file.Close();
    return 1;
}

void CMailDoc::OnUploadReservation()
{
    CMailUpWizardDlg wizard;
    // The owner starts as this mailbox's user, and the parse below may replace it. With a negative
    // index from GetSingleSelection the other strings stay empty and the wizard opens without a
    // mail to answer.
    CString address, name, subject, quote, selection, owner = GetUserID();
    const int single = GetSingleSelection();
    if (single >= 0) {
        const MailIndexRecord record = *m_Table.GetRecord(single);
        CString path;
        GetTextFilePath(path);
        CTextFile file;
        if (file.Open(path, CFile::modeRead | CFile::typeText)) {
            ParseMailReplyAddress(address, name, subject, owner, file, record, 1);
            file.Close();
        }
        if ((record.wFlags & kTextPresent) && (record.wKind & 0x000F) == 0) {
            GetActiveTitleText(selection);
            GetArticleText(quote, nullptr, 0, single);
            // A quote that is too long is dropped whole, not cut; the wizard still opens with the
            // address, name and subject.
            if (quote.GetLength() > kMaxQuoteLength) {
                AfxMessageBox(IDS_10375);
                quote.Empty();
            }
        }
    }
    wizard.SetSysopMail(address, name, subject, quote, selection, owner, nullptr, TRUE);
    RunUploadWizard(wizard);
}

INT_PTR CMailDoc::RunUploadWizard(CMailUpWizardDlg& wizard)
{
    return wizard.DoModal();
}

// Sorts the selected mails that CMailData contains into four lists: a for titles without stored
// text, b for the senders that go with a, c for titles marked A, d for whatever passed the check.
// Without CMailData nothing passes, and the dialog opens with empty lists, which leaves it the
// sent-book action.
void CMailDoc::OnDownloadReservation()
{
    CStringList a, b, c, d;
    CMailData* data = GetMailData();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const MailIndexRecord record = *m_Table.GetRecord(i);
        if (!(record.wFlags & kSelected))
            continue;
        CString title;
        file.Seek(LONG(record.dwTextOffset), CFile::begin);
        if (!file.ReadLine(title, kMaxLineLength))
            continue;
        // A title read as 73 characters counts 74 and passes; one of 72 counts 73 and is skipped,
        // because Mid(65, 8) needs 65 + 8 = 73 characters.
        const int length = title.GetLength() + 1; // its CR LF
        if (length <= kTitleLength || !data || !data->Contains(title.Mid(kKeyColumn, 8)))
            continue;
        const CString shown = WithoutLineEnd(title);
        if (!(record.wFlags & kTextPresent)) {
            a.AddTail(shown);
            CString sender, list;
            // The flags come first, so the line after the title is read only for a checked or new
            // entry. It must then hold at least 77 characters, which keeps list[24] and columns 28
            // to 60 inside it.
            if ((record.wFlags & (kChecked | kNew)) && file.ReadLine(list, kMaxLineLength) &&
                list.GetLength() + 1 >= 78 && list[24] == '/')
                sender = TrimRightBlanks(list.Mid(28, 33));
            // Added even when empty: b needs one entry for each in a, since the dialog looks up
            // both by the same line number.
            b.AddTail(sender);
        }
        if ((record.wKind & 0x000F) == 0 && title.GetLength() > kKindColumn && title[kKindColumn] == 'A')
            c.AddTail(shown);
        d.AddTail(shown);
    }
    file.Close();
    CMailDownloadDlg dialog;
    // The dialog keeps pointers to these local lists, so it has to end before this method returns;
    // the modal run sees to that.
    dialog.SetLists(&a, &b, &c, &d, GetUserID());
    RunDownloadDialog(dialog);
}

INT_PTR CMailDoc::RunDownloadDialog(CMailDownloadDlg& dialog)
{
    return dialog.DoModal();
}

void CMailDoc::OnDeleteAttachments()
{
    if (AfxMessageBox(IDS_10451, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int answer = AfxMessageBox(IDS_10454, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES && answer != IDNO)
        return;
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::typeBinary))
        return;
    {
        CWaitCursor wait;
        for (int i = 0; i < GetRecordCount(); ++i)
            if (m_Table.GetRecord(i)->wFlags & kSelected)
                DeleteAttachmentsOf(file, i, answer == IDYES);
    }
    file.Close();
    UpdateAllViews(nullptr, 1);
    SetModifiedFlag();
    SaveIfImmediate();
}

// Appends a copy of the entry's text without its attachments to the end of the file and points the
// index record there; the old bytes stay in place. FALSE means the record is unchanged, be it for
// want of an attachment or for a failed write, and the caller goes on to the next entry.
BOOL CMailDoc::DeleteAttachmentsOf(CFile& file, int index, BOOL recordNames)
{
    MailIndexRecord record = *m_Table.GetRecord(index);
    const DWORD fileLength = DWORD(file.GetLength());
    if (record.dwTextOffset >= fileLength)
        return FALSE;
    const DWORD length = std::min<DWORD>(record.dwTextLength, fileLength - record.dwTextOffset);
    std::string head(std::min<DWORD>(length, kTitleSearchBytes), '\0');
    file.Seek(LONG(record.dwTextOffset), CFile::begin);
    head.resize(head.empty() ? 0 : file.Read(head.data(), UINT(head.size())));
    const size_t lf = head.find('\n');
    if (lf == std::string::npos)
        return FALSE;
    // A title-only entry or a kind without header is parsed from its first byte. Otherwise the
    // title line is set aside and put back in front of the new text: an entry at 1000 with 500
    // bytes and an 80-byte title is parsed from 1080 over 420 bytes.
    const BOOL whole = !(record.wFlags & kTextPresent) || (record.wKind & kKindsWithoutHeader);
    const std::string title = whole ? std::string() : head.substr(0, lf + 1);
    const DWORD partOffset = record.dwTextOffset + DWORD(title.size());
    CMimeMessage message;
    message.Parse(file, partOffset, length - DWORD(title.size()));
    if (message.GetAttachmentCount() == 0)
        return FALSE;
    std::string text = title + message.GetDisplayText().str();
    if (recordNames) {
        text += std::string("\n") + kRemovedRule + kRemovedNotice;
        for (int n = 0; n < message.GetAttachmentCount(); ++n)
            text += "  " + AttachmentName(message, n).str() + "\n";
    }
    // The entry moves to the new text only once all of it is in the file: a failed write leaves
    // the entry on its original text.
    const DWORD start = DWORD(file.SeekToEnd());
    try {
        file.Write(text.data(), UINT(text.size()));
        file.Flush();
    } catch (CException&) {
        return FALSE;
    }
    // The record used so far is a copy, so the table's own one is fetched to take the new place.
    MailIndexRecord* stored = m_Table.GetRecord(index);
    stored->dwTextOffset = start;
    stored->dwTextLength = DWORD(text.size());
    return TRUE;
}
