/*
 * Keeps a forum's announcements as an index of 12-byte records over one shared text file.
 * ReadContents turns the marked blocks of a capture into appended text plus records, and the
 * overrides give CArticleDoc the access to flags, times and extents on which its marking,
 * deletion, search and compaction work. Drawing and reading go back to the text file through the
 * stored offsets, so offsets and file must change together. There is a single display order, so
 * the order arguments are ignored.
 */
#include "store/AnnDoc.h"

#include "areas/AnnDownloadDlg.h"
#include "browser/MarkPainter.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "platform/base/CTime.h"
#include "platform/base/Mbcs.h"
#include "platform/win/CDC.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/RecordFields.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include <cstddef>
#include <cstring>

IMPLEMENT_DYNCREATE(CAnnDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CAnnDoc, CArticleDoc)
    ON_COMMAND(kCmdReserveDownload, OnReserveDownload)
END_MESSAGE_MAP()

namespace {

// The start of a block's marker line; the time stamp follows it directly.
constexpr char kMarker[] = "/)$ANN(";
// Without the terminating null, so that strncmp compares the prefix alone: 7 characters.
constexpr int kMarkerLength = sizeof(kMarker) - 1;
constexpr WORD kImportedFlags = 0x49; // text present, unread, new

} // namespace

// The table's records are 12 bytes from a block start, so the flags (at 4) are 2-aligned and the
// time (at 0) 4-aligned.
WORD* CAnnDoc::GetRecordFlags(int, int index)
{
    // The pointer leads into the table itself: CArticleDoc changes marks through it. Fetch it
    // again after a record was added or removed.
    return RecordFieldAt<WORD>(m_Table.GetRecord(index), offsetof(AIdxRecord, wFlags));
}

LONG* CAnnDoc::GetRecordTime(int, int index)
{
    return RecordFieldAt<LONG>(m_Table.GetRecord(index), offsetof(AIdxRecord, lTime));
}

void CAnnDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(m_Table.GetRecord(index), offset, length);
}

int CAnnDoc::ConvertIndex(int, int index)
{
    // With one order, a position means the same record in whichever order is asked for.
    return index;
}

void CAnnDoc::RemoveRecord(int index)
{
    // Drops the index record alone; its text stays in the text file until a compaction.
    m_Table.RemoveAt(index);
}

void CAnnDoc::ImportCaptureFile()
{
    // ImportNeCapture deletes the capture only when this reader returns TRUE, so FALSE leaves it
    // for a later import.
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

BOOL CAnnDoc::ReadContents(const char* capturePath, WORD baseFlags)
{
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    // Looked up once for the whole capture and handed to ApplyMarkRule for each block; null when
    // no auto-delete list is registered.
    const CAutoDeleteData* setting = AutoDeleteSetting(area, "ANN");

    CCaptureImport import(this);
    if (!import.Open(capturePath))
        return FALSE;
    CString line;
    BOOL atHand = import.ReadLine(line);
    // The inner loop stops on the marker line of the next block, so atHand says that line already
    // holds unprocessed text. Reading again at the top would lose that block.
    while (atHand) {
        if (!import.IsMarkerLine() || std::strncmp(line, kMarker, kMarkerLength) != 0) {
            import.CountUnit();
            // Gives the terminal line a turn during a long import.
            PollTerminalLine();
            atHand = import.ReadLine(line);
            continue;
        }
        AIdxRecord record{};
        // The 14 characters after the 7 of the marker are the stamp, that is, positions 7 to 20 of
        // the line.
        record.lTime = LONG(import.ParseStamp(line.Mid(kMarkerLength, 14)).GetTime());
        WORD flags = WORD(baseFlags | kImportedFlags);
        ApplyMarkRule(setting, flags);
        record.wFlags = flags;
        // An empty append gives the text file's end, where the block's text begins.
        DWORD start = 0;
        import.AppendText(CString(), start);
        record.dwTextOffset = start;
        // The position is remembered, not the record's address: Add may be called again before the
        // length is known, and the finished local record is then stored by position.
        LONG position = LONG(m_Table.GetCount());
        m_Table.Add();
        DWORD length = 0;
        while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
            const DWORD lineLength = DWORD(line.GetLength()) + 1; // its "\n" stored as CR LF
            // What the 16-bit length cannot hold goes on in a further record of the same time,
            // split at a line end (a line is at most 32000 characters).
            if (length > 0 && length + lineLength > kMaxTextLength) {
                // For example, with 65000 bytes gathered and a line of 1000, the sum 66000 exceeds
                // 65535. This record closes with 65000 and the next one starts 65000 bytes further
                // on, with the same time and flags.
                record.wTextLength = WORD(length);
                *m_Table.GetRecord(position) = record;
                record.dwTextOffset += length;
                length = 0;
                position = LONG(m_Table.GetCount());
                m_Table.Add();
            }
            DWORD at = 0;
            // Counts what AppendText reports as stored, so the length matches the bytes in the
            // text file and not those of the capture.
            length += import.AppendText(line, at);
        }
        record.wTextLength = WORD(length);
        *m_Table.GetRecord(position) = record;
    }
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}

void CAnnDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                             int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                             CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // One opened file serves all rows. If it cannot be opened, no row is drawn, not even its
    // marks.
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const AIdxRecord* record = m_Table.GetRecord(first + i);
        // Marks and selection band come first, so a record without a title line still shows them.
        // The title begins five cells further right, behind the marks.
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, record->wFlags, record->lTime, 5,
                                    textColor, selectedTextColor, pSelectionBrush);
        // The first line of the text, from its seventh character on. An empty text has no title
        // line: what follows its offset belongs to the next record.
        CString line;
        if (record->wTextLength == 0)
            continue;
        file.Seek(LONG(record->dwTextOffset), CFile::begin);
        if (!file.ReadLine(line, kMaxLineLength))
            continue;
        const char* text = line;
        // Steps by characters, not bytes, so a double-byte character counts once and is not cut in
        // half. "ABCDEFGH" gives "GH"; a line of six characters or fewer gives no title.
        for (int skip = 0; skip < 6 && *text; ++skip)
            text = _tcsinc(text);
        CString title = text;
        title.Remove('\n');
        if (!title.IsEmpty())
            pDC->TextOut(origin.x + 5 * cell.cx, y, title);
    }
    file.Close();
}

CString& CAnnDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    return ReadArticleText(text, order, index);
}

int CAnnDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    // The extents come out in record order, the order in which SetTextOffsets takes the new
    // offsets back.
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return m_Table.GetRecord(i); });
}

DWORD CAnnDoc::GetCompactedTextSize()
{
    return SumRecordTextLengths(GetRecordCount(), [this](int i) { return m_Table.GetRecord(i); });
}

void CAnnDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    // Compaction calls this with the offsets in the new file, and again with the old ones when a
    // later step fails.
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return m_Table.GetRecord(i); });
    SetModifiedFlag();
}

void CAnnDoc::Serialize(CArchive& ar)
{
    // The base writes the common head before the table, or reads it.
    SerializeIndex(ar, m_Table);
}

void CAnnDoc::DeleteContents()
{
    // Empties the table so that a document object used again does not keep the records of the one
    // before.
    m_Table.RemoveAll();
}

void CAnnDoc::OnReserveDownload()
{
    CString forum;
    GetAreaFolder(forum);
    CAnnDownloadDlg dialog;
    dialog.SetForum(forum);
    RunDownloadDialog(dialog);
}

INT_PTR CAnnDoc::RunDownloadDialog(CAnnDownloadDlg& dialog)
{
    return dialog.DoModal();
}
