// What the title window asks of a library: positions in the configured order, title lines, texts,
// senders, numbers and the order setting.
#include "store/LibDoc.h"

#include "app/QuilvexApp.h"
#include "areas/LibDownloadDlg.h"
#include "browser/ArticleNumberDlg.h"
#include "browser/MarkPainter.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "editor/LibUploadDlg.h"
#include "platform/base/CTime.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CDC.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/RecordFields.h"
#include "store/SortedStringArray.h"
#include "store/TextExtentSteps.h"
#include <cstring>

namespace {

constexpr char kHiddenId[] = "********";
constexpr int kMarkCells = 5;
// LibraryListLine writes the number in four columns and two blanks before the uploader's ID, so
// for numbers of up to four digits the ID fills columns 6 to 13.
constexpr int kIdColumn = 6;
constexpr int kIdLength = 8;

} // namespace

BEGIN_MESSAGE_MAP(CLibDoc, CArticleDoc)
    ON_COMMAND(kCmdUploadReservation, OnUploadReservation)
    ON_COMMAND(kCmdDownloadReservation, OnDownloadReservation)
END_MESSAGE_MAP()

BYTE* CLibDoc::RecordAt(int position) const
{
    if (void* record = m_Table.GetAt(position))
        return static_cast<BYTE*>(record);
    // Callers get a writable pointer and may have stored something here earlier, so the buffer is
    // zeroed at each use. It is one buffer for every absent position: a second such call clears
    // what the first caller still points to.
    std::memset(m_AbsentRecord, 0, sizeof m_AbsentRecord);
    return m_AbsentRecord;
}

int CLibDoc::MapIndex(int position) const
{
    // With five records and order 0, position 0 shows record 4 and position 4 shows record 0. The
    // result is not checked against the table; RecordAt deals with positions outside it.
    return m_nListOrder == 0 ? int(m_Table.GetCount()) - 1 - position : position;
}

BOOL CLibDoc::OnNewDocument()
{
    return CArticleDoc::OnNewDocument() ? TRUE : FALSE;
}

// The pointer leads into the record itself, so a caller's change to the flags needs no storing
// back. It must not be kept across calls that add or remove records.
WORD* CLibDoc::GetRecordFlags(int, int index)
{
    // Records lie 14 bytes apart from an aligned block start: the flags at 6 stay 2-aligned.
    return RecordFieldAt<WORD>(DisplayedRecord(index), kFlagsOffset);
}

LONG* CLibDoc::GetRecordTime(int, int index)
{
    return RecordFieldAt<LONG>(DisplayedRecord(index), kTimeOffset);
}

void CLibDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    const BYTE* record = DisplayedRecord(index);
    offset = ReadRecordDWord(record, kTextOffsetOffset);
    length = ReadRecordWord(record, kTextLengthOffset);
}

int CLibDoc::ConvertIndex(int, int index)
{
    // The library has one order at a time, set by m_nListOrder and not by the order argument, so a
    // position means the same in each order asked for.
    return index;
}

void CLibDoc::RemoveRecord(int index)
{
    // With five records shown newest first, index 1 removes record 3. In either order the entries
    // displayed behind it move up by one, so a caller removing several should go from the highest
    // index down.
    m_Table.RemoveAt(MapIndex(index));
}

CString CLibDoc::GetFirstLine(int record)
{
    CString line;
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // The argument is a record position, not a display position; a caller that has the latter
    // converts it with MapIndex first.
    if (record < 0 || record >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return line;
    const DWORD offset = ReadRecordDWord(RecordAt(record), kTextOffsetOffset);
    if (offset <= file.GetLength()) {
        file.Seek(LONG(offset), CFile::begin);
        file.ReadLine(line, kMaxLineLength);
    }
    file.Close();
    return line;
}

BOOL CLibDoc::GetSelectedSenderIDs(CSortedStringArray* ids)
{
    ids->RemoveAll();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // An unreadable text file gives an empty list, still with TRUE.
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return TRUE;
    // Runs in record order without MapIndex, since the display order has no bearing on a set of
    // IDs.
    for (int i = 0; i < GetRecordCount(); ++i) {
        const BYTE* record = RecordAt(i);
        if (!(ReadRecordWord(record, kFlagsOffset) & kSelected))
            continue;
        const DWORD offset = ReadRecordDWord(record, kTextOffsetOffset);
        CString line;
        if (offset > file.GetLength())
            continue;
        file.Seek(LONG(offset), CFile::begin);
        if (!file.ReadLine(line, kMaxLineLength))
            continue;
        line.Remove('\n');
        line.Remove('\r');
        // Shorter lines cannot hold the full ID field and are skipped.
        if (line.GetLength() < kIdColumn + kIdLength)
            continue;
        CString id = line.Mid(kIdColumn, kIdLength);
        id.TrimRight();
        // A field of blanks is empty after TrimRight, and a field of eight asterisks is left out
        // as well.
        if (!id.IsEmpty() && id != kHiddenId)
            ids->AddUnique(id + "\b");
    }
    file.Close();
    return TRUE;
}

void CLibDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                             int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                             CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    const DWORD size = file.GetLength();
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const BYTE* record = DisplayedRecord(first + i);
        const WORD flags = ReadRecordWord(record, kFlagsOffset);
        // The row is begun before the text is looked at, so an entry without readable text still
        // gets its row and only the title stays blank.
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, flags,
                                    LONG(ReadRecordDWord(record, kTimeOffset)), kMarkCells, textColor,
                                    selectedTextColor, pSelectionBrush);
        const DWORD offset = ReadRecordDWord(record, kTextOffsetOffset);
        CString line;
        if (ReadRecordWord(record, kTextLengthOffset) == 0 || offset > size)
            continue;
        file.Seek(LONG(offset), CFile::begin);
        if (!file.ReadLine(line, kMaxLineLength))
            continue;
        line.Remove('\n');
        line.Remove('\r');
        if (!line.IsEmpty())
            pDC->TextOut(origin.x + kMarkCells * cell.cx, y, line);
    }
    file.Close();
}

CString& CLibDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    return ReadArticleText(text, order, index);
}

BOOL CLibDoc::AskArticleNumber(int, int, int& index)
{
    int number = 0;
    if (!CArticleNumberDlg::Ask(this, number))
        return FALSE;
    LONG position = 0;
    // The search gives a record position, while the caller expects a display position, hence
    // MapIndex below. index is written only when the number was found.
    if (!m_Table.BinarySearch(WORD(number), position)) {
        AfxMessageBox(IDS_10154, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    index = MapIndex(int(position));
    return TRUE;
}

void CLibDoc::OnBrowserOptionsChanged()
{
    const int order = AfxGetApp() ? GetQuilvexApp()->LibOrder : 0;
    if (order == m_nListOrder)
        return;
    // The records themselves are not moved; changing this value alone turns the order round, and
    // the views must then redraw because their positions now stand for other entries.
    m_nListOrder = order;
    UpdateAllViews(nullptr);
}

void CLibDoc::CollectDownloadNumbers(CString& numbers, CString& sample)
{
    numbers.Empty();
    sample.Empty();
    BOOL open = FALSE;
    UINT first = 0, last = 0;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const BYTE* record = DisplayedRecord(i);
        if (!(ReadRecordWord(record, kFlagsOffset) & kSelected))
            continue;
        // GetFirstLine opens the text file anew, so it is called only until a sample is there. If
        // the first selected entry yields no line, the next selected one is tried.
        if (sample.IsEmpty())
            sample = GetFirstLine(MapIndex(i));
        const UINT number = ReadRecordWord(record, kNumberOffset);
        // A run grows while each number is one above the last. In number order, 3, 4, 5 and 7 put
        // out 3 to 5 when 7 arrives; the call after the loop puts out 7, which no later number
        // would close.
        if (open && number == last + 1) {
            last = number;
            continue;
        }
        if (open)
            AppendNumberRange(numbers, first, last);
        open = TRUE;
        first = last = number;
    }
    if (open)
        AppendNumberRange(numbers, first, last);
}

void CLibDoc::OnUploadReservation()
{
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    // The dialog needs the forum's m_strID1, so a missing application, list or forum ends the
    // command without a message.
    const CForumData* forum = app && app->m_pForumList ? app->m_pForumList->Find(area) : nullptr;
    if (!forum)
        return;
    CLibUploadDlg dialog;
    dialog.SetTarget(area, base, forum->m_strID1);
    dialog.DoModal();
}

void CLibDoc::OnDownloadReservation()
{
    CString area, base, numbers, sample;
    GetAreaFolder(area);
    GetBaseName(base);
    CollectDownloadNumbers(numbers, sample);
    CLibDownloadDlg dialog;
    dialog.SetTarget(area, base, numbers, sample);
    dialog.DoModal();
}

// Extents are listed in record order, not display order. SetTextOffsets stores by the same index,
// so each new offset returns to the record it was made for, provided no record is added or removed
// in between.
int CLibDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectTextExtents(
        GetRecordCount(), offsets, lengths,
        [this](int i) { return ReadRecordDWord(RecordAt(i), kTextOffsetOffset); },
        [this](int i) { return DWORD(ReadRecordWord(RecordAt(i), kTextLengthOffset)); });
}

DWORD CLibDoc::GetCompactedTextSize()
{
    return SumTextLengths(GetRecordCount(),
                          [this](int i) { return DWORD(ReadRecordWord(RecordAt(i), kTextLengthOffset)); });
}

void CLibDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreTextOffsets(GetRecordCount(), offsets, [this](int i, DWORD offset) {
        // The offset field is copied bytewise: record 1 starts at byte 14 of its block, which puts
        // the field at byte 22, not a multiple of 4. The lengths stay as they are.
        std::memcpy(RecordAt(i) + kTextOffsetOffset, &offset, sizeof offset);
    });
    // The new offsets exist only in memory until the index is saved, so the document has to count
    // as changed.
    SetModifiedFlag();
}

void CLibDoc::Serialize(CArchive& ar)
{
    SerializeIndex(ar, m_Table);
}

void CLibDoc::DeleteContents()
{
    // m_nListOrder stays, as it is a program setting and not part of the library's contents.
    m_Table.RemoveAll();
}
