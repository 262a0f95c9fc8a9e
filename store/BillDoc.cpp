/*
 * Turns captured bill tables into index records with text, and shows them again as titles and
 * articles. ReadContents walks the capture from marker to marker, builds a record for each monthly
 * or daily block, appends a header line and the table to the text file, and passes the record to
 * FileRecord, which replaces an older one or adds it. The header line ties import to display:
 * DrawTitleLines shows the first stored line as the title, and GetArticleText takes it off again.
 * A block that yields no header line is neither stored nor filed.
 */
#include "store/BillDoc.h"

#include "app/QuilvexApp.h"
#include "areas/BillReadDlg.h"
#include "browser/MarkPainter.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include "store/AutoDeleteList.h"
#include "store/BillList.h"
#include "store/CaptureImport.h"
#include "store/RecordFields.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNCREATE(CBillDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CBillDoc, CArticleDoc)
    ON_COMMAND(kCmdReserveDownload, OnReserveDownload)
END_MESSAGE_MAP()

namespace {

constexpr char kMonthlyMarker[] = "/)$MON(";
constexpr char kDailyMarker[] = "/)$DAY(";
constexpr int kMarkerLength = 7;
constexpr char kHeading[] = "利用年月";
// 72 bytes and the line feed reach just past the month digits at columns 70 and 71, the last ones
// ReadContents needs.
constexpr int kMinHeadingLength = 73; // the line end counted
constexpr WORD kImportedFlags = 0x49; // text present, unread, new
constexpr int kMarkCells = 5;

// The C library's integer conversion of a short field.
int NumberOf(const CString& field)
{
    // A field that does not start with a number gives 0, so a damaged year or month becomes 0 and
    // does not stop the import.
    return std::atoi(std::string(field.GetString(), size_t(field.GetLength())).c_str());
}

void SetUserId(BillRecord& record, const CString& id)
{
    // FindRecord compares all eight bytes, so a shorter ID needs its NUL padding and a longer one
    // is cut.
    std::memset(record.achUserID, 0, sizeof record.achUserID);
    std::memcpy(record.achUserID, id.GetString(), std::min<size_t>(sizeof record.achUserID, size_t(id.GetLength())));
}

// The lines of one block, up to the next marker line (left at hand) or the end.
class BlockBody {
public:
    explicit BlockBody(CCaptureImport& import) : m_import(import) {}

    // The next line of the block; FALSE at its end, with atHand telling whether a marker line waits.
    BOOL Next(CString& line, BOOL& atHand)
    {
        // At the end of a block the marker line has already been read into the caller's line; the
        // outer loop must use it as it is, since another read would lose that block.
        atHand = m_import.ReadLine(line);
        return atHand && !m_import.IsMarkerLine();
    }

private:
    CCaptureImport& m_import;
};

} // namespace

WORD* CBillDoc::GetRecordFlags(int, int index)
{
    return RecordFieldAt<WORD>(GetRecord(index), offsetof(BillRecord, wFlags));
}

LONG* CBillDoc::GetRecordTime(int, int index)
{
    // In the packed record the time lies at byte 6 and the flags at byte 10.
    return RecordFieldAt<LONG>(GetRecord(index), offsetof(BillRecord, lTime));
}

void CBillDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(GetRecord(index), offset, length);
}

void CBillDoc::ImportCaptureFile()
{
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

BOOL CBillDoc::ReadContents(const char* capturePath, WORD baseFlags)
{
    IStoreLists* lists = GetPlugPoint<IStoreLists>();
    const CAutoDeleteList* rules = lists ? lists->GetAutoDeleteList() : nullptr;
    // Without the store lists or an application object, setting and bills stay null and the import
    // still runs.
    const CAutoDeleteData* setting = rules ? rules->Find("BILL", "BILL", TRUE) : nullptr;
    CBillList* bills = AfxGetApp() ? GetQuilvexApp()->m_pBillList.get() : nullptr;

    CCaptureImport import(this);
    if (!import.Open(capturePath))
        return FALSE;
    BlockBody body(import);
    CString line;
    BOOL atHand = import.ReadLine(line);
    while (atHand) {
        const BOOL monthly = import.IsMarkerLine() && std::strncmp(line, kMonthlyMarker, kMarkerLength) == 0;
        const BOOL daily = import.IsMarkerLine() && std::strncmp(line, kDailyMarker, kMarkerLength) == 0;
        // Lines before the first bill marker, and whole blocks of other kinds, are passed over
        // here one at a time.
        if (!monthly && !daily) {
            PollTerminalLine();
            atHand = import.ReadLine(line);
            continue;
        }
        import.CountUnit();
        const CString marker = StripLineEnds(line);
        const CString id = marker.Mid(kMarkerLength, 8);
        // An ID seen for the first time gets an entry with the default options, which keep only
        // the latest table.
        CBillData* entry = bills ? bills->FindOrAdd(id, TRUE) : nullptr;
        BillRecord record{};
        record.wKind = monthly ? 0 : 1;
        // After the 8-byte ID a daily marker has four digits of year and two of month, so its
        // stamp starts at 21, not 15.
        const int stampAt = monthly ? kMarkerLength + 8 : kMarkerLength + 14;
        const CTime time = import.ParseStamp(marker.Mid(stampAt, 14));
        record.lTime = LONG(time.GetTime());
        WORD flags = WORD(baseFlags | kImportedFlags);
        ApplyMarkRule(setting, flags);
        record.wFlags = flags;
        SetUserId(record, id);

        CString header;
        if (daily) {
            record.wYear = WORD(NumberOf(marker.Mid(kMarkerLength + 8, 4)));
            record.wMonth = WORD(NumberOf(marker.Mid(kMarkerLength + 12, 2)));
            header.Format("%s 日毎（%04d年%02d月） %d/%d %02d:%02d\n", id.GetString(), int(record.wYear),
                          int(record.wMonth), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute());
        }
        // The table's text is held until its heading is known: the header line goes first.
        std::string text;
        DWORD length = 0;
        BOOL full = FALSE;
        auto keep = [&](const CString& piece) {
            const DWORD pieceLength = DWORD(piece.GetLength()) + 1; // "\n" stored as CR LF
            // Once a line does not fit, full stays set; otherwise a shorter later line could be
            // stored after a gap.
            if (full || length + pieceLength > kMaxTextLength) {
                full = TRUE; // the rest of a table past the length field is dropped
                return;
            }
            text.append(piece.GetString(), size_t(piece.GetLength()));
            length += pieceLength;
        };
        while (body.Next(line, atHand)) {
            PollTerminalLine();
            // A monthly block learns its month only from this heading line; the last of its three
            // month columns, at 66, gives the record's year and month.
            if (monthly && line.GetLength() >= kMinHeadingLength && std::strncmp(line, kHeading, 8) == 0) {
                const CString heading = StripLineEnds(line);
                header.Format("%s 月毎（%s,%s,%s） %d/%d %02d:%02d\n", id.GetString(),
                              heading.Mid(30, 8).GetString(), heading.Mid(48, 8).GetString(),
                              heading.Mid(66, 8).GetString(), time.GetMonth(), time.GetDay(), time.GetHour(),
                              time.GetMinute());
                const int year = NumberOf(heading.Mid(66, 2));
                // Two-digit years split at 80: 79 becomes 2079 and 80 becomes 1980.
                record.wYear = WORD(year < 80 ? year + 2000 : year + 1900);
                record.wMonth = WORD(NumberOf(heading.Mid(70, 2)));
            }
            keep(line);
        }
        if (header.IsEmpty())
            continue;
        // The extra byte is the CR stored before the line feed, counted the same way as for the
        // table's lines.
        const DWORD headerLength = DWORD(header.GetLength()) + 1;
        // The header line always stands; the table's lines only as far as the length field goes.
        if (length + headerLength > kMaxTextLength) {
            std::string kept;
            DWORD keptLength = headerLength;
            for (size_t at = 0; at < text.size();) {
                const size_t lf = text.find('\n', at);
                const size_t end = lf == std::string::npos ? text.size() : lf + 1;
                const DWORD pieceLength = DWORD(end - at) + (lf == std::string::npos ? 0 : 1);
                if (keptLength + pieceLength > kMaxTextLength)
                    break;
                kept.append(text, at, end - at);
                keptLength += pieceLength;
                at = end;
            }
            text = kept;
        }
        DWORD offset = 0;
        record.wTextLength = WORD(import.AppendText(header + CString(text), offset));
        record.dwTextOffset = offset;
        // Without a bill list there is no entry to ask, and the newer table replaces the older
        // one.
        FileRecord(record, entry ? entry->m_nKeepLatest != 0 : TRUE);
    }
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}

void CBillDoc::FileRecord(const BillRecord& record, BOOL keepLatest)
{
    // The match is by kind, year, month and user ID. Replacing in place keeps the record's
    // position and the record count; the old flags must be saved first because the assignment
    // overwrites them.
    if (keepLatest) {
        if (auto* old = static_cast<BillRecord*>(
                m_Table.FindRecord(record.wKind, record.wYear, record.wMonth, record.achUserID))) {
            const WORD oldFlags = old->wFlags;
            *old = record;
            old->wFlags = MergeKeptRecordFlags(record.wFlags, oldFlags);
            return;
        }
    }
    if (void* added = m_Table.Add())
        std::memcpy(added, &record, sizeof record);
}

void CBillDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                              int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                              CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    // BeginTitleRow comes before the text checks, so a record whose text cannot be read still gets
    // its row, only without a title.
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const BillRecord* record = GetRecord(first + i);
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, record->wFlags, record->lTime,
                                    kMarkCells, textColor, selectedTextColor, pSelectionBrush);
        CString line;
        // An offset beyond the end of the text file cannot lead to a title, so the row stays blank
        // instead of seeking there.
        if (record->wTextLength == 0 || DWORD(file.GetLength()) < record->dwTextOffset)
            continue;
        file.Seek(LONG(record->dwTextOffset), CFile::begin);
        if (!file.ReadLine(line, kMaxLineLength))
            continue;
        const CString title = StripLineEnds(line);
        if (!title.IsEmpty())
            pDC->TextOut(origin.x + kMarkCells * cell.cx, y, title);
    }
    file.Close();
}

CString& CBillDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    text.Empty();
    if (index < 0 || index >= GetRecordCount())
        return text;
    ReadArticleText(text, order, index);
    // The limit applies before the header line is removed, so the table shown is shorter than the
    // limit by that line.
    if (DWORD(text.GetLength()) > kMaxArticleRead)
        text = text.Left(int(kMaxArticleRead));
    // Text without a line feed is a header alone and gives an empty article.
    const int lf = text.Find('\n');
    text = lf < 0 ? CString() : text.Mid(lf + 1);
    return text;
}

int CBillDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return GetRecord(i); });
}

DWORD CBillDoc::GetCompactedTextSize()
{
    return SumRecordTextLengths(GetRecordCount(), [this](int i) { return GetRecord(i); });
}

void CBillDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return GetRecord(i); });
    // The new offsets are only in memory until the index is saved, so the document must count as
    // changed.
    SetModifiedFlag();
}

void CBillDoc::OnReserveDownload()
{
    CBillReadDlg dialog;
    // Prepare has to run before the dialog is shown; the modal call sits in a virtual method so
    // that it can be replaced.
    dialog.Prepare();
    RunReadDialog(dialog);
}

INT_PTR CBillDoc::RunReadDialog(CBillReadDlg& dialog)
{
    return dialog.DoModal();
}
