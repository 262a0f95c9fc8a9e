/*
 * Keeps the articles of a home party as index records that point by offset and length into a text
 * file, plus a thread order of keys and depths. ReadContents cuts a capture or a text file into
 * articles at their header lines, inserts each into m_Index and rebuilds m_ThreadOrder at the end.
 * Callers name an article by order and index, 0 for the record order and 1 for the thread order,
 * and ToRecordIndex turns either into a record position. The thread order does not follow changes
 * of the records by itself: BuildThreadOrder has to run after them.
 */
#include "store/HPDoc.h"

#include "app/QuilvexApp.h"
#include "browser/MarkPainter.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/base/CArchive.h"
#include "platform/base/CTime.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/CommentTargetDlg.h"
#include "store/HPList.h"
#include "store/RecordFields.h"
#include "store/RecordKey.h"
#include "store/SortedStringArray.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include "store/ThreadMarking.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CHPDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CHPDoc, CArticleDoc)
    ON_COMMAND(kCmdImportTextFile, OnImportTextFile)
    ON_COMMAND(kCmdChangeCommentTarget, OnChangeCommentTarget)
END_MESSAGE_MAP()

namespace {

constexpr char kTimeMarker[] = "/)$MES(";
// The terminating zero is left out, which gives 7.
constexpr int kTimeMarkerLength = sizeof(kTimeMarker) - 1;
constexpr char kHiddenId[] = "********";
constexpr int kMarkCells = 5;
constexpr int kCellsPerLevel = 3;
constexpr int kMinHeaderLength = 39; // the line end counted
constexpr int kIdColumn = 23;
constexpr int kIdWidth = 8;
constexpr int kTitleColumn = 37;
constexpr DWORD kPollIntervalMs = 100;
constexpr WORD kMaxReplyNumber = 999;

// The fields that the document keeps in the record's last ten bytes.
constexpr int kLengthOffset = 24;
// The three fields lie without gaps: two bytes of length at 24, four of offset at 26 and four of
// time at 30, which end with the record at 34.
constexpr int kOffsetOffset = 26;
constexpr int kTimeOffset = 30;

WORD TextLength(const HIdxRecord* record)
{
    return ReadRecordWord(record, kLengthOffset);
}

DWORD TextOffset(const HIdxRecord* record)
{
    return ReadRecordDWord(record, kOffsetOffset);
}

void SetTextLength(HIdxRecord* record, WORD length)
{
    WriteRecordWord(record, kLengthOffset, length);
}

void SetTextOffset(HIdxRecord* record, DWORD offset)
{
    // Offset 26 is not a multiple of four, so the value is copied as bytes instead of being stored
    // through a DWORD pointer.
    std::memcpy(reinterpret_cast<BYTE*>(record) + kOffsetOffset, &offset, sizeof offset);
}

void SetDownloadTime(HIdxRecord* record, LONG time)
{
    std::memcpy(reinterpret_cast<BYTE*>(record) + kTimeOffset, &time, sizeof time);
}

LONG* DownloadTime(HIdxRecord* record)
{
    // Records lie back to back at 34 bytes, so the field is 2-aligned only; the flag and mark code
    // reads it through this pointer as the other documents' time fields.
    return RecordFieldAt<LONG>(record, kTimeOffset);
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

int TwoDigits(const char* p)
{
    return IsDigit(p[0]) && IsDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : 0;
}

// The C library's decimal conversion: blanks, a sign, digits; held far outside 1..999 when long.
long DecimalAt(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long value = 0;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value here keeps the next step small, at most 100000 * 10 + 9, so a long run
        // of digits cannot overflow.
        if (value > 100000)
            value = 100000;
    }
    return negative ? -value : value;
}

BOOL ReadLineAt(CTextFile& file, DWORD offset, CString& line)
{
    line.Empty();
    // An offset past the end, as after a shortened text file, leaves the line empty.
    if (offset > file.GetLength())
        return FALSE;
    file.Seek(LONG(offset), CFile::begin);
    return file.ReadLine(line, CArticleDoc::kMaxLineLength);
}

// A record array's stored form read as far as whole records go. FALSE when it ends early or its
// record size is not the table's.
BOOL LoadWholeRecords(CArchive& ar, CRecordArray& table)
{
    WORD size = 0;
    DWORD count = 0;
    if (ar.Read(&size, sizeof size) != sizeof size || ar.Read(&count, sizeof count) != sizeof count)
        return FALSE;
    // An empty table passes whatever record size it was stored with.
    if (count != 0 && size != table.GetRecordSize())
        return FALSE;
    // Each record is read into a buffer first, so one that is cut short never enters the table.
    std::vector<BYTE> record(table.GetRecordSize());
    for (DWORD i = 0; i < count; ++i) {
        if (ar.Read(record.data(), UINT(record.size())) != record.size())
            return FALSE;
        void* added = table.Add();
        if (!added)
            return FALSE;
        std::memcpy(added, record.data(), record.size());
    }
    return TRUE;
}

// A missing file and an empty one give the same answer.
BOOL FileHasBytes(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) && status.m_size > 0;
}

void EmptyFile(const CString& path)
{
    // modeCreate cuts an existing file to length 0; the file itself stays.
    CFile file;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite))
        file.Close();
}

} // namespace

CHPDoc::CHPDoc() : m_ThreadOrder(sizeof(HPThreadEntry)) {}

CHPDoc::~CHPDoc() = default;

const HPThreadEntry* CHPDoc::GetThreadEntry(int position) const
{
    if (position < 0 || position >= GetThreadCount())
        return nullptr;
    return static_cast<const HPThreadEntry*>(m_ThreadOrder.GetAt(position));
}

// ---- Positions ----

int CHPDoc::ToRecordIndex(int order, int index)
{
    if (order == 0)
        return index >= 0 && index < GetRecordCount() ? index : -1;
    // The thread order knows only keys, so each access searches the index; an entry whose record
    // is gone gives -1.
    const HPThreadEntry* entry = GetThreadEntry(index);
    LONG position = 0;
    if (!entry || !m_Index.LowerBound(entry->dwKey, position))
        return -1;
    return int(position);
}

HIdxRecord* CHPDoc::RecordAt(int order, int index)
{
    const int position = ToRecordIndex(order, index);
    return position < 0 ? nullptr : m_Index.GetRecord(position);
}

int CHPDoc::ThreadPositionOf(DWORD key)
{
    // The entries are in tree order, not key order, so a binary search is not possible here.
    for (int t = 0; t < GetThreadCount(); ++t) {
        if (GetThreadEntry(t)->dwKey == key)
            return t;
    }
    return -1;
}

WORD* CHPDoc::GetRecordFlags(int order, int index)
{
    if (HIdxRecord* record = RecordAt(order, index))
        return &record->wFlags;
    m_wAbsentFlags = 0;
    return &m_wAbsentFlags;
}

LONG* CHPDoc::GetRecordTime(int order, int index)
{
    if (HIdxRecord* record = RecordAt(order, index))
        return DownloadTime(record);
    m_lAbsentTime = 0;
    return &m_lAbsentTime;
}

void CHPDoc::GetTextExtent(int order, int index, DWORD& offset, DWORD& length)
{
    const HIdxRecord* record = RecordAt(order, index);
    offset = record ? TextOffset(record) : 0;
    length = record ? TextLength(record) : 0;
}

// The index belongs to the order that is not the target. One without a counterpart gives 0, which
// callers cannot tell from the first article.
int CHPDoc::ConvertIndex(int targetOrder, int index)
{
    if (targetOrder == 0) {
        const int position = ToRecordIndex(1, index);
        return position < 0 ? 0 : position;
    }
    const HIdxRecord* record = RecordAt(0, index);
    const int t = record ? ThreadPositionOf(record->dwKey) : -1;
    return t < 0 ? 0 : t;
}

WORD CHPDoc::GetThreadDepth(int order, int index)
{
    const HPThreadEntry* entry = order == 1 ? GetThreadEntry(index) : nullptr;
    return entry ? entry->wDepth : 0;
}

void CHPDoc::RemoveRecord(int index)
{
    // The table's RemoveAt takes the record out of the reply tree as well. Its key stays in the
    // thread order until the next BuildThreadOrder, and ToRecordIndex answers -1 for it meanwhile.
    m_Index.RemoveAt(index);
}

// ---- Compaction ----

int CHPDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectTextExtents(
        GetRecordCount(), offsets, lengths, [this](int i) { return TextOffset(m_Index.GetRecord(i)); },
        [this](int i) { return DWORD(TextLength(m_Index.GetRecord(i))); });
}

DWORD CHPDoc::GetCompactedTextSize()
{
    return SumTextLengths(GetRecordCount(),
                          [this](int i) { return DWORD(TextLength(m_Index.GetRecord(i))); });
}

void CHPDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreTextOffsets(GetRecordCount(), offsets,
                     [this](int i, DWORD offset) { SetTextOffset(m_Index.GetRecord(i), offset); });
    SetModifiedFlag();
}

// ---- The index file ----

void CHPDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreIndexHead(ar, kIndexVersion);
        // Writes the records and then the table's extra value, the sequence in which the loading
        // part below reads them piece by piece.
        m_Index.Serialize(ar);
        m_ThreadOrder.Serialize(ar);
        return;
    }
    WORD viewLevel = 0;
    const WORD version = LoadIndexHead(ar, viewLevel);
    m_nViewLevel = viewLevel;
    if (version < kIndexVersion) {
        // The older tables are of no use: the texts come back through the next import.
        m_bConvert = TRUE;
        return;
    }
    // A file cut short keeps the whole records before the cut; the thread order is rebuilt then.
    if (LoadWholeRecords(ar, m_Index) && ar.Read(&m_Index.m_dwExtraValue, sizeof(DWORD)) == sizeof(DWORD) &&
        LoadWholeRecords(ar, m_ThreadOrder))
        return;
    // The cut may lie in either table; BuildThreadOrder first empties the list, so thread entries
    // already read do not stay in it.
    BuildThreadOrder();
}

void CHPDoc::DeleteContents()
{
    m_Index.RemoveAll();
    m_ThreadOrder.RemoveAll();
    m_bConvert = FALSE;
}

// ---- The captures ----

void CHPDoc::ImportCaptureFile()
{
    CString path;
    GetDocumentPath(path);
    const CString text = ReplaceExtension(path, ".TXT");
    const CString converted = ReplaceExtension(path, ".TM$");
    if (m_bConvert) {
        // A conversion still unread is never overwritten: it is taken in first, the older text of
        // this one stays where it is.
        if (!FileHasBytes(converted)) {
            // A failed rename leaves the text where it was: nothing is lost, nothing converted.
            try {
                // Only an empty file can be here, and it has to go because a rename onto an
                // existing name fails.
                CFileStatus status;
                if (CFile::GetStatus(converted, status))
                    CFile::Remove(converted);
                CFile::Rename(text, converted);
            } catch (CFileException&) {
            }
        }
        // The request is dropped even when the rename failed; the document is marked as changed
        // because the index it was loaded from has an older version.
        m_bConvert = FALSE;
        SetModifiedFlag();
    }
    // The file is emptied only after it has been read. If it cannot be opened, ReadContents
    // returns FALSE and the text stays for the next import.
    if (FileHasBytes(converted) && ReadContents(converted, kUndated))
        EmptyFile(converted);
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

// A line such as "042  [95/04/30 12:34]  ABC12345" followed by a title from column 37 passes:
// number at 0, date at 6, time at 15, ID at 23. Only the number, the ID and the separators are
// tested, not the digits of the date.
BOOL CHPDoc::IsHeaderLine(const CString& line)
{
    // This also keeps the fixed columns read below inside the string.
    if (line.GetLength() < kMinHeaderLength)
        return FALSE;
    const char* p = line;
    for (int i : {0, 1, 2, 26, 27, 28, 29, 30})
        if (!IsDigit(p[i]))
            return FALSE;
    for (int i : {23, 24, 25})
        if (!IsLetter(p[i]))
            return FALSE;
    return p[5] == '[' && p[8] == '/' && p[11] == '/' && p[14] == ' ' && p[17] == ':' && p[20] == ']';
}

WORD CHPDoc::FindReplyNumber(const char* text)
{
    for (const char* p = text; *p;) {
        // The second byte of a double-byte character can have the value of a letter such as 'R',
        // so such characters are skipped whole.
        if (IsDBCSLeadByte(BYTE(*p))) {
            p = _tcsinc(p);
            continue;
        }
        const char* number = nullptr;
        if ((*p == 'R' || *p == 'r') && (p[1] == 'E' || p[1] == 'e')) {
            number = p + 2;
            if (*number == ':')
                ++number;
        } else if (*p == '#') {
            number = p + 1;
        }
        if (number) {
            // A value outside 1 to 999 does not end the search. In "RE:#45" the text after "RE:"
            // converts to 0, and the '#' reached later gives 45.
            const long value = DecimalAt(number);
            if (value >= 1 && value <= kMaxReplyNumber)
                return WORD(value);
        }
        ++p;
    }
    return 0;
}

// Works line by line. A marker line ends the open article and sets the download time, a header
// line ends it and opens the next, and other lines go to the open article. Returns FALSE only when
// the capture cannot be opened.
BOOL CHPDoc::ReadContents(const char* capturePath, WORD extraFlags)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();

    CCaptureImport import(this);
    if (!import.Open(capturePath))
        return FALSE;
    CWaitCursor wait;
    // Applies to the articles that come before the first marker line, or to all when there is
    // none.
    LONG downloadTime = LONG(CTime::GetCurrentTime().GetTime());
    HIdxRecord record{};
    BOOL inArticle = FALSE; // a record is being filled
    BOOL skipping = FALSE;  // lines until the next header line are dropped
    BOOL full = FALSE;      // the text reached its width: the rest of the article is dropped
    int bodyLines = 0;
    DWORD length = 0;

    // The record is filled in a local copy and inserted only here, once its length and reply
    // number are known. Clearing inArticle makes a second call do nothing.
    auto endArticle = [&] {
        if (!inArticle)
            return;
        inArticle = FALSE;
        SetTextLength(&record, WORD(length));
        ApplyMarkRule(setting, record.wFlags);
        m_Index.InsertSorted(&record);
        import.CountUnit();
    };
    auto write = [&](const CString& line) {
        const DWORD lineLength = DWORD(line.GetLength()) + 1; // "\n" is stored as CR LF
        // Once a line does not fit, shorter ones after it are dropped too, so the stored text is
        // an unbroken beginning of the article.
        if (full || length + lineLength > kMaxTextLength) {
            full = TRUE;
            return;
        }
        DWORD at = 0;
        length += import.AppendText(line, at);
    };

    CString line;
    while (import.ReadLine(line)) {
        if (import.IsMarkerLine() && std::strncmp(line, kTimeMarker, kTimeMarkerLength) == 0) {
            endArticle();
            skipping = TRUE;
            // The stamp is the 14 characters right after the marker.
            downloadTime = LONG(import.ParseStamp(line.Mid(kTimeMarkerLength, 14)).GetTime());
        } else if (IsHeaderLine(line)) {
            endArticle();
            const char* p = line;
            const int year = TwoDigits(p + 6);
            // Two-digit years turn at 80: 79 becomes 2079 and 80 becomes 1980.
            const CTime time(year < 80 ? 2000 + year : 1900 + year, TwoDigits(p + 9), TwoDigits(p + 12),
                             TwoDigits(p + 15), TwoDigits(p + 18), 0);
            const WORD number = WORD((p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0'));
            record = HIdxRecord{};
            record.dwKey = MakeRecordKey(time, number);
            const HIdxRecord* stored = m_Index.FindKey(record.dwKey);
            // An article already stored with its text is skipped. One stored with its header alone
            // is read again, and InsertSorted puts the new record over the old one.
            skipping = stored && (stored->wFlags & kTextPresent);
            if (skipping)
                continue;
            // The title is searched first; the body is consulted only when it names no number.
            record.wReplyTo = FindReplyNumber(p + kTitleColumn);
            record.wFlags = WORD(extraFlags | kUnread);
            DWORD start = 0;
            import.AppendText(CString(), start);
            // The offset is taken before the header line is written, because the stored text
            // begins with that line; titles and sender IDs are later read back from it.
            SetTextOffset(&record, start);
            SetDownloadTime(&record, downloadTime);
            inArticle = TRUE;
            full = FALSE;
            bodyLines = 0;
            length = 0;
            write(line);
        } else if (inArticle && !skipping) {
            // Set by the first line after the header, so an article captured as a header alone
            // stays without the flag and a later capture can complete it.
            record.wFlags |= kTextPresent;
            // bodyLines is raised after this test, so the first two body lines are searched and no
            // others.
            if (record.wReplyTo == 0 && bodyLines < 2)
                record.wReplyTo = FindReplyNumber(line);
            ++bodyLines;
            write(line);
        }
        PollTerminalLine();
    }
    // The last article has no header line after it that would close it.
    endArticle();
    // Insertions leave the thread order alone, so one rebuild serves all the articles read.
    BuildThreadOrder();
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}

// ---- The thread order ----

void CHPDoc::BuildThreadOrder()
{
    // Lists each record, then its replies, then its next sibling. With roots 1 and 4, and 2 and 3
    // replying to 1, the result is 1, 2, 3, 4 at depths 0, 1, 1, 0.
    m_ThreadOrder.RemoveAll();
    const LONG count = m_Index.GetCount();
    const HIdxRecord* current = nullptr;
    // The first root: a damaged index may hang the first record under a later one.
    for (LONG i = 0; i < count && !current; ++i) {
        if (m_Index.GetRecord(i)->dwParent == 0)
            current = m_Index.GetRecord(i);
    }
    DWORD lastPoll = GetTickCount();
    WORD depth = 0;
    auto append = [&](const HIdxRecord* record) {
        if (auto* entry = static_cast<HPThreadEntry*>(m_ThreadOrder.Add())) {
            entry->wDepth = depth;
            entry->dwKey = record->dwKey;
        }
        // Polling is held to about once in 100 ms; the unsigned difference stays right when the
        // tick count wraps to 0.
        if (GetTickCount() - lastPoll > kPollIntervalMs) {
            PollTerminalLine();
            lastPoll = GetTickCount();
        }
    };
    auto find = [&](DWORD key) { return key ? m_Index.FindKey(key) : nullptr; };
    // Each record is listed once at most, so that damaged links cannot make the walk endless.
    while (current && m_ThreadOrder.GetCount() < count) {
        append(current);
        if (const HIdxRecord* child = find(current->dwFirstChild)) {
            ++depth;
            current = child;
            continue;
        }
        const HIdxRecord* next = nullptr;
        // With no child to enter, the walk climbs until a record has a next sibling, lowering the
        // depth at each parent. A root without a sibling leaves next null, which ends the outer
        // loop. The step limit stops parent links that run in a circle.
        for (LONG steps = 0; current && steps <= count; ++steps) {
            next = find(current->dwNextSibling);
            if (next || current->dwParent == 0 || depth == 0)
                break;
            --depth;
            current = find(current->dwParent);
        }
        current = next;
    }
}

void CHPDoc::SelectThread(int order, int index, BOOL add)
{
    if (!add)
        ClearSelection(nullptr);
    // t is a place in the thread order. An index of the record order is translated through the
    // record's key, and -1 means nothing was found.
    int t = order == 1 ? (GetThreadEntry(index) ? index : -1) : -1;
    if (order != 1) {
        if (const HIdxRecord* record = RecordAt(0, index))
            t = ThreadPositionOf(record->dwKey);
    }
    MarkThreadAround(
        t, GetThreadCount(), kSelected, [this](int k) { return m_Index.FindKey(GetThreadEntry(k)->dwKey); },
        [](const HIdxRecord* record) { return DWORD(record->dwParent); });
    UpdateAllViews(nullptr);
    SetModifiedFlag();
}

BOOL CHPDoc::FindReplyTarget(int order, int index, int& target)
{
    const HIdxRecord* record = RecordAt(order, index);
    LONG position = 0;
    // The message covers a missing record, a root and a parent key that the index no longer holds.
    if (!record || record->dwParent == 0 || !m_Index.LowerBound(record->dwParent, position)) {
        AfxMessageBox(IDS_10153, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    if (order == 0) {
        target = int(position);
        return TRUE;
    }
    const int t = ThreadPositionOf(record->dwParent);
    // The parent exists but is not in the thread order; this case ends without a message.
    if (t < 0)
        return FALSE;
    target = t;
    return TRUE;
}

// ---- Titles, texts and senders ----

void CHPDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int order, int first,
                            int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                            CBrush* pSelectionBrush, int hScroll)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // Without the text file nothing is drawn, since the titles are kept only there.
    if (first < 0 || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < count; ++i) {
        HIdxRecord* record = RecordAt(order, first + i);
        // The view may ask for more rows than there are articles.
        if (!record)
            break;
        const int depth = GetThreadDepth(order, first + i);
        const int top = origin.y + i * cell.cy;
        if (record->wFlags & kSelected) {
            const RECT line{origin.x, top, origin.x + width, top + cell.cy};
            pDC->FillRect(&line, pSelectionBrush);
            pDC->SetTextColor(selectedTextColor);
        } else {
            pDC->SetTextColor(textColor);
        }
        // At depth 2, scrolled by 4 cells of 8 pixels, the row starts (6 - 4) * 8 = 16 pixels
        // right of the origin.
        const int x = (depth * kCellsPerLevel - hScroll) * cell.cx + origin.x;
        // Rows indented or scrolled far outside the window are spared the file access, while their
        // tree lines are still considered below.
        if (x > -4000 && x < 30000) {
            const CTime time(*DownloadTime(record));
            if (pPainter)
                pPainter->DrawMarks(pDC, this, x, top, kMarkCells * cell.cx, cell.cy, record->wFlags, &time, 0);
            CString line;
            ReadLineAt(file, TextOffset(record), line);
            // When the line cannot be read it is empty, and the row shows its marks alone.
            const CString title = StripLineEnds(line);
            if (!title.IsEmpty())
                pDC->TextOut(x + kMarkCells * cell.cx, top, title);
        }
        if (order == 1 && depth > 0)
            DrawTreeLines(pDC, POINT{origin.x, top}, cell, record, depth, hScroll);
    }
    file.Close();
}

// Draws the connecting lines of one row: the corner that leads to the article itself, then the
// vertical lines of its ancestors' levels. Rows are painted independently, so each line spans just
// this row and joins up with the rows above and below.
void CHPDoc::DrawTreeLines(CDC* pDC, POINT origin, SIZE cell, const HIdxRecord* record, int depth, int hScroll)
{
    const int step = kCellsPerLevel * cell.cx;
    RECT clip{};
    pDC->GetClipBox(&clip);
    // The middle of the indent step of depth k: 3k + 1.5 cells right of the origin.
    auto middle = [&](int k) { return origin.x + (k * kCellsPerLevel - hScroll) * cell.cx + step / 2; };
    auto visible = [&](int x) { return clip.left <= x && x <= clip.right; };
    const int top = origin.y;
    const int bottom = top + cell.cy;
    // At depth 2 the corner stands at middle(1), 4.5 cells from the origin before scrolling, and
    // runs right to cell 6, where the row begins.
    int xc = middle(depth - 1);
    if (visible(xc)) {
        const int own = origin.x + (depth * kCellsPerLevel - hScroll) * cell.cx;
        const POINT corner[] = {{xc, top}, {xc, top + cell.cy / 2}, {own, top + cell.cy / 2}};
        pDC->Polyline(corner, 3);
        // With another reply to follow at this level, the vertical line goes on to the row's lower
        // edge; otherwise it ends at the corner.
        if (record->dwNextSibling != 0) {
            pDC->MoveTo(xc, top + cell.cy / 2);
            pDC->LineTo(xc, bottom);
        }
    }
    // The ancestors that have a next sibling carry their line through this row.
    const HIdxRecord* ancestor = record->dwParent ? m_Index.FindKey(record->dwParent) : nullptr;
    // j is the depth of the ancestor, whose line stands at middle(j - 1). For a row at depth 3 the
    // parent has j = 2 and is drawn at 4.5 cells, the grandparent has j = 1 and is drawn at 1.5. A
    // root has no such line, so the loop ends before 0.
    for (int j = depth - 1, steps = 0; ancestor && j >= 1 && steps < GetRecordCount(); --j, ++steps) {
        xc = middle(j - 1);
        if (ancestor->dwNextSibling != 0 && visible(xc)) {
            pDC->MoveTo(xc, top);
            pDC->LineTo(xc, bottom);
        }
        ancestor = ancestor->dwParent ? m_Index.FindKey(ancestor->dwParent) : nullptr;
    }
}

CString& CHPDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    // Emptied first, so a position without a record gives an empty text rather than the caller's
    // old one.
    text.Empty();
    if (RecordAt(order, index))
        ReadArticleText(text, order, index);
    return text;
}

// Collects one entry per distinct ID and handle from the header lines of the selected articles.
// The result is TRUE in every case; when the text file cannot be opened, the list is just empty.
BOOL CHPDoc::GetSelectedSenderIDs(CSortedStringArray* ids)
{
    ids->RemoveAll();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return TRUE;
    CString base;
    GetBaseName(base);
    const CHPList* parties = AfxGetApp() ? GetQuilvexApp()->m_pHPList.get() : nullptr;
    // A party that is not in the list has no title formats, and its entries get an empty handle.
    const CHPData* party = parties ? parties->Find(base) : nullptr;
    CWaitCursor wait;
    BOOL reported = FALSE;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const HIdxRecord* record = m_Index.GetRecord(i);
        if (!(record->wFlags & kSelected))
            continue;
        CString line, id, handle;
        ReadLineAt(file, TextOffset(record), line);
        if (line.GetLength() >= kMinHeaderLength) {
            line = StripLineEnds(line);
            id = line.Mid(kIdColumn, kIdWidth);
            const CString rest = line.Mid(kTitleColumn);
            // The reply format is tried before the plain one. When both fail the handle is
            // cleared, because a failed match may already have stored a part of the title in it.
            if (party && !MatchTitleFormat(party->m_strReplyTitleFormat, rest, nullptr, nullptr, &handle) &&
                !MatchTitleFormat(party->m_strTitleFormat, rest, nullptr, nullptr, &handle))
                handle.Empty();
        }
        if (!id.IsEmpty() && id != kHiddenId) {
            // The backspace separates ID and handle and is present even when the handle is empty.
            ids->AddUnique(id + "\b" + TrimRightBlanks(handle));
        } else if (!reported) {
            // However many selected articles lack a usable ID, the user is told once.
            reported = TRUE;
            AfxMessageBox(IDS_10365, MB_OK | MB_ICONINFORMATION);
        }
    }
    file.Close();
    return TRUE;
}

// ---- Commands ----

BOOL CHPDoc::AskImportFile(CString& path)
{
    const CString title = LoadStringResource(IDS_10070);
    CFileDialog dialog(TRUE, nullptr, "*.TXT", OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT|すべてのﾌｧｲﾙ (*.*)|*.*||");
    // The dialog keeps only a pointer to the text, so title has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CHPDoc::OnImportTextFile()
{
    CString path;
    if (AskImportFile(path))
        ReadContents(path, kUndated);
}

INT_PTR CHPDoc::RunCommentTargetDialog(CCommentTargetDlg& dialog)
{
    return dialog.DoModal();
}

void CHPDoc::OnChangeCommentTarget()
{
    BOOL any = FALSE, same = TRUE;
    WORD common = 0;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const HIdxRecord* record = m_Index.GetRecord(i);
        if (!(record->wFlags & kSelected))
            continue;
        if (any && record->wReplyTo != common)
            same = FALSE;
        // Comparing each selected record with the one before it is enough: same stays TRUE only
        // when all numbers are equal, and only then is common used.
        common = record->wReplyTo;
        any = TRUE;
    }
    if (!any)
        return;
    CCommentTargetDlg dialog;
    // With differing numbers the field starts out empty, and leaving it empty changes nothing.
    if (same)
        dialog.m_strNumber.Format("%u", unsigned(common));
    if (RunCommentTargetDialog(dialog) != IDOK || dialog.m_strNumber.IsEmpty())
        return;
    const long number = DecimalAt(dialog.m_strNumber);
    // 0 is accepted and stands for no reply target.
    if (number < 0 || number > kMaxReplyNumber)
        return;
    ChangeCommentTarget(WORD(number));
}

void CHPDoc::ChangeCommentTarget(WORD replyTo)
{
    CWaitCursor wait;
    for (LONG i = 0; i < m_Index.GetCount(); ++i) {
        if (!(m_Index.GetRecord(i)->wFlags & kSelected))
            continue;
        // The order matters: the record leaves the tree by its old links, gets the new number, and
        // is then linked by it. The key does not change, so positions stay valid throughout the
        // loop.
        m_Index.UnlinkThread(i);
        m_Index.GetRecord(i)->wReplyTo = replyTo;
        m_Index.LinkRecord(i);
    }
    // The depths and places of whole threads may have changed, so the order is rebuilt before the
    // views repaint from it.
    BuildThreadOrder();
    UpdateAllViews(nullptr);
    SetModifiedFlag();
    SaveIfImmediate();
}

// ---- Title formats ----

namespace {

struct FormatToken {
    char placeholder = 0; // 'T', 'H', 'X', or 0 for literal text
    CString text;         // the literal, or "%T" for a placeholder
};

constexpr int kMaxTokens = 28;

// Cuts a format into literals and placeholders: "%T (%H)" gives T, " (", H and ")". A '%' before
// any other character makes that character literal, so "%%T" is the literal "%T".
BOOL CutFormat(const char* format, std::vector<FormatToken>& tokens)
{
    CString literal;
    auto flush = [&] {
        if (!literal.IsEmpty())
            tokens.push_back(FormatToken{0, literal});
        literal.Empty();
    };
    for (const char* p = format; *p;) {
        if (*p == '%' && (p[1] == 'T' || p[1] == 'H' || p[1] == 'X')) {
            flush();
            tokens.push_back(FormatToken{p[1], CString(p, 2)});
            p += 2;
            continue;
        }
        if (*p == '%') {
            ++p; // the character after it is literal
            // A single '%' at the end has nothing to protect and is dropped.
            if (!*p)
                break;
        }
        const char* next = _tcsinc(p);
        while (p < next && *p)
            literal += *p++;
    }
    flush();
    // A format with more than 28 tokens is refused, so it matches no title.
    return int(tokens.size()) <= kMaxTokens;
}

// The bytes at text begin with those of what, letters of single-byte characters in any case.
bool StartsWithNoCase(const char* text, const CString& what)
{
    const char* w = what;
    while (*w) {
        if (!*text)
            return false;
        // Double-byte characters must agree in both bytes; folding the case of a second byte would
        // make different characters equal.
        if (IsDBCSLeadByte(BYTE(*w))) {
            if (text[0] != w[0] || text[1] != w[1] || !w[1])
                return false;
            text += 2;
            w += 2;
            continue;
        }
        if (std::tolower(BYTE(*text)) != std::tolower(BYTE(*w)))
            return false;
        ++text;
        ++w;
    }
    return true;
}

} // namespace

// Matches the tokens from left to right, each placeholder taking the shortest text up to the next
// literal. "%T (%H)" on "Hello (Bob)" gives the title "Hello" and the handle "Bob". Any of the
// output pointers may be null, and those values are passed over.
BOOL MatchTitleFormat(const char* format, const char* text, CString* number, CString* title, CString* handle)
{
    std::vector<FormatToken> tokens;
    if (!format || !text || !CutFormat(format, tokens))
        return FALSE;
    const char* at = text;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken& token = tokens[i];
        if (!token.placeholder) {
            if (!StartsWithNoCase(at, token.text))
                return FALSE;
            at += token.text.GetLength();
            continue;
        }
        const char* end = at;
        // A placeholder at the end of the format takes all the remaining text, which may be empty.
        if (i + 1 == tokens.size()) {
            end = at + std::strlen(at);
        } else {
            // Moving by whole characters keeps a literal from being found at the second byte of a
            // double-byte one. If the literal does not occur, end reaches the end of the text and
            // the next round fails.
            while (*end && !StartsWithNoCase(end, tokens[i + 1].text))
                end = _tcsinc(end);
        }
        const CString value(at, int(end - at));
        CString* out = token.placeholder == 'X' ? number : token.placeholder == 'T' ? title : handle;
        // Values are stored as they are found, so the outputs may be partly filled when a later
        // literal fails and the result is FALSE.
        if (out)
            *out = value;
        at = end;
    }
    return TRUE;
}
