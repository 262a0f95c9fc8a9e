#include "store/ArticleDoc.h"

#include "app/AreaCodes.h"
#include "app/BigDWordArray.h"
#include "app/CopyBuffer.h"
#include "app/PathUtils.h"
#include "app/QuilvexApp.h"
#include "app/ShareFile.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include <algorithm>
#include <cstring>
#include <vector>

const char CArticleDoc::HeaderLineText[] =
    "★注意★このファイルの内容は変更しないでください。Quilvexの動作を阻害します。\n";

namespace {

CQuilvexApp* App()
{
    return AfxGetApp() ? GetQuilvexApp() : nullptr;
}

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

} // namespace

BEGIN_MESSAGE_MAP(CArticleDoc, CDocument)
    ON_COMMAND(kCmdCompactTextFile, OnCompactTextFile)
    ON_COMMAND(kCmdSelectThread, OnSelectThread)
    ON_UPDATE_COMMAND_UI(kCmdSelectThread, OnUpdateSelectThread)
END_MESSAGE_MAP()

// ---- The class library's document operations ----

BOOL CArticleDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_bNewDocument = 1;
    m_nCurrentPosition = 0;
    m_nViewLevel = HasThreadView();
    return TRUE;
}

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
        if (CFile::GetStatus(textPath, status) && status.m_size > 0) {
            CString question = GetAreaDisplayName(AreaFolderOf(lpszPathName), BaseNameOf(lpszPathName), 0);
            question += "\r\n\r\n";
            question += LoadStringResource(IDS_10339);
            if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDS_10339) != IDYES)
                return FALSE;
        }
        result = OnNewDocument();
        SetPathName(lpszPathName, FALSE);
    }
    ApplyAutoDelete();
    return result;
}

BOOL CArticleDoc::SaveModified()
{
    CQuilvexApp* app = App();
    if (app && app->AutoFree && !app->m_bWindowsEnding &&
        ULONGLONG(app->AutoFreeThreshold) * 1024 < GetReclaimableSize())
        CompactTextFile(FALSE);
    CString path;
    GetDocumentPath(path);
    if (!path.IsEmpty())
        OnSaveDocument(path);
    return TRUE;
}

void CArticleDoc::SerializeIndex(CArchive& ar, CObject& table)
{
    if (ar.IsStoring()) {
        ar << WORD(1) << LONG(m_nCurrentPosition) << WORD(m_nViewLevel);
    } else {
        WORD version = 0, viewLevel = 0;
        LONG position = 0;
        ar >> version >> position >> viewLevel;
        m_nCurrentPosition = position;
        m_nViewLevel = 0;
    }
    table.Serialize(ar);
}

// ---- Files ----

CString CArticleDoc::AreaFolderOf(const CString& path)
{
    int last, previous;
    FindLastSeparators(path, last, previous);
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
    const CString side = GetIndexSidePath();
    if (!FileExists(side))
        return;
    CString path;
    GetDocumentPath(path);
    if (FileExists(GetCompactionPath()))
        DeleteFile(side); // the old text file is still in place, and so is its index
    else
        MoveFileEx(side, path, MOVEFILE_REPLACE_EXISTING);
}

// ---- The header line ----

void CArticleDoc::WriteHeaderLine()
{
    if (!SettingOn(&CQuilvexApp::AddTextFileWarning, TRUE))
        return;
    CString path;
    GetTextFilePath(path);
    CShareStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::typeText))
        return;
    if (file.GetLength() == 0)
        file.WriteString(HeaderLineText);
    file.Close();
}

void CArticleDoc::SkipHeaderLine(CFile* file)
{
    const DWORD start = file->GetPosition();
    CString expected = HeaderLineText;
    CString line;
    if (auto* stream = dynamic_cast<CStdioFile*>(file)) {
        // Text mode gives the line with "\n", binary mode with CR LF.
        std::vector<char> buffer(kMaxLineLength + 1);
        if (stream->ReadString(buffer.data(), UINT(buffer.size())))
            line = buffer.data();
        if (line.GetLength() > 1 && line[line.GetLength() - 2] == '\r')
            expected.Replace("\n", "\r\n");
    } else {
        expected.Replace("\n", "\r\n");
        char* bytes = line.GetBuffer(expected.GetLength());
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
    if (length >= DWORD(kRecordSeparatorLength)) {
        file.Seek(LONG(length - kRecordSeparatorLength), CFile::begin);
        result = file.Read(tail, kRecordSeparatorLength) == UINT(kRecordSeparatorLength) &&
                 std::memcmp(tail, RecordSeparator, kRecordSeparatorLength) == 0;
    }
    file.Close();
    return result;
}

// ---- Texts ----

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
    const DWORD size = file.GetLength();
    // An extent from a damaged index may point past the end: nothing of it is read.
    if (offset <= size && length <= size - offset) {
        file.Seek(LONG(offset), CFile::begin);
        char* buffer = text.GetBuffer(int(length));
        const UINT got = file.Read(buffer, length);
        text.ReleaseBuffer(int(got));
    }
    file.Close();
    return text;
}

// ---- Import ----

void CArticleDoc::ImportNeCapture(const std::function<BOOL(const CString&)>& readCapture)
{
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
    return MoveFileEx(compacted, textFile, MOVEFILE_REPLACE_EXISTING);
}

void CArticleDoc::CompactTextFile(BOOL bAsk)
{
    CQuilvexApp* app = App();
    const CString savedStatus = app ? app->GetStatusPaneText() : CString();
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

    CBigDWordArray offsets, lengths;
    const int n = GetTextExtents(&offsets, &lengths);
    if (n < 0)
        return;
    // Sums in 64 bits: the lengths come from the index, which may be damaged.
    const DWORD sep = UsesRecordSeparators() ? kRecordSeparatorLength : 0;
    ULONGLONG total = sep;
    for (int i = 0; i < n; ++i)
        total += ULONGLONG(lengths.ElementAt(i)) + sep;

    const BOOL warning = SettingOn(&CQuilvexApp::AddTextFileWarning, TRUE);
    const ULONGLONG header = std::strlen(HeaderLineText) + 1;
    const ULONGLONG limit = total + (HasHeaderLine() ? header : 0);
    const ULONGLONG need = total + (warning ? header : 0);

    CString textPath;
    GetTextFilePath(textPath);
    CFileStatus status;
    if (!CFile::GetStatus(textPath, status))
        return;
    if (ULONGLONG(status.m_size) <= limit) {
        if (!bAsk || AfxMessageBox(IDS_10162, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return;
    }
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
            offsets.ElementAt(i) = target.GetPosition();
            // A text that the file does not hold in full (a damaged index) stops the compaction
            // rather than shifting every later text.
            if (buffer.Copy(&target, &source, offset, length) != length)
                complete = FALSE;
            if (sep)
                target.Write(RecordSeparator, kRecordSeparatorLength);
            done += length;
            if (total != 0) {
                const int percent = int(((done * 10) / total) * 10);
                if (percent != shown) {
                    shown = percent;
                    CString text;
                    text.Format("(%d%%)", percent);
                    ShowStatus(prefix + text);
                }
            }
        }
        target.Close();
    } catch (CException&) {
        complete = FALSE;
        target.Abort();
    }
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
    CBigDWordArray oldOffsets;
    GetTextExtents(&oldOffsets, &lengths);
    SetTextOffsets(&offsets);
    if (!CDocument::OnSaveDocument(sidePath)) {
        SetTextOffsets(&oldOffsets);
        DeleteFile(tempPath);
        return;
    }
    if (!ReplaceTextFile(tempPath, textPath)) {
        // Both stay: the old text file with its index, and the compacted copy.
        DeleteFile(sidePath);
        SetTextOffsets(&oldOffsets);
        CString message = prefix + "\r\n\r\n" + LoadStringResource(IDS_10018) + "\r\n" + textPath;
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, IDS_10018);
        return;
    }
    // Should the side index not move, the index is written in place; until that succeeds the side
    // index stays, and opening puts it in place.
    if (!MoveFileEx(sidePath, path, MOVEFILE_REPLACE_EXISTING) && OnSaveDocument(path))
        DeleteFile(sidePath);
    SetModifiedFlag(FALSE);
}

// ---- Selection ----

void CArticleDoc::ClearSelection(CView* pSender)
{
    for (int i = 0; i < GetRecordCount(); ++i)
        *GetRecordFlags(0, i) &= WORD(~kSelected);
    UpdateAllViews(pSender);
    SetModifiedFlag();
}

WORD CArticleDoc::IsSelected(int order, int index)
{
    if (index < 0 || index >= GetRecordCount())
        return 0;
    return WORD(*GetRecordFlags(order, index) & kSelected);
}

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
    for (int i = GetRecordCount() - 1; i >= 0; --i) {
        if (!(*GetRecordFlags(0, i) & kSelected))
            continue;
        RemoveRecord(i);
        if (++removed % 10 == 0) {
            CString count;
            count.Format("(%d)...", removed);
            ShowStatus(LoadStringResource(IDS_10082) + count);
        }
    }
    BuildThreadOrder();
    ShowStatus(savedStatus);
    UpdateAllViews(nullptr);
    SetModifiedFlag();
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
    pCmdUI->Enable(HasThreadView() && m_nCurrentPosition >= 0 && m_nCurrentPosition < GetRecordCount());
}

// ---- Defaults of the virtual operations ----

void CArticleDoc::SelectThread(int, int, BOOL) {}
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
BOOL CArticleDoc::UsesRecordSeparators()
{
    return FALSE;
}
void CArticleDoc::OnBrowserOptionsChanged() {}
void CArticleDoc::ApplyAutoDelete() {}
void CArticleDoc::OnSenderNamesChanged() {}
WORD CArticleDoc::GetLastArticleNumber()
{
    return 0;
}
