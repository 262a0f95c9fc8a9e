/*
 * Names, writes and reads the texts that reservations post, each with a companion file of line
 * flags. MakeUploadTextPath only reserves a name by recording it in LastStxName; the file appears
 * when SaveUploadText writes it. Saving writes the text before the flags, and loading trusts the
 * flags only if they are not older than the text, so that order has to stay. A text changed
 * elsewhere afterwards then loads with flags of 0.
 */
#include "autopilot/UploadText.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "platform/base/CFile.h"
#include "platform/base/CTime.h"
#include "platform/base/FormatArgs.h"
#include "platform/base/Mbcs.h"
#include <string>

namespace {

// "<date><code>.STX": the part of LastStxName that tells where today's names stand.
constexpr int kNameLength = 12;

bool Exists(const CString& path)
{
    // 0xFFFFFFFF is the call's failure value, so a path that cannot be queried counts as absent. A
    // folder counts as existing.
    return GetFileAttributes(path) != 0xFFFFFFFF;
}

CString UploadFolder()
{
    return MakePath(GetQuilvexApp()->m_strDataFolder, "UPLOAD");
}

bool HasStxExtension(const CString& path)
{
    const int length = path.GetLength();
    return length >= 4 && path.Mid(length - 4).CompareNoCase(".STX") == 0;
}

bool ReadWholeFile(const char* path, std::string& bytes)
{
    CFile file;
    // Sharing is not denied, so a file that another program has open can still be read.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    bytes.resize(file.GetLength());
    const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), UINT(bytes.size()));
    // Cuts the buffer to what was really read, should that be less than the reported length.
    bytes.resize(read);
    file.Close();
    return true;
}

bool WriteWholeFile(const char* path, const std::string& bytes)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return false;
        if (!bytes.empty())
            file.Write(bytes.data(), UINT(bytes.size()));
        file.Close();
        return true;
    } catch (CFileException&) {
        return false;
    }
}

} // namespace

CString MakeUploadTextPath()
{
    CQuilvexApp* app = GetQuilvexApp();
    const CTime now = CTime::GetCurrentTime();
    char date[16];
    wsprintf(date, "%02d%02d%02d", now.GetYear() % 100, now.GetMonth(), now.GetDay());
    const int count = GetTwoCharCodeCount();
    int start = 0;
    const CString& last = app->LastStxName;
    if (last.GetLength() >= kNameLength) {
        // The last 12 characters are six of date, two of code and ".STX". With a date of 240307
        // the search goes on after the code at positions 6 and 7; with another date it starts at
        // index 0.
        const CString tail = last.Mid(last.GetLength() - kNameLength);
        if (tail.Left(6) == date)
            start = TwoCharCodeToIndex(tail.Mid(6, 2)) + 1; // 0 for a code that is none
    }
    const CString folder = UploadFolder();
    for (int tried = 0; tried < count; ++tried) {
        // The modulo wraps the search, so codes before the last used one are tried too, each once.
        const CString code = TwoCharCodeFromIndex((start + tried) % count);
        const CString path = MakePath(folder, CString(date) + code + ".STX");
        // A leftover flags file also blocks the name, or a new text could be paired with flags
        // that belong to an older one.
        if (Exists(path) || Exists(GetLineFlagsPath(path)))
            continue;
        if (!Exists(folder))
            CreateDirectory(folder);
        // Recorded before the file exists, so a second call gives another name even if nothing was
        // saved in between.
        app->LastStxName = path;
        return path;
    }
    return CString();
}

BOOL IsUploadTextPath(const char* path)
{
    const CString text(path);
    if (!HasStxExtension(text) || !IsPathPrefix(text, UploadFolder()))
        return FALSE;
    // Directly in the folder, not below it.
    const CString rest = text.Mid(UploadFolder().GetLength() + 1);
    for (int i = 0; i < rest.GetLength(); ++i) {
        // The second byte of a double-byte character can equal a backslash, so it is skipped with
        // its lead byte.
        if (_ismbblead(BYTE(rest[i]))) {
            ++i;
            continue;
        }
        if (rest[i] == '/' || rest[i] == '\\')
            return FALSE;
    }
    return TRUE;
}

CString GetLineFlagsPath(const char* stxPath)
{
    const CString path(stxPath);
    // Any other path comes back unchanged, and LoadUploadText takes that as the sign that there is
    // no flags file.
    if (!HasStxExtension(path))
        return path;
    return path.Left(path.GetLength() - 1) + "$";
}

BOOL SaveUploadText(const char* path, const CStringArray& lines, const CByteArray& flags)
{
    std::string text;
    std::string flagBytes;
    for (int i = 0; i < lines.GetSize(); ++i) {
        text += lines[i].str();
        text += "\r\n";
        // Surplus flags are dropped, so the file has exactly one byte per line.
        flagBytes += char(i < flags.GetSize() ? flags[i] : 0);
    }
    if (!WriteWholeFile(path, text))
        return FALSE;
    return !IsUploadTextPath(path) || WriteWholeFile(GetLineFlagsPath(path), flagBytes);
}

BOOL LoadUploadText(const char* path, CStringArray& lines, CByteArray& flags)
{
    lines.RemoveAll();
    flags.RemoveAll();
    std::string text;
    if (!ReadWholeFile(path, text))
        return FALSE;
    // A final CR LF ends the last line and does not start an empty one: "a\r\nb" and "a\r\nb\r\n"
    // both give two lines. A lone LF stays inside its line.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        const size_t next = end == std::string::npos ? text.size() : end + 2;
        if (end == std::string::npos)
            end = text.size();
        lines.Add(CString(text.data() + start, int(end - start)));
        start = next;
    }
    flags.SetSize(lines.GetSize());
    for (int i = 0; i < flags.GetSize(); ++i)
        flags[i] = 0;
    const CString flagsPath = GetLineFlagsPath(path);
    CFileStatus textStatus;
    CFileStatus flagsStatus;
    std::string flagBytes;
    // Equal times are accepted, since both files may be written within one tick of the file clock.
    if (flagsPath != path && CFile::GetStatus(path, textStatus) && CFile::GetStatus(flagsPath, flagsStatus) &&
        textStatus.m_mtime <= flagsStatus.m_mtime && ReadWholeFile(flagsPath, flagBytes)) {
        for (int i = 0; i < flags.GetSize() && size_t(i) < flagBytes.size(); ++i)
            flags[i] = BYTE(flagBytes[size_t(i)]);
    }
    return TRUE;
}
