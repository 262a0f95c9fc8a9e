/*
 * Keeps a board's bulletins as small records that point into a text file, and fills them from
 * captures. ReadContents makes records from title lists and from full texts, and AddOrMergeRecord
 * joins a text with the title entry that came earlier. A record holds only a checksum of its
 * title, so code that needs the title reads the first stored line, which is the captured line
 * without its first six columns. The user's selection then drives the rest: CollectReadTargets
 * lists bulletins still without text for download, and OnUploadReservation splits an article into
 * fields for the upload wizard.
 */
#include "store/BulDoc.h"

#include "areas/BBSReadDlg.h"
#include "browser/MarkPainter.h"
#include "comm/CheckValue.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "editor/BoardUpWizardDlg.h"
#include "platform/base/CTime.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDC.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/SortedStringArray.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CBulDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CBulDoc, CArticleDoc)
    ON_COMMAND(kCmdDownloadReservation, OnDownloadReservation)
    ON_COMMAND(kCmdUploadReservation, OnUploadReservation)
END_MESSAGE_MAP()

namespace {

constexpr char kTitleMarker[] = "/)$TITLE(";
constexpr char kContentsMarker[] = "/)$CONTENTS(";
constexpr WORD kTitleFlags = 0x48;    // unread, new
constexpr WORD kContentsFlags = 0x49; // and text present
constexpr WORD kTextPresent = 0x01;
constexpr WORD kSelected = 0x1000;
constexpr int kTitleColumn = 30;
constexpr int kTitleWidth = 40;
constexpr int kStoredTitleColumn = 24; // the title's column once the first six are dropped
// Thirty days in seconds, 2,592,000: how far back from its own time a new record looks for its
// earlier entry.
constexpr LONG kMergeWindow = 30L * 24 * 60 * 60;
// The size of a version 2 record, and so of the buffer ReadOldRecords reads into.
constexpr int kOldRecordLimit = 70;

BOOL StartsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

CString WithoutLineEnd(const CString& line)
{
    // At most one LF and then one CR go, so blanks and further line ends stay in the text.
    CString text = line;
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\n')
        text.Delete(text.GetLength() - 1);
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\r')
        text.Delete(text.GetLength() - 1);
    return text;
}

// The first line of a stored text, without its CR LF.
CString FirstLine(const std::string& text, size_t from = 0)
{
    // Without a line feed the rest of the text is the line; a NUL inside it ends the result early.
    const size_t lf = text.find('\n', from);
    std::string line = text.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return CString(line.c_str());
}

// A record from a title line (with its line end); its title comes back beside it.
BulletinRecord RecordFromTitleLine(const CString& line, LONG time, WORD flags, CString& title)
{
    // In the captured line the poster ID stands at columns 6 to 13, the list column at 16 to 20,
    // the title at 30 to 69 and the part number from 70 on.
    const CString bare = WithoutLineEnd(line);
    BulletinRecord record{};
    CopyFixedWidth(record.PosterID, sizeof record.PosterID, bare.Mid(6, 8));
    CopyFixedWidth(record.ListColumn, sizeof record.ListColumn, bare.Mid(16, 5));
    title = bare.Mid(kTitleColumn);
    // A line that ends within the title has no part number and counts as part 1.
    record.PartNumber = 1;
    if (title.GetLength() > kTitleWidth) {
        // For a line of 73 columns the title field has 43, and its last three hold the number; if
        // they are blank the part number is 0.
        record.PartNumber = WORD(std::strtoul(title.Mid(kTitleWidth), nullptr, 10));
        title = title.Left(kTitleWidth);
    }
    // The padding has to go before the checksum is made, or the same title would give different
    // values depending on how its line was filled.
    title.TrimRight(' ');
    record.TitleCrc = CBulDoc::ComputeTitleCrc(title);
    record.lTime = time;
    record.wFlags = flags;
    return record;
}

} // namespace

WORD* CBulDoc::GetRecordFlags(int, int index)
{
    return &GetRecord(index)->wFlags;
}

LONG* CBulDoc::GetRecordTime(int, int index)
{
    return &GetRecord(index)->lTime;
}

void CBulDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(GetRecord(index), offset, length);
}

int CBulDoc::ConvertIndex(int, int index)
{
    return index;
}

void CBulDoc::RemoveRecord(int index)
{
    m_Table.RemoveAt(index);
}

// The checksum runs over the bytes up to the NUL, so callers must pass the title already trimmed
// for two values to be comparable.
WORD CBulDoc::ComputeTitleCrc(const char* title)
{
    CCrc16 crc;
    for (const char* p = title; *p; ++p)
        crc.Update(BYTE(*p));
    return WORD(crc.GetValue());
}

CString CBulDoc::TitleOfText(const std::string& text)
{
    CString line = FirstLine(text);
    // A line that ends before the title column has no title; the width limit below leaves out the
    // part number that may follow.
    if (line.GetLength() <= kStoredTitleColumn)
        return CString();
    line = line.Mid(kStoredTitleColumn, kTitleWidth);
    line.TrimRight(' ');
    return line;
}

CString CBulDoc::GetRecordTitle(int index)
{
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    if (index < 0 || index >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeBinary))
        return CString();
    // 66 bytes hold the 24 columns before the title, the title's 40 and a CR LF, so the rest of
    // the article is not read.
    std::string text(kStoredTitleColumn + kTitleWidth + 2, '\0');
    file.Seek(LONG(GetRecord(index)->dwTextOffset), CFile::begin);
    text.resize(file.Read(text.data(), UINT(text.size())));
    // A title-only text can be shorter than that; cutting at the record's length keeps the next
    // record's bytes out of the title.
    text.resize(std::min<size_t>(text.size(), GetRecord(index)->dwTextLength));
    return TitleOfText(text);
}

void CBulDoc::AddOrMergeRecord(const BulletinRecord& record, const CString& title, CCaptureImport& import)
{
    const LONG limit = record.lTime - kMergeWindow;
    for (int i = GetRecordCount() - 1; i >= 0; --i) {
        BulletinRecord* stored = GetRecord(i);
        // The search runs from the newest end and stops at the first record older than the window,
        // so anything stored before that record is not looked at.
        if (stored->lTime < limit)
            break;
        // These fields are compared first because they are in memory; only a full match costs a
        // read of the text file.
        if (std::memcmp(stored->PosterID, record.PosterID, sizeof record.PosterID) != 0 ||
            std::memcmp(stored->ListColumn, record.ListColumn, sizeof record.ListColumn) != 0 ||
            stored->TitleCrc != record.TitleCrc || stored->PartNumber != record.PartNumber)
            continue;
        const std::string text = import.ReadStoredText(
            stored->dwTextOffset, std::min<DWORD>(DWORD(stored->dwTextLength), kStoredTitleColumn + kTitleWidth + 2));
        // Different titles can share a 16-bit checksum, so the stored title itself decides.
        if (TitleOfText(text) != title)
            continue;
        // Only a record that brings the text replaces a title entry. In the other cases the stored
        // record stays and the new one is dropped, which also keeps a repeated title list from
        // adding duplicates.
        if ((record.wFlags & kTextPresent) && !(stored->wFlags & kTextPresent)) {
            // The flags are merged before the assignment, which overwrites the stored ones.
            const WORD flags = CCaptureImport::MergeKeptFlags(record.wFlags, stored->wFlags);
            *stored = record;
            stored->wFlags = flags;
        }
        return;
    }
    m_Table.Add();
    *GetRecord(GetRecordCount() - 1) = record;
}

void CBulDoc::ImportCaptureFile()
{
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

BOOL CBulDoc::ReadContents(const char* capturePath, WORD newFlags)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();

    CCaptureImport import(this);
    // A file that cannot be opened ends the import before any record has been touched.
    if (!import.Open(capturePath))
        return FALSE;
    CWaitCursor wait;
    CString line;
    BOOL atHand = import.ReadLine(line);
    while (atHand) {
        const BOOL titles = import.IsMarkerLine() && StartsWith(line, kTitleMarker);
        const BOOL contents = import.IsMarkerLine() && StartsWith(line, kContentsMarker);
        if (!titles && !contents) {
            PollTerminalLine();
            atHand = import.ReadLine(line);
            continue;
        }
        // The stamp follows the marker directly, at column 9 for a title list and 12 for a text.
        const int stampAt = int(std::strlen(titles ? kTitleMarker : kContentsMarker));
        const LONG time = LONG(import.ParseStamp(line.Mid(stampAt, 14)).GetTime());
        WORD flags = WORD(newFlags | (titles ? kTitleFlags : kContentsFlags));
        ApplyMarkRule(setting, flags);
        import.CountUnit();
        PollTerminalLine();
        // From here on the line at hand is the first after the marker; each branch leaves the next
        // marker in it for the outer loop.
        atHand = import.ReadLine(line);
        if (contents) {
            // A short or missing title line yields nothing; the line is then read as any other.
            if (!atHand || import.IsMarkerLine() || WithoutLineEnd(line).GetLength() < kTitleColumn)
                continue;
            CString title;
            BulletinRecord record = RecordFromTitleLine(line, time, flags, title);
            // The record is packed: its fields are taken through locals.
            DWORD offset = 0;
            // Dropping six columns moves the ID to column 0 and the title to column 24, where
            // TitleOfText and the upload code look for it.
            DWORD length = import.AppendText(line.Mid(6), offset);
            record.dwTextOffset = offset;
            DWORD at = 0;
            // The pieces are appended one after another, so the first offset and the summed length
            // describe the whole text. The offsets returned for the later pieces are not needed.
            while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
                length += import.AppendText(line, at);
                PollTerminalLine();
            }
            record.dwTextLength = length;
            AddOrMergeRecord(record, title, import);
            continue;
        }
        // In a title list each long enough line becomes a record of its own, with that line as its
        // text; shorter lines are skipped without ending the list.
        for (; atHand && !import.IsMarkerLine(); atHand = import.ReadLine(line)) {
            PollTerminalLine();
            if (WithoutLineEnd(line).GetLength() < kTitleColumn)
                continue;
            CString title;
            BulletinRecord record = RecordFromTitleLine(line, time, flags, title);
            DWORD offset = 0;
            record.dwTextLength = import.AppendText(line.Mid(6), offset);
            record.dwTextOffset = offset;
            AddOrMergeRecord(record, title, import);
        }
    }
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}

BOOL CBulDoc::GetSelectedSenderIDs(CSortedStringArray* ids)
{
    ids->RemoveAll();
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    // Without a text file the result is still TRUE, with an empty list.
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return TRUE;
    CWaitCursor wait;
    const DWORD size = DWORD(file.GetLength());
    for (int i = 0; i < GetRecordCount(); ++i) {
        const BulletinRecord* record = GetRecord(i);
        // A record that points at or past the end of the text file has no ID line to read.
        if (!(record->wFlags & kSelected) || record->dwTextOffset >= size)
            continue;
        // Two lines at most: the ID line and the handle line.
        std::string text(std::min<DWORD>(DWORD(record->dwTextLength), 512), '\0');
        file.Seek(LONG(record->dwTextOffset), CFile::begin);
        text.resize(file.Read(text.data(), UINT(text.size())));
        const CString first = FirstLine(text);
        const CString id = first.GetLength() >= 8 ? first.Left(8) : CString();
        CString handle;
        const size_t lf = text.find('\n');
        // A handle is looked for only on a BBS board and only when the text was captured, since a
        // title entry has just the one line.
        if ((record->wFlags & kTextPresent) && IsBBS() && lf != std::string::npos) {
            const CString second = FirstLine(text, lf + 1);
            if (second.GetLength() > 6) {
                handle = second.Mid(6, 16);
                handle.TrimRight(' ');
            }
        }
        // An ID masked with asterisks names nobody, so it is left out. The backspace separates ID
        // and handle, and AddUnique makes a sender of several selected bulletins appear once.
        if (!id.IsEmpty() && id != "********")
            ids->AddUnique(id + "\b" + handle);
    }
    return TRUE;
}

void CBulDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                             int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                             CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    // The whole first line is drawn, so the row shows the poster ID, list column and part number
    // around the title. A record without text gets its row but no title.
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const BulletinRecord* record = GetRecord(first + i);
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, record->wFlags, record->lTime, 5,
                                    textColor, selectedTextColor, pSelectionBrush);
        CString title;
        if (record->dwTextLength == 0)
            continue;
        file.Seek(LONG(record->dwTextOffset), CFile::begin);
        if (!file.ReadLine(title, kMaxLineLength))
            continue;
        title.Remove('\n');
        if (!title.IsEmpty())
            pDC->TextOut(origin.x + 5 * cell.cx, y, title);
    }
    file.Close();
}

CString& CBulDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    ReadArticleText(text, order, index);
    // The limit is applied after reading, so a longer article is shown only up to it.
    if (DWORD(text.GetLength()) > kMaxArticleText)
        text = text.Left(int(kMaxArticleText));
    return text;
}

int CBulDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return GetRecord(i); });
}

DWORD CBulDoc::GetCompactedTextSize()
{
    return SumRecordTextLengths(GetRecordCount(), [this](int i) { return GetRecord(i); });
}

void CBulDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return GetRecord(i); });
    // Without this flag the moved offsets would not be saved, and the index on disk would no
    // longer fit the rewritten text.
    SetModifiedFlag();
}

void CBulDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreIndexHead(ar, kIndexVersion);
        m_Table.Serialize(ar);
        return;
    }
    WORD viewLevel = 0;
    const WORD version = LoadIndexHead(ar, viewLevel);
    // The stored view level is read to get past it, but the document starts at level 0.
    m_nViewLevel = 0;
    if (version >= kIndexVersion)
        m_Table.Serialize(ar);
    else
        ReadOldRecords(ar, version);
}

void CBulDoc::ReadOldRecords(CArchive& ar, WORD version)
{
    WORD size = 0;
    DWORD count = 0;
    ar >> size >> count;
    // Version 2 added the part number at 68; a record that cannot hold its fields is damage.
    const WORD needed = version >= 2 ? 70 : 68;
    // The size comes from the file and sets how much goes into the fixed buffer, so it must be
    // checked before the first record is read.
    if (size > kOldRecordLimit || size < needed)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    BYTE old[kOldRecordLimit];
    for (DWORD n = 0; n < count; ++n) {
        if (ar.Read(old, size) != size)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        BulletinRecord record{};
        std::memcpy(record.PosterID, old, 8);
        std::memcpy(record.ListColumn, old + 8, 5);
        // Old records carried the title itself at bytes 13 to 52. It is trimmed and summed just as
        // on import, otherwise later captures would not match these records.
        CString title = StringFromFixedWidth(reinterpret_cast<const char*>(old + 13), 40);
        title.TrimRight(' ');
        record.TitleCrc = ComputeTitleCrc(title);
        std::memcpy(&record.wFlags, old + 54, 2);
        std::memcpy(&record.dwTextLength, old + 56, 4);
        std::memcpy(&record.dwTextOffset, old + 60, 4);
        std::memcpy(&record.lTime, old + 64, 4);
        // Version 1 had no part number; 1 is also what the import gives a line without one.
        record.PartNumber = 1;
        if (version >= 2)
            std::memcpy(&record.PartNumber, old + 68, 2);
        m_Table.Add();
        *GetRecord(GetRecordCount() - 1) = record;
    }
}

void CBulDoc::DeleteContents()
{
    m_Table.RemoveAll();
}

void CBulDoc::CollectReadTargets(CStringList& targets)
{
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    // The file is opened only to see that it can be; GetRecordTitle opens it again for each title.
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return;
    file.Close();
    // 28 days, or 2,419,200 seconds; selected titles older than that are not requested.
    const LONG oldest = LONG(CTime::GetCurrentTime().GetTime()) - 28L * 24 * 60 * 60;
    // Each message appears once per call, however many selected records it applies to.
    BOOL toldRead = FALSE, toldOld = FALSE;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const BulletinRecord* record = GetRecord(i);
        if (!(record->wFlags & kSelected))
            continue;
        if (record->wFlags & kTextPresent) {
            if (!toldRead)
                AfxMessageBox(IDS_10136);
            toldRead = TRUE;
            continue;
        }
        if (record->lTime < oldest) {
            if (!toldOld)
                AfxMessageBox(IDS_10281);
            toldOld = TRUE;
            continue;
        }
        CString title = GetRecordTitle(i);
        // The title was trimmed when read; padding it back to 40 keeps the part number at a fixed
        // distance behind it.
        while (title.GetLength() < kTitleWidth)
            title += ' ';
        CString part;
        part.Format("%u", unsigned(record->PartNumber));
        targets.AddTail(StringFromFixedWidth(record->PosterID, sizeof record->PosterID) + " " +
                        StringFromFixedWidth(record->ListColumn, sizeof record->ListColumn) + " " + title + part);
    }
}

void CBulDoc::OnDownloadReservation()
{
    // The dialog is given the address of this list, so the list is declared first and outlives it.
    CStringList targets;
    CollectReadTargets(targets);
    CString area, board;
    GetAreaFolder(area);
    GetBaseName(board);
    CBBSReadDlg dialog;
    dialog.SetTarget(area, board, &targets);
    RunReadDialog(dialog);
}

INT_PTR CBulDoc::RunReadDialog(CBBSReadDlg& dialog)
{
    return dialog.DoModal();
}

void CBulDoc::OnUploadReservation()
{
    CString posterId, handle, title, body, quote;
    const int index = GetSingleSelection();
    // Without a single selected bulletin that has its text, the wizard opens with empty fields.
    if (index >= 0 && (GetRecord(index)->wFlags & kTextPresent)) {
        GetActiveTitleText(quote);
        CString text;
        GetArticleText(text, nullptr, 0, index);
        // Each of the first two lines up to its CR LF; the rest is the body.
        CString lines[2];
        for (CString& line : lines) {
            const int lf = text.Find('\n');
            // If a line feed is missing, the remaining fields stay empty and what is left of the
            // text becomes the body.
            if (lf < 0)
                break;
            // The byte before the line feed is the CR and goes too; a line feed at position 0
            // gives an empty line instead of a negative length.
            line = text.Left(lf > 0 ? lf - 1 : 0);
            text = text.Mid(lf + 1);
        }
        body = text;
        posterId = lines[0].Left(8);
        if (lines[0].GetLength() > kStoredTitleColumn) {
            title = lines[0].Mid(kStoredTitleColumn, kTitleWidth);
            title.TrimRight(' ');
        }
        // The second line is taken out of the body on each kind of board, but is used as the
        // handle only on a BBS board.
        if (IsBBS() && lines[1].GetLength() > 6) {
            handle = lines[1].Mid(6, 16);
            handle.TrimRight(' ');
        }
    }
    RunUploadWizard(posterId, handle, title, body, quote);
}

void CBulDoc::RunUploadWizard(const CString& posterId, const CString& handle, const CString& title,
                              const CString& body, const CString& quote)
{
    CString area, board;
    GetAreaFolder(area);
    GetBaseName(board);
    CBoardUpWizardDlg wizard;
    wizard.SetTarget(area, board, posterId, handle, title, body, quote);
    wizard.DoModal();
}
