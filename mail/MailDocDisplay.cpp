// What the mail window's panes show of an entry: its title row (">" while the mail waits on the host,
// the real sender of a gateway mail by setting) and its text part.
#include "mail/MailDoc.h"

#include "app/QuilvexApp.h"
#include "browser/MarkPainter.h"
#include "browser/StaticTextView.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MailDB.h"
#include "mail/MimeMessage.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kMarkCells = 5;
constexpr int kSenderColumns = 16;
constexpr int kKeyColumn = 65;
constexpr int kTitleLength = 73;

// Without an application object a setting reads as 0, so the panes then behave as if it were
// switched off.
int AppSetting(int CQuilvexApp::*setting)
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    return app ? app->*setting : 0;
}

BOOL IsWaiting(CMailData* data, const CString& title)
{
    if (!data || title.GetLength() < kTitleLength)
        return FALSE;
    return data->Contains(title.Mid(kKeyColumn, 8));
}

} // namespace

// Finds the bytes of an entry that follow its title line and returns them in offset and length.
// The file has to be open in binary mode, because the index counts file bytes. After FALSE the two
// values are not to be used: GetArticleText and ShowArticle then show no text.
BOOL CMailDoc::GetTextPart(CFile& file, const MailIndexRecord& record, DWORD& offset, DWORD& length)
{
    const DWORD fileLength = DWORD(file.GetLength());
    // An entry that starts at or past the end of the file has nothing to read; that counts as a
    // valid empty text only for a record of length 0 or a kind without header.
    if (record.dwTextOffset >= fileLength) {
        offset = record.dwTextOffset;
        length = 0;
        return record.dwTextLength == 0 || (record.wKind & kKindsWithoutHeader);
    }
    // A damaged index may claim more than the file holds: only what is there counts.
    offset = record.dwTextOffset;
    // With 1000 bytes in the file, an entry at 900 that claims 300 gets 100.
    length = std::min<DWORD>(record.dwTextLength, fileLength - offset);
    if (record.wKind & kKindsWithoutHeader)
        return TRUE;
    std::string head(std::min<DWORD>(length, kTitleSearchBytes), '\0');
    file.Seek(LONG(offset), CFile::begin);
    // Cut to what was really read, so the search for the line end sees no filler after a short
    // read.
    head.resize(head.empty() ? 0 : file.Read(head.data(), UINT(head.size())));
    const size_t lf = head.find('\n');
    if (lf == std::string::npos)
        return FALSE;
    const DWORD titleLength = DWORD(lf + 1);
    if (!(record.wFlags & kTextPresent) && titleLength >= length)
        return TRUE; // a title-only entry of one line shows that line
    // An entry at 1000 with 500 bytes and an 80-byte title line yields offset 1080 and length 420.
    offset += titleLength;
    length -= titleLength;
    return TRUE;
}

// Draws count rows from entry first on, reading each title from the text file at the entry's
// offset. The selection band goes down before marks and text, which it would otherwise cover. A
// title that cannot be read leaves its row with band and marks alone.
void CMailDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first, int count,
                              int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                              CBrush* pSelectionBrush, int)
{
    CMailData* data = GetMailData();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (first < 0 || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    const BOOL realSenders = (AppSetting(&CQuilvexApp::MailName) & 1) != 0;
    for (int r = 0; r < count && first + r < GetRecordCount(); ++r) {
        const MailIndexRecord record = *m_Table.GetRecord(first + r);
        const int top = origin.y + r * cell.cy;
        const BOOL selected = (record.wFlags & kSelected) != 0;
        if (selected && pSelectionBrush) {
            const RECT band{origin.x, top, origin.x + width, top + cell.cy};
            pDC->FillRect(&band, pSelectionBrush);
        }
        pDC->SetTextColor(selected ? selectedTextColor : textColor);
        if (pPainter) {
            const CTime stamp(record.lTime);
            pPainter->DrawMarks(pDC, this, origin.x, top, kMarkCells * cell.cx, cell.cy, record.wFlags, &stamp,
                                (record.wKind & kMailSent) ? 1 : 0);
        }
        CString title;
        file.Seek(LONG(record.dwTextOffset), CFile::begin);
        if (!file.ReadLine(title, kMaxLineLength))
            continue;
        if (realSenders && title.GetLength() >= kSenderColumns &&
            IsGatewayName(TrimRightBlanks(title.Left(kSenderColumns)), TRUE)) {
            CString address, name, subject, owner;
            const ULONGLONG resume = file.GetPosition();
            if (ParseMailReplyAddress(address, name, subject, owner, file, record, 0)) {
                // The real sender is cut or padded to exactly 16 columns, so what follows keeps
                // its place: a name of 5 columns gets 11 spaces, and the key is still found at
                // column 65 below.
                CString sender = TrimRightBlanks(MidFixedWidthDbcs(name, 0, kSenderColumns));
                PadRightWithSpaces(sender, kSenderColumns);
                title = sender + title.Mid(kSenderColumns);
            }
            file.Seek(LONG(resume), CFile::begin);
        }
        // Tested before the prefix is joined on, which shifts the columns by one.
        const CString prefix = IsWaiting(data, title) ? ">" : " ";
        const CString shown = prefix + title.Left(title.GetLength() - 1);
        pDC->TextOut(origin.x + kMarkCells * cell.cx, top, shown);
    }
    file.Close();
}

// The text is emptied first, so a bad index, a file that does not open or a missing title line
// gives an empty string. OnUploadReservation takes its quote from here, so the HideEncodedText
// setting decides what is quoted too.
CString& CMailDoc::GetArticleText(CString& text, CView*, int, int index)
{
    text.Empty();
    if (index < 0 || index >= GetRecordCount())
        return text;
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return text;
    DWORD offset = 0, length = 0;
    if (!GetTextPart(file, *m_Table.GetRecord(index), offset, length))
        return text;
    CMimeMessage message;
    message.Parse(file, offset, length);
    const MailLines stored = message.GetLines();
    text = AppSetting(&CQuilvexApp::HideEncodedText) ? message.GetDisplayText()
                                                     : CString(stored.text, int(stored.textLength));
    return text;
}

BOOL CMailDoc::ShowArticle(CView*, int, int index, CView* pTextView)
{
    auto* view = dynamic_cast<CStaticTextView*>(pTextView);
    if (!view)
        return 1;
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    DWORD offset = 0, length = 0;
    // The order matters: the index is checked before GetRecord uses it, and the file is open
    // before GetTextPart reads it. On failure the pane is cleared, so the previous mail's text
    // does not stay under the new title.
    if (index < 0 || index >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeBinary) ||
        !GetTextPart(file, *m_Table.GetRecord(index), offset, length)) {
        view->SetText("");
        return 1;
    }
    // The file is local to this method, so the view must not keep the pointer after the call.
    view->SetMailMessage(&file, offset, length);
    return 1;
}
