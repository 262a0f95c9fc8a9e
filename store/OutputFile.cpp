#include "store/OutputFile.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "platform/base/CTime.h"
#include "platform/base/Exceptions.h"
#include "store/AreaFolder.h"
#include <cstring>

namespace {

constexpr char kJournalName[] = "WHATSNEW.OUT";
constexpr char kRecordMark = 0x05;

bool StartsWith(const char* bytes, UINT length, const char* prefix)
{
    const UINT n = UINT(std::strlen(prefix));
    return length >= n && std::memcmp(bytes, prefix, n) == 0;
}

// The bytes could still grow into the marker or the escape: "/" and "/)".
bool CouldStartMarker(const char* bytes, UINT length)
{
    return length < UINT(kCaptureMarkerLength) && std::memcmp(bytes, kCaptureMarker, length) == 0;
}

void CloseAfterFailure(CTextFile& file)
{
    try {
        file.Close();
    } catch (CException&) {
    }
}

} // namespace

COutputFile::~COutputFile()
{
    // A destructor cannot report a failed last write; Close has already left both files closed.
    try {
        Close();
    } catch (CException&) {
    }
}

namespace {
bool EndsAtLineStart(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return true;
    const DWORD length = DWORD(file.GetLength());
    char last = '\n';
    if (length > 0) {
        file.Seek(LONG(length - 1), CFile::begin);
        file.Read(&last, 1);
    }
    file.Close();
    return last == '\n';
}
} // namespace

BOOL COutputFile::Open(LPCTSTR name, BOOL bAppend)
{
    Close();
    if (!IsDataFolderRelativeName(name))
        return FALSE;
    CQuilvexApp* app = GetQuilvexApp();
    const CString path = MakePath(app->m_strDataFolder, name);
    if (bAppend) {
        // Opened first, so that a capture that a document is reading right now is left alone.
        if (!m_DataFile.Open(path, CFile::modeWrite))
            return FALSE;
        StripTrailingEof(path);
        m_DataFile.SeekToEnd();
    } else if (!m_DataFile.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        return FALSE;
    }
    m_bOpen = TRUE;
    // A capture cut off mid-line (a dropped session) does not end at a line start: the next marker
    // must not be glued to its last line.
    m_bAtLineStart = !bAppend || EndsAtLineStart(path);
    m_strPending.Empty();
    if (!app->WhatsNew)
        return TRUE;
    if (!m_JournalFile.Open(MakePath(app->m_strDataFolder, kJournalName), CFile::modeWrite)) {
        // No file is written that the journal does not hold.
        m_DataFile.Close();
        m_bOpen = FALSE;
        return FALSE;
    }
    m_JournalFile.SeekToEnd();
    m_bJournalOpen = TRUE;
    CString header;
    header += kRecordMark;
    header += 'F';
    header += bAppend ? 'A' : 'C';
    header += name;
    header += kRecordMark;
    m_JournalFile.WriteString(header);
    return TRUE;
}

void COutputFile::WriteString(LPCTSTR text)
{
    if (text)
        Write(text, UINT(std::strlen(text)));
}

void COutputFile::Write(const void* buffer, UINT length)
{
    if (!m_bOpen || length == 0)
        return;
    if (m_bPlainText) {
        WriteBoth(buffer, length);
        return;
    }
    if (m_strPending.IsEmpty()) {
        WriteEscaped(static_cast<const char*>(buffer), length);
        return;
    }
    CString joined = m_strPending;
    joined.Append(static_cast<const char*>(buffer), int(length));
    m_strPending.Empty();
    WriteEscaped(joined.GetString(), UINT(joined.GetLength()));
}

void COutputFile::WriteEscaped(const char* bytes, UINT length)
{
    UINT position = 0;
    while (position < length) {
        const char* rest = bytes + position;
        const UINT restLength = length - position;
        if (m_bAtLineStart) {
            if (CouldStartMarker(rest, restLength)) {
                m_strPending = CString(rest, int(restLength));
                return;
            }
            if (StartsWith(rest, restLength, kCaptureMarker) || StartsWith(rest, restLength, kCaptureEscape))
                WriteBoth(kCaptureEscape, kCaptureMarkerLength);
            m_bAtLineStart = FALSE;
        }
        // "\n" is never the second byte of a double-byte character.
        const void* end = std::memchr(rest, '\n', restLength);
        const UINT count = end ? UINT(static_cast<const char*>(end) - rest) + 1 : restLength;
        WriteBoth(rest, count);
        position += count;
        m_bAtLineStart = end != nullptr;
    }
}

void COutputFile::FlushPending()
{
    if (m_strPending.IsEmpty())
        return;
    // Too short to be a marker: the bytes go out as they are, still at the start of their line.
    WriteBoth(m_strPending.GetString(), UINT(m_strPending.GetLength()));
    m_strPending.Empty();
    m_bAtLineStart = FALSE;
}

void COutputFile::WriteMarkerLine(LPCTSTR line)
{
    if (!m_bOpen || !line)
        return;
    FlushPending();
    // A marker that does not begin its own line is not seen by the reader.
    if (!m_bAtLineStart)
        WriteBoth("\n", 1);
    const UINT length = UINT(std::strlen(line));
    WriteBoth(line, length);
    if (length == 0 || line[length - 1] != '\n')
        WriteBoth("\n", 1);
    m_bAtLineStart = TRUE;
}

void COutputFile::WriteBoth(const void* buffer, UINT length)
{
    m_DataFile.Write(buffer, length);
    if (m_bJournalOpen)
        m_JournalFile.Write(buffer, length);
}

BOOL COutputFile::Flush()
{
    if (!m_bOpen)
        return TRUE;
    try {
        m_DataFile.Flush();
        if (m_bJournalOpen)
            m_JournalFile.Flush();
    } catch (CException&) {
        return FALSE;
    }
    return TRUE;
}

void COutputFile::Close()
{
    if (!m_bOpen)
        return;
    // Whatever happens below, the object is closed afterwards.
    m_bOpen = FALSE;
    m_bPlainText = FALSE;
    const BOOL journal = m_bJournalOpen;
    m_bJournalOpen = FALSE;
    const CString pending = m_strPending;
    m_strPending.Empty();
    try {
        if (!pending.IsEmpty()) {
            m_DataFile.Write(pending.GetString(), UINT(pending.GetLength()));
            if (journal)
                m_JournalFile.Write(pending.GetString(), UINT(pending.GetLength()));
        }
        m_DataFile.Close();
        if (journal) {
            CString end;
            end += kRecordMark;
            end += 'C';
            end += FormatTimeStamp14(CTime::GetCurrentTime());
            end += '\\';
            m_JournalFile.WriteString(end);
            m_JournalFile.Close();
        }
    } catch (CException&) {
        // A failed write has dropped its bytes, so closing again releases the paths; the first
        // failure is the one reported.
        CloseAfterFailure(m_DataFile);
        CloseAfterFailure(m_JournalFile);
        throw;
    }
}
