// What the title window asks of a room: its title and tree lines, texts with the squelch rule, thread
// selection, senders, reply targets and numbers; and the room's four commands.
#include "store/RoomDoc.h"

#include "app/QuilvexApp.h"
#include "areas/KiosaDownloadDlg.h"
#include "browser/ArticleNumberDlg.h"
#include "browser/MarkPainter.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "editor/UpWizardDlg.h"
#include "platform/base/CTime.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"
#include "store/FileExistsDlg.h"
#include "store/ForumList.h"
#include "store/KiosaList.h"
#include "store/SortedStringArray.h"
#include "store/ThreadMarking.h"

namespace {

constexpr char kSquelchedText[] = "この発言者はスケルチされています。";
constexpr char kHiddenId[] = "********";
constexpr int kMarkCells = 5;
constexpr int kCellsPerLevel = 3;

// Where each header kind keeps its sender's ID and handle (-1: no handle).
struct SenderColumns {
    int id, handle;
};
// The index is the kind that ClassifyHeaderLine returns; entry 0 stands for "no header" and keeps
// the numbers aligned. In kind 1 the ID fills columns 12 to 19, two blanks follow, and the handle
// runs from 22 to 37.
constexpr SenderColumns kSenderColumns[] = {{-1, -1}, {12, 22}, {10, 20}, {7, -1}, {5, -1}};
constexpr int kIdWidth = 8;
constexpr int kHandleWidth = 16;

} // namespace

// A kind outside 1 to 4 gives an empty ID, so the -1 of entry 0 never reaches Mid.
// GetSelectedSenderIDs and GetArticleText pass the kind on unchecked and test for the empty
// result.
CString CRoomDoc::SenderIdOf(const CString& line, int kind)
{
    if (kind < 1 || kind > 4)
        return CString();
    return line.Mid(kSenderColumns[kind].id, kIdWidth);
}

CString CRoomDoc::HandleOf(const CString& line, int kind)
{
    if (kind < 1 || kind > 4 || kSenderColumns[kind].handle < 0)
        return CString();
    return line.Mid(kSenderColumns[kind].handle, kHandleWidth);
}

// The file must really be a CTextFile, as the cast below is not checked at run time. Callers here
// ignore the result, so the line is emptied first: an offset past the end of the file then reads
// as a line of kind 0 and draws no title.
BOOL CRoomDoc::ReadFirstLine(CFile& file, DWORD offset, CString& line)
{
    line.Empty();
    if (offset > file.GetLength())
        return FALSE;
    file.Seek(LONG(offset), CFile::begin);
    return static_cast<CTextFile&>(file).ReadLine(line, kMaxLineLength);
}

// ---- Thread selection and senders ----

void CRoomDoc::SelectThread(int order, int index, BOOL add)
{
    if (!add)
        ClearSelection(nullptr);
    int t = -1;
    // Marking works on positions in thread order. With order 1 the index already is one; otherwise
    // the record's number is searched in the thread list. Without a match t stays -1.
    if (order == 1) {
        t = GetThreadEntry(index) ? index : -1;
    } else if (const IdxRecord* record = RecordAt(0, index)) {
        for (int k = 0; k < GetThreadCount() && t < 0; ++k) {
            if (GetThreadEntry(k)->wNumber == record->wNumber)
                t = k;
        }
    }
    MarkThreadAround(
        t, GetThreadCount(), kSelected,
        [this](int k) { return m_Index.FindByNumber(GetThreadEntry(k)->wNumber); },
        [](const IdxRecord* record) { return WORD(record->wParent); });
    UpdateAllViews(nullptr);
    SetModifiedFlag();
}

// The list is emptied before the text file is opened, so a file that cannot be opened gives an
// empty list and still TRUE.
BOOL CRoomDoc::GetSelectedSenderIDs(CSortedStringArray* ids)
{
    ids->RemoveAll();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return TRUE;
    CWaitCursor wait;
    BOOL reported = FALSE;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const IdxRecord* record = m_Index.GetRecord(i);
        if (!(record->wFlags & kSelected))
            continue;
        CString line;
        ReadFirstLine(file, record->dwTextOffset, line);
        const int kind = ClassifyHeaderLine(line, FALSE);
        const CString id = SenderIdOf(line, kind);
        if (!id.IsEmpty() && id != kHiddenId) {
            // The backspace parts ID and handle. One ID seen under two handles therefore makes two
            // different strings, and for kinds 3 and 4 nothing follows the backspace.
            ids->AddUnique(id + "\b" + TrimRightBlanks(HandleOf(line, kind)));
        } else if (!reported) {
            reported = TRUE;
            AfxMessageBox(IDS_10365, MB_OK | MB_ICONINFORMATION);
        }
    }
    file.Close();
    return TRUE;
}

// ---- Title and tree lines ----

void CRoomDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                              int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                              CBrush* pSelectionBrush, int hScroll)
{
    // The titles are not in the index: each is the first line at its record's offset in the text
    // file, so the file is open for the whole loop and nothing is drawn without it.
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const IdxRecord* record = RecordAt(order, first + i);
        if (!record)
            continue;
        const int depth = GetThreadDepth(order, first + i);
        const int top = origin.y + i * cell.cy;
        if (record->wFlags & kSelected) {
            const RECT line{origin.x, top, origin.x + width, top + cell.cy};
            pDC->FillRect(&line, pSelectionBrush);
            pDC->SetTextColor(selectedTextColor);
        } else {
            pDC->SetTextColor(textColor);
        }
        // Depth and scroll both count in cells. With depth 2, hScroll 1, a cell 8 wide and origin
        // 0, x is (6 - 1) * 8 = 40; the marks take five cells and the title starts at 80. The
        // selection bar above ignores both and starts at the origin.
        const int x = (depth * kCellsPerLevel - hScroll) * cell.cx + origin.x;
        if (x > -4000 && x < 30000) {
            const CTime time(record->lTime);
            if (pPainter)
                pPainter->DrawMarks(pDC, this, x, top, kMarkCells * cell.cx, cell.cy, record->wFlags, &time,
                                    0);
            CString line;
            ReadFirstLine(file, record->dwTextOffset, line);
            const CString title = StripLineEnds(line);
            if (!title.IsEmpty())
                pDC->TextOut(x + kMarkCells * cell.cx, top, title);
        }
        // Roots have depth 0 and get no lines. This stands outside the range test on x, because
        // lines of outer levels can be visible when the title itself is not.
        if (order == 1 && depth > 0)
            DrawThreadLines(pDC, POINT{origin.x, top}, cell, record, depth, hScroll);
    }
    file.Close();
}

// Draws one row's share of the tree: the corner leading to this title, then, climbing from parent
// to parent, a full-height line at each level where a later sibling still follows below.
void CRoomDoc::DrawThreadLines(CDC* pDC, POINT origin, SIZE cell, const IdxRecord* record, int depth,
                               int hScroll)
{
    const int step = kCellsPerLevel * cell.cx;
    RECT clip{};
    pDC->GetClipBox(&clip);
    // The middle of the parent's level. With depth 2, a cell 8 wide and no scroll or origin, step
    // is 24 and xc is 24 + 12 = 36; the corner ends at 48, just where the title's marks begin.
    int xc = (depth - 1) * step - hScroll * cell.cx + origin.x + step / 2;
    auto visible = [&](int x) { return clip.left - step <= x && x <= clip.right; };
    const int top = origin.y;
    if (visible(xc)) {
        const POINT corner[] = {{xc, top}, {xc, top + cell.cy / 2}, {xc + step / 2, top + cell.cy / 2}};
        pDC->Polyline(corner, 3);
    }
    const IdxRecord* current = record;
    // A root's parent number is 0, which ends the climb. The limit of one step a record also ends
    // it should the parent numbers ever form a ring.
    for (int steps = 0; current && current->wParent != 0 && steps < GetRecordCount(); ++steps) {
        if (visible(xc) && current->wNextSibling != 0) {
            pDC->MoveTo(xc, top);
            pDC->LineTo(xc, top + cell.cy);
        }
        current = m_Index.FindByNumber(current->wParent);
        xc -= step;
        if (xc < clip.left)
            break;
    }
}

// ---- Texts, reply targets and numbers ----

CString& CRoomDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    ReadArticleText(text, order, index);
    const IdxRecord* record = RecordAt(order, index);
    // An ID ends at column 20 at the latest (kind 1: 12 + 8), so a shorter text cannot name its
    // sender.
    if (!record || !(record->wFlags & kTextPresent) || text.GetLength() < 20)
        return text;
    // The sender's ID stands where the header's kind puts it.
    const int lineEnd = text.Find('\n');
    const CString header = lineEnd < 0 ? text : text.Left(lineEnd + 1);
    const CString id = SenderIdOf(header, ClassifyHeaderLine(header, FALSE));
    const CString squelch = AfxGetApp() ? GetQuilvexApp()->Squelch : CString();
    // The setting is searched as one string, so the ID may stand anywhere in it. Hidden IDs are
    // left out, since they do not tell one sender from another. Only the caller's copy of the text
    // is replaced.
    if (!id.IsEmpty() && id != kHiddenId && squelch.Find(id) >= 0)
        text = kSquelchedText;
    return text;
}

BOOL CRoomDoc::FindReplyTarget(int order, int index, int& target)
{
    const IdxRecord* record = RecordAt(order, index);
    LONG position = 0;
    // BinarySearch gives a position in number order. That is the answer for order 0; for thread
    // order the same number must be found again in the thread list. The target is set only when
    // TRUE is returned.
    if (!record || record->wParent == 0 || !m_Index.BinarySearch(record->wParent, position)) {
        AfxMessageBox(IDS_10153, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (order == 0) {
        target = int(position);
        return TRUE;
    }
    for (int t = 0; t < GetThreadCount(); ++t) {
        if (GetThreadEntry(t)->wNumber == record->wParent) {
            target = t;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CRoomDoc::AskArticleNumber(int order, int, int& index)
{
    int number = 0;
    if (!CArticleNumberDlg::Ask(this, number))
        return FALSE;
    LONG position = 0;
    if (!m_Index.BinarySearch(WORD(number), position)) {
        AfxMessageBox(IDS_10154, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (order == 0) {
        index = int(position);
        return TRUE;
    }
    for (int t = 0; t < GetThreadCount(); ++t) {
        if (GetThreadEntry(t)->wNumber == WORD(number)) {
            index = t;
            return TRUE;
        }
    }
    return FALSE;
}

// ---- Commands ----

void CRoomDoc::OnImportTextFile()
{
    // Must outlive the dialog: lpstrTitle keeps only a pointer to the characters.
    const CString title = LoadStringResource(IDS_10070);
    CFileDialog dialog(TRUE, nullptr, "*.TXT", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾃｷｽﾄ ﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||");
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // An import appends the lines it rejects to the room's own .ERR file, so such files are
    // refused as sources, whatever the case of the extension.
    if (path.GetLength() >= 4 && path.Right(4).CompareNoCase(".ERR") == 0) {
        AfxMessageBox(IDS_10301, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CTextImportDlg method;
    // Delimiter mode 0 follows what the capture shows, 1 expects delimiters from the first message
    // on, and 2 does not let them end a message. Title-only mode 1 lets only headers of kinds 1
    // and 2 start a message.
    method.m_nDelimiter = 0;
    method.m_nTitleOnly = 0;
    if (method.DoModal() != IDOK)
        return;
    ImportMessageCapture(path, kUndated, method.m_nDelimiter, method.m_nTitleOnly);
}

void CRoomDoc::OnImportTitleFile()
{
    CFileDialog dialog(TRUE, nullptr, "*.TTL", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾀｲﾄﾙﾌｧｲﾙ (*.TTL)|*.TTL|すべてのﾌｧｲﾙ (*.*)|*.*||");
    if (dialog.DoModal() == IDOK)
        ImportTitleCapture(dialog.GetPathName(), kUndated);
}

void CRoomDoc::OnReserveUpload()
{
    CString number, id, handle, title, text, selectedText;
    const int single = GetSingleSelection();
    if (single >= 0 && (m_Index.GetRecord(single)->wFlags & kTextPresent)) {
        GetActiveTitleText(selectedText);
        // This goes through the squelch rule. A squelched text arrives as the notice, which has no
        // line end, so found stays 0 and number, ID, handle and title stay empty.
        GetArticleText(text, nullptr, 0, single);
        // The first three lines, each without its CR.
        CString lines[3];
        int start = 0, found = 0;
        for (; found < 3; ++found) {
            const int end = text.Find('\n', start);
            if (end < 0)
                break;
            lines[found] = StripLineEnds(text.Mid(start, end - start));
            start = end + 1;
        }
        if (found == 3) {
            const int kind = ClassifyHeaderLine(lines[0], TRUE);
            if (kind == 1 || kind == 2) {
                number = lines[0].Left(kind == 1 ? 5 : 3);
                id = SenderIdOf(lines[0], kind);
                handle = HandleOf(lines[0], kind);
                title = lines[0].Mid(kind == 1 ? 39 : 38);
            }
        }
    }
    handle = TrimRightBlanks(handle);
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    const CUserHandlePairs* pairs = nullptr;
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    if (app && IsForumArea(area) && app->m_pForumList)
        pairs = app->m_pForumList->Find(area);
    else if (app && area == "KIOSA" && app->m_pKiosaList)
        pairs = app->m_pKiosaList->FindByName(base);
    const CUserHandlePairs none;
    // Areas without an entry in either list fall back on the empty pairs, so the wizard can be
    // filled in one call.
    const CUserHandlePairs& p = pairs ? *pairs : none;
    CUpWizardDlg wizard;
    wizard.SetTarget(area, base, number, id, handle, title, text, selectedText, p.m_strID1, p.m_strHandle1,
                     p.m_strID2, p.m_strHandle2, p.m_strID3, p.m_strHandle3);
    RunUpWizard(wizard);
}

void CRoomDoc::OnReserveDownload()
{
    CString ranges;
    UINT first = 0, last = 0;
    BOOL open = FALSE;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const IdxRecord* record = m_Index.GetRecord(i);
        if (!(record->wFlags & kSelected) || (record->wFlags & kTextPresent))
            continue;
        // Records come in number order, so neighbours join into one range. If 3, 4, 5 and 9 are
        // selected and lack their text, the ranges are 3 to 5 and 9 to 9; a record skipped above
        // breaks the run.
        if (open && record->wNumber == last + 1) {
            last = record->wNumber;
            continue;
        }
        if (open)
            AppendNumberRange(ranges, first, last);
        first = last = record->wNumber;
        open = TRUE;
    }
    // The loop closes a range only when the next one starts, so the last is added here. With
    // nothing to fetch the dialog still opens, with no ranges.
    if (open)
        AppendNumberRange(ranges, first, last);
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    CKiosaDownloadDlg dialog;
    dialog.SetTarget(area, base, ranges);
    RunDownloadDialog(dialog);
}

INT_PTR CRoomDoc::RunUpWizard(CUpWizardDlg& wizard)
{
    return wizard.DoModal();
}

INT_PTR CRoomDoc::RunDownloadDialog(CKiosaDownloadDlg& dialog)
{
    return dialog.DoModal();
}
