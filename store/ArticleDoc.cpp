/*
 * Carries what the documents of an area have in common: an index of records in memory and a text
 * file that the records point into by offset and length. Derived classes supply the record access;
 * the code here builds opening, saving, marking, searching, exporting, automatic deletion and
 * compaction on it. Deleting a record leaves its text behind, and CompactTextFile later rewrites
 * the text file and the index as a pair, with RecoverInterruptedCompaction finishing the job at
 * the next opening. The area's name comes from the document's path, and the application's lists
 * and dialogs are reached through plug points that may be empty.
 */
#include "store/ArticleDoc.h"

#include "app/QuilvexApp.h"
#include "browser/MarkPainter.h"
#include "comm/TerminalView.h"
#include "core/AreaCodes.h"
#include "core/BigDWordArray.h"
#include "core/CopyBuffer.h"
#include "core/PathUtils.h"
#include "core/SearchFileWindow.h"
#include "core/SearchPattern.h"
#include "core/ShareFile.h"
#include "platform/base/CTime.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"
#include "store/AutoDeleteDlg.h"
#include "store/AutoDeleteList.h"
#include "store/AutoDeleteListDlg.h"
#include "store/DoneList.h"
#include "store/FileExistsDlg.h"
#include "store/RoomNameList.h"
#include "store/SortedStringArray.h"
#include "store/StoreSeams.h"
#include <algorithm>
#include <cstring>
#include <vector>

// Ends in a single "\n", stored as CR LF. The size sums of CompactTextFile count one extra byte
// for it, so a second line end here would need a change there.
const char CArticleDoc::HeaderLineText[] =
    "★注意★このファイルの内容は変更しないでください。Quilvexの動作を阻害します。\n";

namespace {

// Null while there is no application object; the callers then fall back to defaults or do nothing.
CQuilvexApp* App()
{
    return AfxGetApp() ? GetQuilvexApp() : nullptr;
}

// Takes the setting as a member pointer, so that one function covers them all; byDefault applies
// without an application.
BOOL SettingOn(BOOL CQuilvexApp::*setting, BOOL byDefault)
{
    CQuilvexApp* app = App();
    return app ? app->*setting : byDefault;
}

// The offset of the last separator ("\" or "/") in path, or -1; and of the one before it.
void FindLastSeparators(const CString& path, int& last, int& previous)
{
    last = previous = -1;
    const char* start = path;
    // Stepping by character matters: the second byte of a double-byte character can be 0x5C, which
    // would pass for "\". In "C:\DATA\FORUM\ANN.AIX" last becomes 13 and previous 7.
    for (const char* p = start; *p; p = _tcsinc(p)) {
        if (*p == '\\' || *p == '/') {
            previous = last;
            last = int(p - start);
        }
    }
}

BOOL FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

// The application's list that get gives; null while the application has registered none.
template <class List> List* StoreList(List* (IStoreLists::*get)())
{
    IStoreLists* lists = GetPlugPoint<IStoreLists>();
    return lists ? (lists->*get)() : nullptr;
}

// Where the new articles begin: the last reset of the accumulated done list.
std::int64_t DoneListTime()
{
    const CDoneList* list = StoreList(&IStoreLists::GetDoneList);
    // Without a list the limit is 0, so dated records count as new.
    return list ? list->m_ListTime.GetTime() : 0;
}

int BrowseMode()
{
    CQuilvexApp* app = App();
    // Mode 0, the unread marks in GetMarkFlags, also stands in when there is no application.
    return app ? app->ViewMode[0] : 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CArticleDoc, CDocument)

BEGIN_MESSAGE_MAP(CArticleDoc, CDocument)
    ON_COMMAND(kCmdCompactTextFile, OnCompactTextFile)
    ON_COMMAND(kCmdSelectThread, OnSelectThread)
    ON_UPDATE_COMMAND_UI(kCmdSelectThread, OnUpdateSelectThread)
    ON_COMMAND(kCmdChangeMarks, OnChangeMarks)
    ON_COMMAND(kCmdSelectMarked, OnSelectMarked)
    ON_COMMAND(kCmdSearchText, OnSearchText)
    ON_COMMAND(kCmdAutoDeleteSettings, OnAutoDeleteSettings)
    ON_COMMAND(kCmdWhosWho, OnWhosWho)
END_MESSAGE_MAP()

// ---- The class library's document operations ----

BOOL CArticleDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_bNewDocument = 1;
    m_nCurrentPosition = 0;
    // The level starts at 1 or 0, depending on whether the derived class has a thread view.
    m_nViewLevel = HasThreadView();
    return TRUE;
}

// Opens the index, or starts an empty one when the file is missing. The path must be remembered
// first, because the file names used below derive from it and the class library sets its own path
// name only later. Recovery must come before the existence test, since it may put the index in
// place.
BOOL CArticleDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    m_strRememberedPath = lpszPathName;
    RecoverInterruptedCompaction();
    BOOL result;
    if (FileExists(lpszPathName)) {
        result = CDocument::OnOpenDocument(lpszPathName);
        if (!result)
            AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_OK | MB_ICONEXCLAMATION);
    } else {
        CString textPath;
        GetTextFilePath(textPath);
        CFileStatus status;
        // A text file with content but no index means that the records are lost. The user must
        // agree before an empty index is started, and "No" is the default button.
        if (CFile::GetStatus(textPath, status) && status.m_size > 0) {
            CString question = GetAreaDisplayName(AreaFolderOf(lpszPathName), BaseNameOf(lpszPathName), 0);
            question += "\r\n\r\n";
            question += LoadStringResource(IDS_10339);
            if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDS_10339) != IDYES)
                return FALSE;
        }
        result = OnNewDocument();
        // FALSE keeps the path out of the recent files list.
        SetPathName(lpszPathName, FALSE);
    }
    // Runs after loading, because it needs the records and the area name.
    ApplyAutoDelete();
    return result;
}

// Replaces the class library's question about unsaved changes: the index is saved without asking.
// Compaction comes first, because it changes the offsets that are saved.
BOOL CArticleDoc::SaveModified()
{
    CQuilvexApp* app = App();
    // The threshold is in units of 1024 bytes: with 100, compaction starts above 102400
    // reclaimable bytes. The product is formed in 64 bits so that it cannot overflow. There is no
    // compaction while Windows is ending.
    if (app && app->AutoFree && !app->m_bWindowsEnding &&
        ULONGLONG(app->AutoFreeThreshold) * 1024 < GetReclaimableSize())
        CompactTextFile(FALSE);
    CString path;
    GetDocumentPath(path);
    if (!path.IsEmpty())
        OnSaveDocument(path);
    return TRUE;
}

// Writes or reads the head and then the table. The two directions must keep the same order, or
// existing index files become unreadable.
void CArticleDoc::SerializeIndex(CArchive& ar, CObject& table, WORD version)
{
    if (ar.IsStoring()) {
        StoreIndexHead(ar, version);
    } else {
        WORD viewLevel = 0;
        LoadIndexHead(ar, viewLevel);
        // The stored view level is read to get past its bytes but not used: a loaded document
        // starts at level 0.
        m_nViewLevel = 0;
    }
    table.Serialize(ar);
}

void CArticleDoc::StoreIndexHead(CArchive& ar, WORD version)
{
    // The casts fix the widths in the file: 2, 4 and 2 bytes, 8 in all. LoadIndexHead reads the
    // same types in the same order.
    ar << version << LONG(m_nCurrentPosition) << WORD(m_nViewLevel);
}

WORD CArticleDoc::LoadIndexHead(CArchive& ar, WORD& viewLevel)
{
    WORD version = 0;
    LONG position = 0;
    viewLevel = 0;
    ar >> version >> position >> viewLevel;
    m_nCurrentPosition = position;
    // The version goes back to the caller, who can choose the layout of what follows by it.
    return version;
}

// ---- Files ----

CString CArticleDoc::AreaFolderOf(const CString& path)
{
    int last, previous;
    FindLastSeparators(path, last, previous);
    // Two separators are needed to enclose a folder name. "C:\DATA\FORUM\ANN.AIX" gives "FORUM",
    // while "FORUM\ANN.AIX" gives an empty string.
    if (previous < 0)
        return CString();
    return path.Mid(previous + 1, last - previous - 1);
}

CString CArticleDoc::BaseNameOf(const CString& path)
{
    int last, previous;
    FindLastSeparators(path, last, previous);
    if (last < 0)
        return CString();
    CString name = path.Mid(last + 1);
    // Cuts at the first dot, so "A.B.AIX" gives "A"; a name without a dot is kept whole.
    const int dot = name.Find('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CArticleDoc::ReplaceExtension(const CString& path, const char* extension)
{
    const int dot = path.ReverseFind('.');
    return (dot < 0 ? path : path.Left(dot)) + extension;
}

void CArticleDoc::GetDocumentPath(CString& path)
{
    // While the document is being opened the class library has no path name yet, so the remembered
    // one stands in.
    path = GetPathName().IsEmpty() ? m_strRememberedPath : GetPathName();
}

void CArticleDoc::GetAreaFolder(CString& folder)
{
    CString path;
    GetDocumentPath(path);
    folder = AreaFolderOf(path);
}

void CArticleDoc::GetBaseName(CString& name)
{
    CString path;
    GetDocumentPath(path);
    name = BaseNameOf(path);
}

void CArticleDoc::GetTextFilePath(CString& path)
{
    CString document;
    GetDocumentPath(document);
    path = ReplaceExtension(document, ".TXT");
}

CString CArticleDoc::GetCompactionPath()
{
    CString text;
    GetTextFilePath(text);
    // Replaces the three letters of the extension: "ANN.TXT" becomes "ANN.$T$" in the same folder,
    // so that the final move stays on one volume. GetIndexSidePath does likewise with "$I$".
    return text.Left(std::max(0, text.GetLength() - 3)) + "$T$";
}

// The index that belongs to a compacted text file, written before the text file is replaced.
CString CArticleDoc::GetIndexSidePath()
{
    CString text;
    GetTextFilePath(text);
    return text.Left(std::max(0, text.GetLength() - 3)) + "$I$";
}

// A compaction writes the new index beside the old one, replaces the text file, then the index. A
// side index without the compacted copy means the text file was replaced and the index was not.
void CArticleDoc::RecoverInterruptedCompaction()
{
    // No side index means that no compaction was cut short, or that it stopped before the index
    // was written; the old pair is then still valid.
    const CString side = GetIndexSidePath();
    if (!FileExists(side))
        return;
    CString path;
    GetDocumentPath(path);
    // The move onto the text file makes the compacted copy disappear, so its presence tells which
    // step was reached. Taking the side index while the copy still exists would pair new offsets
    // with the old text.
    if (FileExists(GetCompactionPath()))
        DeleteFile(side); // the old text file is still in place, and so is its index
    else
        MoveFileEx(side, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// ---- The header line ----

void CArticleDoc::WriteHeaderLine()
{
    if (!SettingOn(&CQuilvexApp::AddTextFileWarning, TRUE))
        return;
    CString path;
    GetTextFilePath(path);
    CShareStdioFile file;
    // modeNoTruncate keeps an existing file's content, and modeCreate makes a missing file; the
    // line is then written only into an empty one.
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::typeText))
        return;
    if (file.GetLength() == 0)
        file.WriteString(HeaderLineText);
    file.Close();
}

void CArticleDoc::SkipHeaderLine(CFile* file)
{
    // Remembered so that the position can be put back when the first line is something else:
    // without a header line the reader must lose nothing.
    const DWORD start = file->GetPosition();
    CString expected = HeaderLineText;
    CString line;
    // A CStdioFile is read by line, another CFile by bytes; only the first can be in text mode.
    if (auto* stream = dynamic_cast<CStdioFile*>(file)) {
        // Text mode gives the line with "\n", binary mode with CR LF.
        std::vector<char> buffer(kMaxLineLength + 1);
        if (stream->ReadString(buffer.data(), UINT(buffer.size())))
            line = buffer.data();
        // A "\r" before the final "\n" shows that the stream is in binary mode, so the expected
        // text gets CR LF as well.
        if (line.GetLength() > 1 && line[line.GetLength() - 2] == '\r')
            expected.Replace("\n", "\r\n");
    } else {
        expected.Replace("\n", "\r\n");
        char* bytes = line.GetBuffer(expected.GetLength());
        // The length is set to what was really read. A file shorter than the header line gives a
        // shorter string, which fails the comparison.
        line.ReleaseBuffer(int(file->Read(bytes, UINT(expected.GetLength()))));
    }
    if (line != expected)
        file->Seek(LONG(start), CFile::begin);
}

BOOL CArticleDoc::HasHeaderLine()
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    CString line;
    const BOOL read = file.ReadLine(line, kMaxLineLength);
    file.Close();
    // Text mode has turned CR LF into "\n", so the constant can be compared as it stands.
    return read && line == HeaderLineText;
}

BOOL CArticleDoc::HasRecordSeparators(LPCTSTR path)
{
    CShareFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return FALSE;
    const DWORD length = file.GetLength();
    char tail[kRecordSeparatorLength] = {};
    BOOL result = FALSE;
    // A file shorter than one separator cannot end with it, and the subtraction below would wrap
    // around.
    if (length >= DWORD(kRecordSeparatorLength)) {
        file.Seek(LONG(length - kRecordSeparatorLength), CFile::begin);
        result = file.Read(tail, kRecordSeparatorLength) == UINT(kRecordSeparatorLength) &&
                 std::memcmp(tail, RecordSeparator, kRecordSeparatorLength) == 0;
    }
    file.Close();
    return result;
}

// ---- Texts ----

int CArticleDoc::BeginTitleRow(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int row, int width,
                               WORD flags, LONG time, int markCells, COLORREF textColor,
                               COLORREF selectedTextColor, CBrush* pSelectionBrush)
{
    // Row 0 lies at the origin; with cells 16 high, row 3 begins 48 below it. The result is the
    // line on which the caller draws the title.
    const int y = origin.y + row * cell.cy;
    const BOOL selected = (flags & kSelected) != 0;
    // Without a brush the band is left out, but a selected row still gets the selected text
    // colour.
    if (selected && pSelectionBrush) {
        const RECT band{origin.x, y, origin.x + width, y + cell.cy};
        pDC->FillRect(&band, pSelectionBrush);
    }
    pDC->SetTextColor(selected ? selectedTextColor : textColor);
    if (pPainter) {
        const CTime stamp(time);
        pPainter->DrawMarks(pDC, this, origin.x, y, markCells * cell.cx, cell.cy, flags, &stamp, 0);
    }
    return y;
}

// Empties text first and returns the same string, so a bad index, an empty extent or an unreadable
// file all give an empty text.
CString& CArticleDoc::ReadArticleText(CString& text, int order, int index)
{
    text.Empty();
    if (index < 0 || index >= GetRecordCount())
        return text;
    DWORD offset = 0, length = 0;
    GetTextExtent(order, index, offset, length);
    CString path;
    GetTextFilePath(path);
    CShareFile file;
    if (length == 0 || !file.Open(path, CFile::modeRead | CFile::typeBinary))
        return text;
    // The test that follows subtracts instead of adding, so a huge offset cannot wrap around. With
    // a size of 100, offset 90 and length 20, the 20 is compared with the 10 bytes left and
    // refused.
    const DWORD size = file.GetLength();
    // An extent from a damaged index may point past the end: nothing of it is read.
    if (offset <= size && length <= size - offset) {
        file.Seek(LONG(offset), CFile::begin);
        char* buffer = text.GetBuffer(int(length));
        const UINT got = file.Read(buffer, length);
        // Cuts the string to the bytes really read, in case the read came up short.
        text.ReleaseBuffer(int(got));
    }
    file.Close();
    return text;
}

// ---- Import ----

void CArticleDoc::ImportNeCapture(const std::function<BOOL(const CString&)>& readCapture)
{
    // The capture lies beside the index under the extension ".NE$". It is opened once only to see
    // that it exists and can be read, and closed again because readCapture opens it by path.
    CString path;
    GetDocumentPath(path);
    const CString capture = ReplaceExtension(path, ".NE$");
    CTextFile probe;
    if (!probe.Open(capture, CFile::modeRead | CFile::typeText))
        return;
    probe.Close();
    // A reader that could not open its files leaves the capture for the next import.
    if (readCapture(capture))
        DeleteOrTruncateFile(capture);
}

void CArticleDoc::SaveIfImmediate()
{
    // Without an application the setting counts as on, so the index is saved.
    if (!SettingOn(&CQuilvexApp::SaveOnUpdate, TRUE))
        return;
    CString path;
    GetDocumentPath(path);
    if (!path.IsEmpty())
        OnSaveDocument(path);
}

// ---- Compaction ----

DWORD CArticleDoc::GetReclaimableSize()
{
    CString path;
    GetTextFilePath(path);
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || status.m_size <= 0)
        return 0;
    // The difference between the file and what a compaction would leave: a file of 500000 with
    // 300000 still in use gives 200000. The comparison keeps the unsigned result from wrapping
    // when the file is the smaller one.
    const DWORD compacted = GetCompactedTextSize();
    const DWORD size = DWORD(status.m_size);
    return size > compacted ? size - compacted : 0;
}

void CArticleDoc::ShowStatus(const CString& text)
{
    if (CQuilvexApp* app = App())
        app->SetStatusPaneText(text);
}

BOOL CArticleDoc::ReplaceTextFile(const CString& compacted, const CString& textFile)
{
    return MoveFileEx(compacted, textFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Copies the texts that the index still refers to into a new file and swaps text file and index.
// bAsk only decides whether the user may start a compaction that would gain nothing; without it
// such a call just returns. Up to the replacement of the text file, a failure leaves the old pair
// in force.
void CArticleDoc::CompactTextFile(BOOL bAsk)
{
    CQuilvexApp* app = App();
    const CString savedStatus = app ? app->GetStatusPaneText() : CString();
    // The destructor restores the status line on each of the many ways out of this method.
    struct RestoreStatus {
        CArticleDoc* doc;
        const CString& text;
        ~RestoreStatus() { doc->ShowStatus(text); }
    } restore{this, savedStatus};

    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    CString prefix = GetAreaDisplayName(area, base, 0) + " " + LoadStringResource(IDS_10075);
    ShowStatus(prefix + "(0%)");

    // lengths stays parallel to offsets. The offsets are overwritten with the new positions during
    // the copy.
    CBigDWordArray offsets, lengths;
    const int n = GetTextExtents(&offsets, &lengths);
    if (n < 0)
        return;
    // Sums in 64 bits: the lengths come from the index, which may be damaged.
    const DWORD sep = UsesRecordSeparators() ? kRecordSeparatorLength : 0;
    // One separator stands before the first text and one after each: n texts need n + 1.
    ULONGLONG total = sep;
    for (int i = 0; i < n; ++i)
        total += ULONGLONG(lengths.ElementAt(i)) + sep;

    const BOOL warning = SettingOn(&CQuilvexApp::AddTextFileWarning, TRUE);
    // The additional byte is the CR that the stored line end has and the constant lacks.
    const ULONGLONG header = std::strlen(HeaderLineText) + 1;
    // limit measures the file as it is, need the file to be written. They differ when the header
    // line setting changed since the file was made.
    const ULONGLONG limit = total + (HasHeaderLine() ? header : 0);
    const ULONGLONG need = total + (warning ? header : 0);

    CString textPath;
    GetTextFilePath(textPath);
    CFileStatus status;
    if (!CFile::GetStatus(textPath, status))
        return;
    // The file is no larger than its live content, so nothing can be reclaimed; only a user's
    // explicit yes goes on.
    if (ULONGLONG(status.m_size) <= limit) {
        if (!bAsk || AfxMessageBox(IDS_10162, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return;
    }
    // Old and new file exist side by side until the replacement, so the whole new size must be
    // free.
    if (double(need) > GetDiskFreeBytes()) {
        AfxMessageBox(IDS_10338, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    const CString tempPath = GetCompactionPath();
    CShareFile source, target;
    if (!source.Open(textPath, CFile::modeRead | CFile::typeBinary))
        return;
    if (!target.Open(tempPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) {
        source.Close();
        return;
    }
    BOOL complete = TRUE;
    try {
        if (warning) {
            // The target is binary, so the line end must be written out as CR LF here.
            CString line = HeaderLineText;
            line.Replace("\n", "\r\n");
            target.Write((const char*)line, UINT(line.GetLength()));
        }
        if (sep)
            target.Write(RecordSeparator, kRecordSeparatorLength);
        CCopyBuffer buffer;
        ULONGLONG done = 0;
        int shown = 0;
        for (int i = 0; i < n && complete; ++i) {
            const DWORD length = lengths.ElementAt(i);
            const DWORD offset = offsets.ElementAt(i);
            // The new offset is taken before the copy, when the target stands where this text will
            // begin. The old one was saved in a local above.
            offsets.ElementAt(i) = target.GetPosition();
            // A text that the file does not hold in full (a damaged index) stops the compaction
            // rather than shifting every later text.
            if (buffer.Copy(&target, &source, offset, length) != length)
                complete = FALSE;
            if (sep)
                target.Write(RecordSeparator, kRecordSeparatorLength);
            done += length;
            if (total != 0) {
                // Rounds down to steps of ten, so the status line changes rarely: 450 of 1000
                // gives 4, shown as 40%.
                const int percent = int(((done * 10) / total) * 10);
                if (percent != shown) {
                    shown = percent;
                    CString text;
                    text.Format("(%d%%)", percent);
                    ShowStatus(prefix + text);
                }
            }
        }
        target.Flush(); // on the disk before it replaces the text file
        target.Close();
    } catch (CException&) {
        // A full disk or a write error ends here. Abort closes the target without throwing again,
        // and the unfinished copy is deleted below.
        complete = FALSE;
        target.Abort();
    }
    // Both files must be closed before the text file can be replaced.
    source.Close();
    if (!complete) {
        DeleteFile(tempPath);
        return;
    }

    // The new index goes to disk before the text file is replaced, and takes the place of the old
    // one right after it; opening finishes the step that a crash interrupted.
    CString path;
    GetDocumentPath(path);
    const CString sidePath = GetIndexSidePath();
    // Taken from the records once more, because offsets now holds the new positions. These are
    // what the failures below put back.
    CBigDWordArray oldOffsets;
    GetTextExtents(&oldOffsets, &lengths);
    SetTextOffsets(&offsets);
    // Calls the base class directly so that the records, already carrying the new offsets, are
    // written under the side name and not through a derived override.
    if (!CDocument::OnSaveDocument(sidePath)) {
        SetTextOffsets(&oldOffsets);
        DeleteFile(tempPath);
        return;
    }
    if (!ReplaceTextFile(tempPath, textPath)) {
        // Both stay: the old text file with its index, and the compacted copy.
        DeleteFile(sidePath);
        // Memory must match the file on disk again: the old text is still in place, so the old
        // offsets apply.
        SetTextOffsets(&oldOffsets);
        CString message = prefix + "\r\n\r\n" + LoadStringResource(IDS_10018) + "\r\n" + textPath;
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, IDS_10018);
        return;
    }
    // Should the side index not move, the index is written in place; until that succeeds the side
    // index stays, and opening puts it in place.
    if (!MoveFileEx(sidePath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) &&
        OnSaveDocument(path))
        DeleteFile(sidePath);
    SetModifiedFlag(FALSE);
}

// ---- Selection ----

void CArticleDoc::ClearSelection(CView* pSender)
{
    // Order 0 is enough here, since the loop reaches each record whatever the order.
    for (int i = 0; i < GetRecordCount(); ++i)
        *GetRecordFlags(0, i) &= WORD(~kSelected);
    UpdateAllViews(pSender);
    SetModifiedFlag();
}

WORD CArticleDoc::IsSelected(int order, int index)
{
    // An index out of range counts as not selected, so callers may ask about a row below the last
    // record.
    if (index < 0 || index >= GetRecordCount())
        return 0;
    return WORD(*GetRecordFlags(order, index) & kSelected);
}

// Both ends are included and cut to the existing records: with 10 records, -3 to 20 changes 0 to
// 9. A reversed range changes nothing and leaves the views alone.
void CArticleDoc::ChangeRange(CView* pSender, int order, int first, int last, BOOL select)
{
    if (first > last)
        return;
    const int count = GetRecordCount();
    for (int i = std::max(first, 0); i <= last && i < count; ++i) {
        WORD* flags = GetRecordFlags(order, i);
        *flags = select ? WORD(*flags | kSelected) : WORD(*flags & ~kSelected);
    }
    UpdateAllViews(pSender);
    SetModifiedFlag();
}

void CArticleDoc::SelectRange(CView* pSender, int order, int first, int last)
{
    ChangeRange(pSender, order, first, last, TRUE);
}

void CArticleDoc::DeselectRange(CView* pSender, int order, int first, int last)
{
    ChangeRange(pSender, order, first, last, FALSE);
}

// Gives the index of the one selected record, -1 for none and -2 as soon as a second is found.
// OnSearchText relies on the -2.
int CArticleDoc::GetSingleSelection()
{
    int found = -1;
    for (int i = 0; i < GetRecordCount(); ++i) {
        if (!(*GetRecordFlags(0, i) & kSelected))
            continue;
        if (found >= 0)
            return -2;
        found = i;
    }
    return found;
}

void CArticleDoc::DeleteSelectedRecords()
{
    CQuilvexApp* app = App();
    const CString savedStatus = app ? app->GetStatusPaneText() : CString();
    int removed = 0;
    // Runs from the end, because a removal moves the later records down; those still to be visited
    // keep their indices.
    for (int i = GetRecordCount() - 1; i >= 0; --i) {
        if (!(*GetRecordFlags(0, i) & kSelected))
            continue;
        RemoveRecord(i);
        // Shows the count at every tenth removal only, so that the status line does not slow the
        // loop.
        if (++removed % 10 == 0) {
            CString count;
            count.Format("(%d)...", removed);
            ShowStatus(LoadStringResource(IDS_10082) + count);
        }
        PollTerminalLine();
    }
    // The removed records may still be named in a thread order, so it must be rebuilt before the
    // views redraw.
    BuildThreadOrder();
    ShowStatus(savedStatus);
    UpdateAllViews(nullptr);
    SetModifiedFlag();
    // Comes last, so that the saved index already holds the removals.
    SaveIfImmediate();
}

// ---- Commands ----

void CArticleDoc::OnCompactTextFile()
{
    CompactTextFile(TRUE);
}

void CArticleDoc::OnSelectThread()
{
    SelectThread(m_nViewLevel, m_nCurrentPosition, FALSE);
}

void CArticleDoc::OnUpdateSelectThread(CCmdUI* pCmdUI)
{
    // The position can lie outside the records, after deletions for instance, and the command is
    // disabled then.
    pCmdUI->Enable(HasThreadView() && m_nCurrentPosition >= 0 && m_nCurrentPosition < GetRecordCount());
}

// ---- Defaults of the virtual operations ----

void CArticleDoc::SelectThread(int, int, BOOL) {}
// The array is left as it is, so OnWhosWho hands on an empty one for documents without senders.
BOOL CArticleDoc::GetSelectedSenderIDs(CSortedStringArray*)
{
    return FALSE;
}
void CArticleDoc::ImportCaptureFile() {}
BOOL CArticleDoc::HasThreadView()
{
    return FALSE;
}
BOOL CArticleDoc::IsAreaOpen()
{
    return TRUE;
}
BOOL CArticleDoc::ShowArticle(CView*, int, int, CView*)
{
    return FALSE;
}
WORD CArticleDoc::GetThreadDepth(int, int)
{
    return 0;
}
void CArticleDoc::BuildThreadOrder() {}
BOOL CArticleDoc::FindReplyTarget(int, int, int&)
{
    return FALSE;
}
BOOL CArticleDoc::HasArticleNumbers()
{
    return FALSE;
}
BOOL CArticleDoc::AskArticleNumber(int, int, int&)
{
    return FALSE;
}
// An override returning TRUE makes CompactTextFile write separators around the texts and count
// them in its sizes.
BOOL CArticleDoc::UsesRecordSeparators()
{
    return FALSE;
}
void CArticleDoc::OnBrowserOptionsChanged() {}
void CArticleDoc::OnSenderNamesChanged() {}
WORD CArticleDoc::GetLastArticleNumber()
{
    return 0;
}

// ---- Navigation and marks ----

BOOL CArticleDoc::IsNewRecord(int order, int index)
{
    // A record at the very second of the reset is still new. Undated records are left out, because
    // their time is only the moment at which ApplyAutoDelete met them.
    return !(*GetRecordFlags(order, index) & kUndated) && *GetRecordTime(order, index) >= DoneListTime();
}

BOOL CArticleDoc::FindNext(int order, int& index)
{
    // Starts behind index; with -1 the search begins at the first record. index is left unchanged
    // when nothing is found.
    for (int i = std::max(index + 1, 0); i < GetRecordCount(); ++i) {
        if (IsNewRecord(order, i)) {
            index = i;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CArticleDoc::FindPrevious(int order, int& index)
{
    const int count = GetRecordCount();
    // An index past the end starts the search at the last record, and 0 or less finds nothing.
    for (int i = (index >= count ? count : index) - 1; i >= 0; --i) {
        if (IsNewRecord(order, i)) {
            index = i;
            return TRUE;
        }
    }
    return FALSE;
}

// Describes the marks of the browse mode as a pair: a record belongs when its flags under mask
// equal value. FALSE means that the mode cannot be expressed by flags, or that the area holds no
// found articles.
BOOL CArticleDoc::GetMarkFlags(WORD& mask, WORD& value)
{
    switch (BrowseMode()) {
    case 0:
        mask = value = kUnread;
        return TRUE;
    case 2:
        mask = value = kFound;
        return IsInFoundAreas();
    case 3:
        mask = value = kChecked;
        return TRUE;
    case 4:
        // The reverse of the other modes: wanted are the records without the flag, those that
        // automatic deletion passes over.
        mask = kAutoDelete;
        value = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

void CArticleDoc::ChangeMarks(int action, BOOL allArticles)
{
    struct Rule {
        WORD mask;
        WORD set;
    };
    // The action number is the row: the flags are first cut by mask, then set is added. Action 0
    // clears kUnread and keeps the rest, action 1 keeps everything and adds it. Inserting a row
    // would shift the numbers that the dialog delivers.
    static const Rule rules[] = {
        {WORD(~kUnread), 0},  {0xFFFF, kUnread},       {0xFFFF, kChecked},
        {WORD(~kChecked), 0}, {WORD(~kAutoDelete), 0}, {0xFFFF, kAutoDelete},
    };
    const int count = GetRecordCount();
    if (action >= 0 && action < int(std::size(rules))) {
        const Rule& rule = rules[action];
        BOOL changed = FALSE;
        for (int i = 0; i < count; ++i) {
            WORD* flags = GetRecordFlags(0, i);
            if (!allArticles && !(*flags & kSelected))
                continue;
            *flags = WORD((*flags & rule.mask) | rule.set);
            changed = TRUE;
        }
        // Only a mark that was set enters the area in a list. Clearing marks leaves the lists
        // alone, since other records may still carry the mark.
        if (changed && (rule.set & kUnread))
            AddToUnreadAreas();
        if (changed && (rule.set & kChecked))
            AddToCheckedAreas();
    } else if (action == 6) {
        // One second before the reset, so that the date condition passes them over.
        const std::int64_t limit =
            std::min<std::int64_t>(DoneListTime() - 1, CTime::GetCurrentTime().GetTime());
        for (int i = 0; i < count; ++i) {
            if (!allArticles && !(*GetRecordFlags(0, i) & kSelected))
                continue;
            LONG* time = GetRecordTime(0, i);
            // Times are only moved back. With the reset at 1000 the limit is 999: a record of 1500
            // becomes 999 and fails the test of IsNewRecord, and one of 800 stays.
            if (*time > limit)
                *time = LONG(limit);
        }
    }
    UpdateAllViews(nullptr);
    SetModifiedFlag();
}

// Selects the records with the mark given by kind, or those without it when unmarked is set. The
// result counts all records selected afterwards, so with add it includes those selected before.
int CArticleDoc::SelectMarked(int kind, BOOL unmarked, BOOL add)
{
    // Asked once before the loop, because the answer is the same for the whole area.
    const BOOL found = IsInFoundAreas();
    int selected = 0;
    for (int i = 0; i < GetRecordCount(); ++i) {
        WORD* flags = GetRecordFlags(0, i);
        if (!add)
            *flags &= WORD(~kSelected);
        BOOL marked = FALSE;
        switch (kind) {
        case 0:
            marked = (*flags & kUnread) != 0;
            break;
        case 1:
            marked = IsNewRecord(0, i);
            break;
        case 2:
            // A kFound flag counts only while the area is in the found list; flags of an earlier
            // search may linger in the index.
            marked = found && (*flags & kFound);
            break;
        case 3:
            marked = (*flags & kChecked) != 0;
            break;
        case 4:
            // Kind 4 means protected from automatic deletion, hence the negation, as in mode 4 of
            // GetMarkFlags.
            marked = !(*flags & kAutoDelete);
            break;
        default:
            break;
        }
        if (unmarked ? !marked : marked)
            *flags |= kSelected;
        if (*flags & kSelected)
            ++selected;
    }
    UpdateAllViews(nullptr);
    SetModifiedFlag();
    return selected;
}

// ---- The application's area lists ----

BOOL CArticleDoc::IsInFoundAreas()
{
    const CFoundList* list = StoreList(&IStoreLists::GetFoundList);
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    return list && list->Contains(area, base);
}

void CArticleDoc::AddToUnreadAreas()
{
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    if (CUnReadList* list = StoreList(&IStoreLists::GetUnReadList))
        list->AddUnique(area, base);
}

void CArticleDoc::AddToCheckedAreas()
{
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    if (CCheckedList* list = StoreList(&IStoreLists::GetCheckedList))
        list->AddUnique(area, base);
}

void CArticleDoc::RemoveFromAreaLists()
{
    // The names of both lists may go only when no record carries the mark any more, so the loop
    // runs until both marks were met or the records end.
    BOOL unread = FALSE, checked = FALSE;
    for (int i = 0; i < GetRecordCount() && !(unread && checked); ++i) {
        const WORD flags = *GetRecordFlags(0, i);
        unread = unread || (flags & kUnread);
        checked = checked || (flags & kChecked);
    }
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    CUnReadList* unreadList = StoreList(&IStoreLists::GetUnReadList);
    CCheckedList* checkedList = StoreList(&IStoreLists::GetCheckedList);
    if (!unread && unreadList)
        unreadList->Remove(area, base);
    if (!checked && checkedList)
        checkedList->Remove(area, base);
}

void CArticleDoc::RegisterMarkedArea()
{
    const CUnReadList* unreadList = StoreList(&IStoreLists::GetUnReadList);
    const CCheckedList* checkedList = StoreList(&IStoreLists::GetCheckedList);
    // An area is entered only while the list's m_nBuilt is 0; at any other value the list is left
    // as it is.
    const BOOL wantUnread = unreadList && unreadList->m_nBuilt == 0;
    const BOOL wantChecked = checkedList && checkedList->m_nBuilt == 0;
    BOOL unread = FALSE, checked = FALSE;
    for (int i = 0; i < GetRecordCount() && !(unread && checked); ++i) {
        const WORD flags = *GetRecordFlags(0, i);
        unread = unread || (flags & kUnread);
        checked = checked || (flags & kChecked);
    }
    if (wantUnread && unread)
        AddToUnreadAreas();
    if (wantChecked && checked)
        AddToCheckedAreas();
}

// ---- Search and export ----

void CArticleDoc::SearchText(CSearchPattern* pattern, int mode, ISearchProgress* pProgress, BOOL selectedOnly)
{
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    CFoundList* foundList = StoreList(&IStoreLists::GetFoundList);
    BOOL clear = FALSE;
    // Mode 0 starts a new search, 1 adds to the earlier finds, 2 keeps those that match again and
    // 3 keeps those that do not match.
    if (mode == 0) {
        if (foundList)
            foundList->Remove(area, base);
        clear = TRUE;
    } else if (mode == 1) {
        // Flags left in an area that is not listed belong to an older search and must not mix with
        // the new finds.
        clear = !IsInFoundAreas();
    } else if (!IsInFoundAreas()) {
        // Narrowing needs earlier finds; an area without them has nothing to narrow.
        return;
    }

    CString textPath;
    GetTextFilePath(textPath);
    CShareFile file;
    if (!file.Open(textPath, CFile::modeRead | CFile::typeBinary))
        return;
    // Cleared only after the text file could be opened, so the flags are not lost to a search that
    // cannot run.
    if (clear) {
        for (int i = 0; i < GetRecordCount(); ++i)
            *GetRecordFlags(0, i) &= WORD(~kFound);
        SetModifiedFlag();
    }

    int found = 0, removed = 0;
    CSearchFileWindow window(&file);
    for (int i = 0; i < GetRecordCount(); ++i) {
        // One pending message a record keeps the progress box's Cancel button alive.
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (pProgress && pProgress->IsCancelled())
            break;
        WORD* flags = GetRecordFlags(0, i);
        // Modes 2 and 3 look only at records already found. Skipped records do not count as
        // searched either.
        if ((selectedOnly && !(*flags & kSelected)) || (mode >= 2 && !(*flags & kFound)))
            continue;
        DWORD offset = 0, length = 0;
        GetTextExtent(0, i, offset, length);
        const BOOL match = window.Search(*pattern, offset, length);
        BOOL counted = FALSE;
        if (match && mode != 3) {
            *flags |= kFound;
            // counted covers the records that end up as finds: matches in modes 0 to 2, and in
            // mode 3 those that did not match and keep their flag.
            counted = TRUE;
        } else if ((match && mode == 3) || (!match && mode == 2)) {
            *flags &= WORD(~kFound);
            // A record loses its flag by missing in mode 2 or by matching in mode 3. removed makes
            // sure that the document is marked as changed even when nothing else was found.
            ++removed;
        } else if (!match && mode == 3) {
            counted = TRUE;
        }
        if (counted) {
            ++found;
            if (pProgress)
                pProgress->CountFound();
        }
        if (pProgress)
            pProgress->CountSearched();
    }
    file.Close();

    if (found || removed)
        SetModifiedFlag();
    if (!found && mode >= 2 && foundList)
        foundList->Remove(area, base);
    if (found && foundList)
        foundList->AddUnique(area, base);
    if (pProgress)
        pProgress->UpdateCounts();
}

void CArticleDoc::ExportSelected(int order, BOOL separators)
{
    // 1. The target.
    const CString title = LoadStringResource(IDS_10155);
    // OFN_NOCHANGEDIR keeps the dialog from moving the process's current folder, on which relative
    // paths depend.
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|すべてのﾌｧｲﾙ (*.*)|*.*||");
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    const CString targetPath = dialog.GetPathName();
    CString textPath;
    GetTextFilePath(textPath);
    // 2. Never into the area's own text file.
    if (targetPath.CompareNoCase(textPath) == 0) {
        AfxMessageBox(IDS_10336, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // 3. The texts.
    CShareFile source;
    if (!source.Open(textPath, CFile::modeRead | CFile::typeBinary))
        return;
    // 4, 5. Append to or overwrite what the target holds.
    BOOL endsWithSeparator = HasRecordSeparators(targetPath);
    // The first opening keeps what the target holds, so that the user can still be asked about it.
    // An empty or newly made file is filled without a question.
    CShareFile target;
    if (target.Open(targetPath,
                    CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::typeBinary)) {
        const DWORD length = target.GetLength();
        if (length > 0) {
            if (CWnd* main = AfxGetMainWnd())
                main->UpdateWindow();
            CFileExistsDlg ask;
            const INT_PTR answer = ask.DoModal();
            if (answer == CFileExistsDlg::kAppend) {
                BYTE last = 0;
                target.Seek(LONG(length - 1), CFile::begin);
                // A final end-of-file mark is overwritten by what follows.
                if (target.Read(&last, 1) == 1 && last == 0x1A)
                    target.Seek(LONG(length - 1), CFile::begin);
                else
                    target.SeekToEnd();
            } else if (answer == CFileExistsDlg::kOverwrite) {
                target.SeekToBegin();
                target.SetLength(0);
                // What was read from the old end no longer holds once the content is gone, so the
                // leading separator is due again.
                endsWithSeparator = FALSE;
            } else {
                // Leaving the question without a choice changes nothing in the target.
                source.Close();
                target.Close();
                return;
            }
        }
    } else if (!target.Open(targetPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        source.Close();
        AfxMessageBox(IDS_10123, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // 6-8. The selected texts, each followed by a separator when asked.
    if (separators && !endsWithSeparator)
        target.Write(RecordSeparator, kRecordSeparatorLength);
    CQuilvexApp* app = App();
    const CString savedStatus = app ? app->GetStatusPaneText() : CString();
    ShowStatus(LoadStringResource(IDS_10157));
    CCopyBuffer buffer;
    int copied = 0;
    for (int i = 0; i < GetRecordCount(); ++i) {
        if (!(*GetRecordFlags(order, i) & kSelected))
            continue;
        DWORD offset = 0, length = 0;
        GetTextExtent(order, i, offset, length);
        buffer.Copy(&target, &source, offset, length);
        if (separators)
            target.Write(RecordSeparator, kRecordSeparatorLength);
        // Polled at every tenth text, which keeps the line served without slowing the copying.
        if (++copied % 10 == 0)
            PollTerminalLine();
    }
    // 9.
    ShowStatus(savedStatus);
    target.Close();
    source.Close();
}

void CArticleDoc::GetActiveTitleText(CString& text)
{
    IStoreDialogs* dialogs = GetPlugPoint<IStoreDialogs>();
    // Without registered dialogs the text is empty, and the search dialog is offered no title.
    text = dialogs ? dialogs->GetActiveTitleText(this) : CString();
}

const CAutoDeleteData* CArticleDoc::AutoDeleteSetting(const CString& area, const CString& item)
{
    const CAutoDeleteList* rules = StoreList(&IStoreLists::GetAutoDeleteList);
    // Null when no list is registered; callers must expect that.
    return rules ? rules->Find(area, item, TRUE) : nullptr;
}

const CAutoDeleteData* CArticleDoc::OwnAutoDeleteSetting()
{
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    return AutoDeleteSetting(area, base);
}

void CArticleDoc::PollTerminalLine()
{
    // Does nothing without an application or an open terminal view, so long loops can call it
    // freely.
    if (CQuilvexApp* app = App(); app && app->m_pTerminalView)
        app->m_pTerminalView->PollLine();
}

// ---- Automatic deletion ----

void CArticleDoc::ApplyAutoDelete()
{
    const CAutoDeleteList* list = StoreList(&IStoreLists::GetAutoDeleteList);
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    const CAutoDeleteData* setting = list ? list->Find(area, base, TRUE) : nullptr;
    // A negative number of days switches that limit off. With both off the records are not even
    // visited, and undated ones keep their old time.
    if (!setting || (setting->m_nTextDays < 0 && setting->m_nTitleOnlyDays < 0))
        return;
    // Records of older data without a time carry this one.
    const std::int64_t placeholder = CTime(1980, 1, 1, 0, 0, 0).GetTime();
    const std::int64_t now = CTime::GetCurrentTime().GetTime();
    CQuilvexApp* app = App();
    const CString savedStatus = app ? app->GetStatusPaneText() : CString();
    ShowStatus(GetAreaDisplayName(area, base, 0) + " " + LoadStringResource(IDS_10156));
    int visited = 0;
    // Backwards, so that a removal does not shift the records still to be visited.
    for (int i = GetRecordCount() - 1; i >= 0; --i) {
        LONG* time = GetRecordTime(0, i);
        WORD* flags = GetRecordFlags(0, i);
        if (*time == placeholder) {
            *time = LONG(now);
            *flags |= kUndated;
        }
        // An unread article stays, however old.
        if ((*flags & kAutoDelete) && !(*flags & kUnread)) {
            // Records with their text and records with a title only have separate limits.
            const short days = (*flags & kTextPresent) ? setting->m_nTextDays : setting->m_nTitleOnlyDays;
            // Computed in 64 bits: 32767 days are 2831068800 seconds, more than a LONG holds. With
            // 30 days, a record goes once it is more than 2592000 seconds old; at exactly that age
            // it stays.
            if (days >= 0 && std::int64_t(*time) + std::int64_t(days) * 86400 < now)
                RemoveRecord(i);
        }
        if (++visited % 1000 == 0)
            PollTerminalLine();
    }
    // Removals leave a thread order outdated, so it is rebuilt before the views draw from it.
    BuildThreadOrder();
    ShowStatus(savedStatus);
    UpdateAllViews(nullptr);
    SetModifiedFlag();
}

// ---- Commands of the marks ----

void CArticleDoc::OnChangeMarks()
{
    int action = 0;
    BOOL all = FALSE;
    IStoreDialogs* dialogs = GetPlugPoint<IStoreDialogs>();
    // The dialog fills in action and all; nothing is changed when it is cancelled or not
    // registered.
    if (dialogs && dialogs->ChangeMarks(this, action, all))
        ChangeMarks(action, all);
}

void CArticleDoc::OnSelectMarked()
{
    int kind = 0;
    BOOL unmarked = FALSE, add = FALSE;
    IStoreDialogs* dialogs = GetPlugPoint<IStoreDialogs>();
    if (!dialogs || !dialogs->SelectMarked(this, kind, unmarked, add))
        return;
    // The count shown to the user is that of all selected records, including those kept by add.
    const int count = SelectMarked(kind, unmarked, add);
    CString text;
    text.Format("%ld ", LONG(count));
    AfxMessageBox(text + LoadStringResource(IDS_10158), MB_OK, IDS_10158);
}

void CArticleDoc::OnSearchText()
{
    CString text;
    GetActiveTitleText(text);
    // A title may carry its line end, which would spoil the proposed search text.
    text.Remove('\r');
    text.Remove('\n');
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    // The last argument tells the dialog that several records are selected, so a search limited to
    // them makes sense.
    if (IStoreDialogs* dialogs = GetPlugPoint<IStoreDialogs>())
        dialogs->SearchString(this, area, base, text, GetSingleSelection() == -2);
}

void CArticleDoc::OnWhosWho()
{
    CSortedStringArray ids;
    // The array lives until the dialog returns and stays empty when the document knows no senders.
    GetSelectedSenderIDs(&ids);
    if (IStoreDialogs* dialogs = GetPlugPoint<IStoreDialogs>())
        dialogs->WhosWho(&ids);
}

void CArticleDoc::OnAutoDeleteSettings()
{
    IStoreLists* lists = GetPlugPoint<IStoreLists>();
    CAutoDeleteList* autoDelete = lists ? lists->GetAutoDeleteList() : nullptr;
    // Both dialogs edit the application's list directly, so without one there is nothing to show.
    if (!autoDelete)
        return;
    CString area, base;
    GetAreaFolder(area);
    GetBaseName(base);
    CAutoDeleteDlg dialog(autoDelete);
    dialog.Init(area, base);
    // The list of all settings follows only when the first dialog was left with OK and asked for
    // it; by then the area's own setting has been dealt with.
    if (dialog.DoModal() != IDOK || !dialog.m_bShowList)
        return;
    CAutoDeleteListDlg all(autoDelete);
    all.m_bShowHomeParty = lists->HasHomePartyFolder();
    all.DoModal();
}
