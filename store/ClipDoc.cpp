/*
 * Turns a capture into index records and serves the articles from them. ReadContents hands each
 * block's text to CCaptureImport and adds a record with time, flags, offset and length to m_Table;
 * title drawing later uses that offset to find the title line in the text file. The records have
 * one order, so the record accessors ignore their order argument and an index is simply a position
 * in m_Table.
 */
#include "store/ClipDoc.h"

#include "app/QuilvexApp.h"
#include "areas/ClipReadDlg.h"
#include "browser/MarkPainter.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "platform/base/CTime.h"
#include "platform/base/Mbcs.h"
#include "platform/win/CDC.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/ClipList.h"
#include "store/RecordFields.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include <cstddef>
#include <cstring>

IMPLEMENT_DYNCREATE(CClipDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CClipDoc, CArticleDoc)
    ON_COMMAND(kCmdReserveDownload, OnDownloadReservation)
END_MESSAGE_MAP()

namespace {

constexpr char kMarker[] = "/)$CONTENTS(";
// Without the terminating null this is 12, which is also the index where the time stamp starts in
// a marker line.
constexpr int kMarkerLength = sizeof(kMarker) - 1;
constexpr WORD kImportedFlags = 0x49; // text present, unread, new
constexpr int kTitleSkip = 6;         // the characters before the title proper

// The line from its seventh character on; a double-byte character counts as one.
CString DropTitlePrefix(const CString& line)
{
    const char* text = line;
    // Stops early at the line end, so a short line still yields its "\n". "001 A News\n" gives
    // "News\n"; "abc\n" gives "\n".
    for (int skip = 0; skip < kTitleSkip && *text && *text != '\n'; ++skip)
        text = _tcsinc(text);
    return text;
}

} // namespace

WORD* CClipDoc::GetRecordFlags(int, int index)
{
    return RecordFieldAt<WORD>(m_Table.GetRecord(index), offsetof(CIdxRecord, wFlags));
}

LONG* CClipDoc::GetRecordTime(int, int index)
{
    return RecordFieldAt<LONG>(m_Table.GetRecord(index), offsetof(CIdxRecord, lTime));
}

void CClipDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(m_Table.GetRecord(index), offset, length);
}

int CClipDoc::ConvertIndex(int, int index)
{
    // With a single order, an index means the same record in every order.
    return index;
}

void CClipDoc::RemoveRecord(int index)
{
    // Takes out the index entry alone; the text file is not touched here, and later records move
    // down by one index.
    m_Table.RemoveAt(index);
}

void CClipDoc::ImportCaptureFile()
{
    // No base flags are added here, so a record starts with 0x49 before the mark rule is applied.
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

BOOL CClipDoc::ReadContents(const char* capturePath, WORD baseFlags)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();

    CCaptureImport import(this);
    if (!import.Open(capturePath))
        return FALSE;
    CString line;
    BOOL atHand = import.ReadLine(line);
    // Each round starts with a line already read into line. The body loop below ends on the next
    // marker line and leaves it there, so reading another line at the top would lose that block.
    while (atHand) {
        // A marker line of another kind ends the block before it but starts none; the lines after
        // it are passed over until the next contents marker.
        if (!import.IsMarkerLine() || std::strncmp(line, kMarker, kMarkerLength) != 0) {
            import.CountUnit();
            PollTerminalLine();
            atHand = import.ReadLine(line);
            continue;
        }
        // Filled locally and added to the table after the whole body is read, so a capture that
        // ends right after a marker line leaves no half-made record.
        CIdxRecord record{};
        record.lTime = LONG(import.ParseStamp(line.Mid(kMarkerLength, 14)).GetTime());
        WORD flags = WORD(baseFlags | kImportedFlags);
        ApplyMarkRule(setting, flags);
        record.wFlags = flags;
        // The title line is taken whatever it holds, a marker line too.
        if (!import.ReadLine(line))
            break;
        // The record is packed: its offset is taken through a local.
        DWORD offset = 0;
        // The offset of the title is the start of the whole text. With pieces of 20, 40 and 30
        // appended, the length grows from 20 to 60 to 90.
        DWORD length = import.AppendText(DropTitlePrefix(line), offset);
        record.dwTextOffset = offset;
        while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
            // The offset of a body line is not kept, because the record reaches the body through
            // its length.
            DWORD at = 0;
            length += import.AppendText(line, at);
        }
        record.dwTextLength = length;
        // Add makes the new last entry, which is then overwritten with the finished record.
        m_Table.Add();
        *m_Table.GetRecord(LONG(m_Table.GetCount()) - 1) = record;
    }
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}

void CClipDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                              int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                              CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // A first row outside the table, or a text file that cannot be opened, leaves the whole area
    // undrawn.
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const CIdxRecord* record = m_Table.GetRecord(first + i);
        // Comes before the checks on the text, so a record without a readable title still gets its
        // row.
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, record->wFlags, record->lTime, 5,
                                    textColor, selectedTextColor, pSelectionBrush);
        // An empty text has no title line: what follows its offset belongs to the next record.
        CString title;
        if (record->dwTextLength == 0)
            continue;
        file.Seek(LONG(record->dwTextOffset), CFile::begin);
        if (!file.ReadLine(title, kMaxLineLength))
            continue;
        // The line end would otherwise be drawn as a character.
        title.Remove('\n');
        if (!title.IsEmpty())
            pDC->TextOut(origin.x + 5 * cell.cx, y, title);
    }
    file.Close();
}

CString& CClipDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    return ReadArticleText(text, order, index);
}

int CClipDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    // The extents collected here are in table order, the same order in which SetTextOffsets hands
    // new offsets back to the records.
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return m_Table.GetRecord(i); });
}

DWORD CClipDoc::GetCompactedTextSize()
{
    return SumRecordTextLengths(GetRecordCount(), [this](int i) { return m_Table.GetRecord(i); });
}

void CClipDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return m_Table.GetRecord(i); });
    // The offsets changed in memory, so the document must count as modified for the index to be
    // saved with them.
    SetModifiedFlag();
}

void CClipDoc::Serialize(CArchive& ar)
{
    // Version 0; the stored view level is not taken back: a holder always opens in number order.
    SerializeIndex(ar, m_Table, 0);
}

void CClipDoc::DeleteContents()
{
    m_Table.RemoveAll();
}

void CClipDoc::OnDownloadReservation()
{
    CString base;
    GetBaseName(base);
    const CQuilvexApp* app = GetQuilvexApp();
    // The document keeps no link to its holder and finds it by file base name. An empty name is
    // not looked up, since it would match an entry that has no file name.
    const CClipData* holder =
        app && app->m_pClipList && !base.IsEmpty() ? app->m_pClipList->FindByFileName(base) : nullptr;
    if (!holder)
        return;
    CClipReadDlg dialog;
    dialog.SetTarget(holder->m_strID, holder->m_strHolderName, holder->m_strFileName);
    RunReadDialog(dialog);
}

INT_PTR CClipDoc::RunReadDialog(CClipReadDlg& dialog)
{
    return dialog.DoModal();
}
