#include "core/ShareFile.h"

#include "core/TextUtils.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr UINT kShareBits = 0x70;
constexpr BYTE kEofMark = 0x1A;

bool Exists(const char* path)
{
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// Opening for writing without modeCreate still creates a missing file.
bool MustCreateFirst(const char* path, UINT mode)
{
    const UINT access = mode & 0x3;
    return (access == CFile::modeWrite || access == CFile::modeReadWrite) &&
           (mode & CFile::modeCreate) == 0 && !Exists(path);
}

// The paths of every CTextFile that is open now. The program builds each data file's path the
// same way, so exact bytes identify the file.
std::set<std::string>& OpenTextPaths()
{
    static std::set<std::string> paths;
    return paths;
}

// Shows the Retry/Cancel question of messageId about path; TRUE for Retry.
BOOL AskRetry(UINT messageId, const char* path)
{
    CString text;
    text.LoadString(messageId);
    text += path;
    return ShowMessageBox(messageId, text, MB_RETRYCANCEL | MB_ICONEXCLAMATION, messageId) == IDRETRY;
}

} // namespace

UINT FixShareMode(UINT mode)
{
    return (mode & ~kShareBits) | CFile::shareDenyNone | CFile::modeNoInherit;
}

BOOL CShareFile::Open(const char* path, UINT mode, CFileException* error)
{
    if (MustCreateFirst(path, mode)) {
        CFile empty;
        if (empty.Open(path, FixShareMode(modeCreate | modeReadWrite)))
            empty.Close();
    }
    return CFile::Open(path, FixShareMode(mode), error);
}

BOOL CShareStdioFile::Open(const char* path, UINT mode, CFileException* error)
{
    if (MustCreateFirst(path, mode)) {
        CStdioFile empty;
        if (empty.Open(path, FixShareMode(modeCreate | modeReadWrite | typeBinary)))
            empty.Close();
    }
    return CStdioFile::Open(path, FixShareMode(mode), error);
}

CTextFile::~CTextFile()
{
    // The base class closes the stream, writing what is still buffered.
    if (!m_strRegisteredPath.IsEmpty())
        OpenTextPaths().erase(m_strRegisteredPath.str());
}

namespace {
// The registry's key of a path: "\" and "/" are one separator on this system (the autopilots name
// captures with "\", the documents build paths with "/"); a trail byte 0x5C stays what it is.
std::string RegistryKey(const char* path)
{
    std::string key = path;
    for (size_t i = 0; i < key.size(); ++i) {
        if (_ismbblead(BYTE(key[i])) && i + 1 < key.size())
            ++i;
        else if (key[i] == '\\')
            key[i] = '/';
    }
    return key;
}
} // namespace

BOOL CTextFile::Open(const char* path, UINT mode, CFileException* error)
{
    path = path ? path : "";
    if (OpenTextPaths().count(RegistryKey(path)) != 0) {
        if (error) {
            error->m_cause = CFileException::sharingViolation;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    // Opening again closes the file this object had open.
    if (!m_strRegisteredPath.IsEmpty()) {
        OpenTextPaths().erase(m_strRegisteredPath.str());
        m_strRegisteredPath.Empty();
    }
    if (!CShareStdioFile::Open(path, mode, error))
        return FALSE;
    m_strRegisteredPath = RegistryKey(path).c_str();
    OpenTextPaths().insert(m_strRegisteredPath.str());
    return TRUE;
}

void CTextFile::Close()
{
    if (!m_strRegisteredPath.IsEmpty()) {
        OpenTextPaths().erase(m_strRegisteredPath.str());
        m_strRegisteredPath.Empty();
    }
    CShareStdioFile::Close();
}

BOOL CTextFile::ReadLine(CString& line, int max)
{
    if (max < 2)
        max = 2; // room for one double-byte character
    const DWORD start = GetPosition();
    // One byte beyond the limit tells a line of exactly max bytes from a longer one.
    const size_t bufferSize = size_t(max) + 2;
    if (m_lineBuffer.size() < bufferSize)
        m_lineBuffer.resize(bufferSize);
    char* buffer = m_lineBuffer.data();
    if (ReadString(buffer, UINT(bufferSize)) == nullptr) {
        line.Empty();
        return FALSE;
    }
    const int n = int(std::strlen(buffer));
    if (n > 0 && buffer[n - 1] == '\n') {
        line = CString(buffer, n);
        return TRUE;
    }
    if (n <= max) {
        // The last line of the file, without a line end.
        line = CString(buffer, n);
        line += "\n";
        return TRUE;
    }
    // A line longer than max: this piece ends at a whole character, the rest is the next line.
    // No byte before the cut was a line end, so the raw offset is the count of bytes kept.
    const int keep = EndsInLeadByte(buffer, max) ? max - 1 : max;
    Seek(LONG(start + DWORD(keep)), begin);
    line = CString(buffer, keep);
    line += "↓\n";
    return TRUE;
}

BOOL DeleteFileWithRetry(const char* path)
{
    for (;;) {
        if (DeleteFile(path) || !Exists(path))
            return TRUE;
        if (!AskRetry(IDS_10385, path))
            return FALSE;
    }
}

BOOL RenameFileWithRetry(const char* oldPath, const char* newPath)
{
    for (;;) {
        if (MoveFile(oldPath, newPath) || !Exists(oldPath))
            return TRUE;
        if (!AskRetry(IDS_10386, oldPath))
            return FALSE;
    }
}

void DeleteOrTruncateFile(const char* path)
{
    if (DeleteFile(path) || !Exists(path))
        return;
    CShareFile file;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite))
        file.Close();
}

void StripTrailingEof(const char* path)
{
    CFileStatus status;
    // Checked first: opening a missing file read-write would create it.
    if (!CFile::GetStatus(path, status) || status.m_size <= 0)
        return;
    CShareFile file;
    if (!file.Open(path, CFile::modeReadWrite))
        return;
    const DWORD length = file.GetLength();
    if (length > 0) {
        file.Seek(-1, CFile::end);
        BYTE last = 0;
        if (file.Read(&last, 1) == 1 && last == kEofMark)
            file.SetLength(length - 1);
    }
    file.Close();
}

BOOL AppendLogLine(const char* path, const char* header, const char* line)
{
    StripTrailingEof(path);
    CShareStdioFile log;
    if (!log.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText))
        return FALSE;
    try {
        if (log.SeekToEnd() == 0)
            log.WriteString(header);
        log.WriteString(line);
        log.Close();
    } catch (CFileException&) {
        log.Abort();
        return FALSE;
    }
    return TRUE;
}
