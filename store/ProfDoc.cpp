/*
 * Keeps an index of profiles in m_Table while their texts lie in a separate text file, linked by
 * offset and length. ReadContents fills both from a capture: it parses a marker line, gathers the
 * text under it, compares that with what is stored, and appends only new or changed text. The
 * first line of each stored text is a header built there from ID and handle. Title drawing, sender
 * lists and the download reservation read that header back from the file, so its column layout
 * must stay the same in all of them.
 */
#include "store/ProfDoc.h"

#include "app/QuilvexApp.h"
#include "areas/ProfileRegisterReserveDlg.h"
#include "browser/MarkPainter.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/base/CArchive.h"
#include "platform/base/CTime.h"
#include "platform/win/CDC.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/ProfReserveDlg.h"
#include "store/SortedStringArray.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

IMPLEMENT_DYNCREATE(CProfDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CProfDoc, CArticleDoc)
    ON_COMMAND(kCmdReserveDownload, OnReserveDownload)
    ON_COMMAND(kCmdReserveUpload, OnReserveUpload)
END_MESSAGE_MAP()

namespace {

constexpr char kMarker[] = "/)$PROFILE(";
constexpr int kMarkerLength = sizeof(kMarker) - 1;
// Where the handle starts in a marker line: 11 characters of marker, 8 of ID and 14 of time stamp
// make 33.
constexpr int kHandleColumn = kMarkerLength + 8 + 14;
constexpr WORD kImportedFlags = 0x49; // text present, unread, new
constexpr WORD kIndexVersion = 0;
constexpr int kMarkCells = 5;
constexpr char kHiddenId[] = "********";

// An ID that fills all 8 bytes has no terminating NUL, so the length is bounded by the field size.
std::string UserIdOf(const ProfileRecord* record)
{
    return std::string(record->achUserID, strnlen(record->achUserID, sizeof record->achUserID));
}

// The text as the text file stores it: every "\n" as CR LF.
std::string StoredForm(const std::string& text)
{
    std::string stored;
    stored.reserve(text.size() + text.size() / 32);
    for (char ch : text) {
        if (ch == '\n')
            stored += '\r';
        stored += ch;
    }
    return stored;
}

// Reads the header line of a stored text. The line is emptied first, so an offset past the end of
// the file does not leave the previous record's line in the caller's variable.
BOOL ReadFirstLine(CTextFile& file, DWORD offset, CString& line)
{
    line.Empty();
    if (offset > file.GetLength())
        return FALSE;
    file.Seek(LONG(offset), CFile::begin);
    return file.ReadLine(line, CArticleDoc::kMaxLineLength);
}

} // namespace

CProfDoc::CProfDoc()
{
    if (AfxGetApp())
        GetQuilvexApp()->m_pProfDoc = this;
}

CProfDoc::~CProfDoc()
{
    // The pointer is cleared only while it still names this document; another one constructed
    // later has replaced it and must stay registered.
    if (AfxGetApp() && GetQuilvexApp()->m_pProfDoc == this)
        GetQuilvexApp()->m_pProfDoc = nullptr;
}

void CProfDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(GetRecord(index), offset, length);
}

void CProfDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Loading reads back the same sequence with the same widths, so the position goes through
        // a LONG on both sides and the table comes last.
        ar << kIndexVersion << LONG(m_nCurrentPosition);
        m_Table.Serialize(ar);
        return;
    }
    WORD version = 0;
    LONG position = 0;
    ar >> version >> position;
    m_nCurrentPosition = position;
    m_Table.Serialize(ar);
}

// ---- Services ----

BOOL CProfDoc::HasProfile(LPCTSTR userId)
{
    return m_Table.Find(userId, 0) != nullptr;
}

// FALSE means only that the file could not be opened. A record whose offset lies past the end
// counts as read, with an empty text.
BOOL CProfDoc::ReadStoredText(const ProfileRecord* record, std::string& text)
{
    text.clear();
    CString path;
    GetTextFilePath(path);
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
        return FALSE;
    if (record->dwTextOffset > file.GetLength()) {
        file.Close();
        return TRUE;
    }
    const DWORD available = DWORD(file.GetLength()) - record->dwTextOffset;
    // The length is cut to what the file holds after the offset, then to the bytes really read.
    // With 100 bytes left and a recorded length of 250, the text gets at most 100.
    text.resize(std::min(available, record->dwTextLength));
    file.Seek(LONG(record->dwTextOffset), CFile::begin);
    text.resize(file.Read(text.data(), UINT(text.size())));
    file.Close();
    return TRUE;
}

void CProfDoc::GetProfileText(LPCTSTR userId, CString* text, CTime* lastReading)
{
    // Both results get their defaults before the lookup, so the early return below leaves them
    // defined.
    text->Empty();
    *lastReading = CTime(1987, 1, 1, 0, 0, 0);
    const auto* record = static_cast<const ProfileRecord*>(m_Table.Find(userId, 0));
    std::string stored;
    if (!record || !ReadStoredText(record, stored))
        return;
    // The stored header ends in CR LF, so cutting after the LF removes the whole line. A text
    // without any LF yields an empty profile but still reports its latest reading.
    const size_t lf = stored.find('\n');
    *text = lf == std::string::npos ? CString() : CString(stored.substr(lf + 1));
    *lastReading = CTime(record->lLastReading);
}

void CProfDoc::CloseWindow()
{
    // Works through the frame of the first view; without a view or a frame nothing happens.
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr)
        frame->SendMessage(WM_CLOSE);
}

void CProfDoc::ActivateNextWindow()
{
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (view && view->GetParentFrame() && main)
        main->MDINext();
}

// ---- The capture ----

void CProfDoc::ImportCaptureFile()
{
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

BOOL CProfDoc::ReadContents(const char* capturePath, WORD baseFlags)
{
    IStoreLists* lists = GetPlugPoint<IStoreLists>();
    const CAutoDeleteList* rules = lists ? lists->GetAutoDeleteList() : nullptr;
    // Stays null when there are no store lists or no matching rule, and is passed on to
    // ApplyMarkRule in that state.
    const CAutoDeleteData* setting = rules ? rules->Find("PROFILE", "PROFILE", TRUE) : nullptr;

    CCaptureImport import(this);
    if (!import.Open(capturePath))
        return FALSE;
    // What this import wrote, by ID: the text file holds it only once the import is through.
    std::map<std::string, std::string> written;
    CString line;
    BOOL atHand = import.ReadLine(line);
    // On entry to each pass, line already holds the next unprocessed line. Collecting a text stops
    // by reading the marker that follows it, so that marker must be handled here without another
    // read.
    while (atHand) {
        if (!import.IsMarkerLine() || std::strncmp(line, kMarker, kMarkerLength) != 0) {
            PollTerminalLine();
            atHand = import.ReadLine(line);
            continue;
        }
        import.CountUnit();
        const CString marker = StripLineEnds(line);
        ProfileRecord record{};
        const CString idField = marker.Mid(kMarkerLength, 8);
        // At most 8 characters are copied, which fits the field, and the zeroed record leaves a
        // shorter ID padded with NULs.
        std::memcpy(record.achUserID, idField.GetString(), size_t(idField.GetLength()));
        const std::string id = UserIdOf(&record);
        record.lTime = LONG(import.ParseStamp(marker.Mid(kMarkerLength + 8, 14)).GetTime());
        record.lLastReading = record.lTime;
        record.wFlags = WORD(baseFlags | kImportedFlags);
        const CString handle = line.GetLength() > kHandleColumn ? marker.Mid(kHandleColumn) : CString();
        // Builds the header line. With an 8-character ID, the two blanks put the handle at column
        // 10, where GetSelectedSenderIDs and GetSelectedProfiles look for it.
        std::string text = id + "  " + std::string(handle.GetString(), size_t(handle.GetLength())) + "\n";
        // The limit is tested before a line is added, so the text can exceed it by part of one
        // line: 29,990 characters plus a line of 80 give 30,070, and later lines are dropped.
        // Reading goes on regardless, to reach the next marker.
        while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
            PollTerminalLine();
            if (text.size() < size_t(kMaxProfileText))
                text.append(line.GetString(), size_t(line.GetLength()));
        }
        // A known ID gets its latest reading updated even if the text turns out unchanged.
        if (auto* stored = static_cast<ProfileRecord*>(m_Table.Find(id.c_str(), 0))) {
            stored->lLastReading = record.lTime;
            std::string old;
            const auto earlier = written.find(id);
            if (earlier != written.end())
                old = earlier->second;
            else
                ReadStoredText(stored, old);
            // The file holds CR LF, so the new text is converted before comparing; otherwise each
            // text would look changed. An equal text leaves the old record's flags, change time
            // and offset alone.
            if (old == StoredForm(text))
                continue;
        }
        // AppendText supplies the offset and length, so it must run before the record goes into
        // the table.
        DWORD offset = 0;
        record.dwTextLength = import.AppendText(CString(text), offset);
        record.dwTextOffset = offset;
        ApplyMarkRule(setting, record.wFlags);
        m_Table.Put(&record);
        // A second block for the same ID in this capture is compared with this text.
        written[id] = StoredForm(text);
    }
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}

// ---- Titles, texts and senders ----

BOOL CProfDoc::GetSelectedSenderIDs(CSortedStringArray* ids)
{
    ids->RemoveAll();
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return TRUE;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const ProfileRecord* record = GetRecord(i);
        CString line;
        // Requires 8 characters of ID, 2 blanks and at least one character after them.
        if (!(record->wFlags & kSelected) || !ReadFirstLine(file, record->dwTextOffset, line) ||
            line.GetLength() < 11)
            continue;
        const CString id = line.Left(8);
        const CString handle = TrimRightBlanks(StripLineEnds(line.Mid(10)));
        // The backspace character separates ID and handle within the single string.
        if (!id.IsEmpty() && id != kHiddenId)
            ids->AddUnique(id + "\b" + handle);
    }
    file.Close();
    return TRUE;
}

void CProfDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                              int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                              CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // The file is opened last, so a first row out of range returns with nothing to close.
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const ProfileRecord* record = GetRecord(first + i);
        // The row is begun before the text is looked up, so a record without a readable title
        // still gets its row.
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, record->wFlags, record->lTime,
                                    kMarkCells, textColor, selectedTextColor, pSelectionBrush);
        CString line;
        if (record->dwTextLength == 0 || !ReadFirstLine(file, record->dwTextOffset, line))
            continue;
        const CString title = StripLineEnds(line);
        // The title starts after the mark cells: with cells 8 wide, 40 to the right of the origin.
        if (!title.IsEmpty())
            pDC->TextOut(origin.x + kMarkCells * cell.cx, y, title);
    }
    file.Close();
}

CString& CProfDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    text.Empty();
    if (index >= 0 && index < GetRecordCount())
        ReadArticleText(text, order, index);
    return text;
}

int CProfDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return GetRecord(i); });
}

DWORD CProfDoc::GetCompactedTextSize()
{
    return SumRecordTextLengths(GetRecordCount(), [this](int i) { return GetRecord(i); });
}

void CProfDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return GetRecord(i); });
    // The offsets are part of the saved index, so changing them makes the document need saving.
    SetModifiedFlag();
}

// ---- Commands ----

void CProfDoc::GetSelectedProfiles(CStringList& list)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < GetRecordCount(); ++i) {
        CString line;
        if (!IsSelected(0, i))
            continue;
        // Two entries are added for each selected record whatever this read gives, so ID and
        // handle stay paired; an offset past the end adds two empty strings.
        ReadFirstLine(file, GetRecord(i)->dwTextOffset, line);
        line = StripLineEnds(line);
        list.AddTail(line.Left(8));
        list.AddTail(line.GetLength() > 10 ? line.Mid(10) : CString());
    }
    file.Close();
}

void CProfDoc::OnReserveDownload()
{
    // The dialog is given a pointer to this local list, which lives until the modal run below has
    // returned.
    CStringList selection;
    GetSelectedProfiles(selection);
    CProfReserveDlg dialog;
    dialog.SetSelection(&selection);
    RunReserveDialog(dialog);
}

void CProfDoc::OnReserveUpload()
{
    CProfileRegisterReserveDlg dialog;
    RunRegisterDialog(dialog);
}

INT_PTR CProfDoc::RunReserveDialog(CProfReserveDlg& dialog)
{
    return dialog.DoModal();
}

INT_PTR CProfDoc::RunRegisterDialog(CProfileRegisterReserveDlg& dialog)
{
    return dialog.DoModal();
}
