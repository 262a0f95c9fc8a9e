/*
 * Hands a message file to an editor program through the helper and later notices, from the file's
 * modification time, that it was saved. OpenExternal makes sure the item has a file, notes its
 * time, starts the editor and may add an entry that owns the item. Poll and TakeBackAtExit run the
 * same sweep, TakeBackSaved, and differ in what they do with each item that comes back.
 */
#include "editor/ExternalEditFileList.h"

#include "app/HelperLink.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/TextUtils.h"
#include "editor/MesEditDoc.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "res/resource.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kPollGateMs = 1000;
constexpr int kMessageFileParam = 4; // parameter 5: the message file

BOOL IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// The tokens of a line as the helper splits it before starting the program.
std::vector<CString> SplitAsHelper(const char* line)
{
    std::vector<CString> tokens;
    for (int position = 0;;) {
        while (IsBlankOrTab(line[position]))
            ++position;
        if (!line[position])
            break;
        // GetNextToken must advance position past the token, or the loop would not end. Blanks are
        // skipped first, so trailing ones yield no empty token.
        tokens.push_back(GetNextToken(line, position));
    }
    return tokens;
}

void ShowEditorStartFailure(LRESULT result)
{
    CString text;
    text.LoadString(IDS_10108);
    CString code;
    code.Format("(%ld)", long(result));
    text += code;
    AfxMessageBox(text, MB_OK, IDS_10108);
}

void ShowCannotWrite(const CString& path)
{
    CString text;
    text.LoadString(IDS_10123);
    text += "\r\n";
    text += path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, IDS_10123);
}

// The text into a new file, checked to its close; a partial file does not stay behind.
BOOL WriteMessageFile(const CString& path, const char* text)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return FALSE;
    try {
        file.Write(text, UINT(std::strlen(text)));
        // Closing is inside the try because a write error may surface only here.
        file.Close();
    } catch (CFileException&) {
        // Abort closes the handle without throwing, so that the file can be removed.
        file.Abort();
        try {
            CFile::Remove(path);
        } catch (CFileException&) {
            // Nothing was started on it; the orphan clean-up at exit deletes it.
        }
        ShowCannotWrite(path);
        return FALSE;
    }
    return TRUE;
}

// The modification time of the item's message file; FALSE when it cannot be read.
BOOL GetMessageFileTime(const CToDoItem& item, CTime& time)
{
    CString path;
    CFileStatus status;
    if (!CMesEditDoc::ResolveMessagePath(item.m_strParam[kMessageFileParam], path) ||
        !CFile::GetStatus(path, status))
        return FALSE;
    time = status.m_mtime;
    return TRUE;
}

} // namespace

CExternalEditFile::CExternalEditFile(CToDoItem* item, const CTime& handOverTime)
    : m_handOverTime(handOverTime), m_pItem(item)
{
}

CExternalEditFile::~CExternalEditFile() = default;

BOOL BuildExternalEditorCommandLine(const char* editorCommandLine, const char* path, CString& line)
{
    const std::vector<CString> editorTokens = SplitAsHelper(editorCommandLine);
    // A blank editor would leave the message file itself to be run.
    if (editorTokens.empty() || !*path)
        return FALSE;
    CString argument = path;
    for (const char* p = path; *p; ++p) {
        if (IsBlankOrTab(*p)) {
            argument = CString("\"") + path + "\"";
            break;
        }
    }
    const CString built = CString(editorCommandLine) + " " + argument;
    if (built.GetLength() > int(kParamBlockTextMax))
        return FALSE;
    // Whatever bytes the path holds, the helper must see the editor's own arguments and then the
    // path whole; a path the splitter cannot carry is refused rather than bent.
    const std::vector<CString> tokens = SplitAsHelper(built);
    // With the editor line edit.exe /r and the path C:\My Docs\a.txt, two tokens must become three
    // and the last must equal the path without its quotes.
    if (tokens.size() != editorTokens.size() + 1 || tokens.back() != CString(path))
        return FALSE;
    line = built;
    return TRUE;
}

// The block size is ignored. Starting the clock here keeps the first polled sweep at least a
// second away.
CExternalEditFileList::CExternalEditFileList(INT_PTR) : m_lastPoll(GetTickCount()) {}

CExternalEditFileList::~CExternalEditFileList()
{
    RemoveAll();
}

BOOL CExternalEditFileList::OpenExternal(CHelperLink* helper, const char* editorCommandLine, const char* text,
                                         CToDoItem* item, BOOL takeBack)
{
    CString& messageFile = item->m_strParam[kMessageFileParam];
    // The text is written only for an item without a file. The name stays on the item even if the
    // start fails, so a retry reuses that file.
    if (messageFile.IsEmpty()) {
        const CString path = CMesEditDoc::MakeUploadFileName();
        if (path.IsEmpty() || !WriteMessageFile(path, text ? text : ""))
            return FALSE;
        messageFile = path;
    }
    CString path;
    CFileStatus status;
    // The time is read before the editor starts, so its saves are measured against the file as
    // handed over.
    if (!CMesEditDoc::ResolveMessagePath(messageFile, path) || !CFile::GetStatus(path, status))
        return FALSE;

    CString line;
    LRESULT result = 0;
    if (!helper) {
        AfxMessageBox(IDS_10341);
    } else if (BuildExternalEditorCommandLine(editorCommandLine, path, line)) {
        result = helper->RequestProgramStart(line, SW_SHOW);
    }
    // A missing helper or a refused command line leaves result at 0 and is reported here too. From
    // 32 upwards a start counts as successful, as with WinExec.
    if (result < 32) {
        ShowEditorStartFailure(result);
        return FALSE;
    }
    // Without takeBack, as after a failure, the item stays with the caller.
    if (takeBack)
        AddTail(new CExternalEditFile(item, status.m_mtime));
    return TRUE;
}

template <class TakeBack> void CExternalEditFileList::TakeBackSaved(TakeBack takeBack)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION current = pos;
        CExternalEditFile* entry = static_cast<CExternalEditFile*>(GetNext(pos));
        CTime saved;
        // An unreadable time, or one not later than the hand-over, leaves the entry watched.
        if (!GetMessageFileTime(*entry->GetItem(), saved) || saved <= entry->m_handOverTime)
            continue;
        // The entry leaves the list before its item is released, so no sweep can reach an entry
        // whose item pointer is null.
        RemoveAt(current);
        takeBack(entry->ReleaseItem());
        delete entry;
    }
}

void CExternalEditFileList::Poll()
{
    const DWORD now = GetTickCount();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000300 is
    // 0x400, or 1024 ms.
    if (now - m_lastPoll < kPollGateMs)
        return;
    m_lastPoll = now;
    TakeBackSaved([](CToDoItem* item) { AddReservation(item); });
}

void CExternalEditFileList::TakeBackAtExit()
{
    m_lastPoll = GetTickCount();
    TakeBackSaved([](CToDoItem* item) { GetReservationList()->AddSorted(item); });
}

void CExternalEditFileList::RemoveAll()
{
    while (!IsEmpty())
        delete static_cast<CExternalEditFile*>(RemoveHead());
}
