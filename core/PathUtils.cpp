#include "core/PathUtils.h"
#include "core/DataServiceHost.h"
#include "platform/base/Mbcs.h"
#include "platform/os/DiskSpace.h"
#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameSingleByte(char a, char b)
{
    return a == b || FoldAscii(a) == FoldAscii(b) || (IsSeparator(a) && IsSeparator(b));
}

// Whether the last character of text is a single-byte separator.
bool EndsWithSeparator(const char* text)
{
    const char* last = nullptr;
    for (const char* p = text; *p; p = _tcsinc(p))
        last = p;
    return last && IsSeparator(*last);
}

// Whether the name holds a separator that is a character of its own.
bool HoldsSeparator(const char* name)
{
    for (const char* p = name; *p; p = _tcsinc(p)) {
        if (IsSeparator(*p))
            return true;
    }
    return false;
}

// The bytes of text that match folder character by character, or -1 when text does not begin
// with it. Both walk in step, so the result is a character boundary of text.
int MatchPathStart(const char* text, const char* folder)
{
    const char* t = text;
    for (const char* f = folder; *f;) {
        if (_ismbblead(BYTE(*f)) && f[1] != '\0') {
            if (t[0] != f[0] || t[1] != f[1])
                return -1;
            t += 2;
            f += 2;
        } else {
            if ((_ismbblead(BYTE(*t)) && t[1] != '\0') || !SameSingleByte(*t, *f))
                return -1;
            ++t;
            ++f;
        }
    }
    return int(t - text);
}

// A moved folder is recognised only where a path can begin: at the start of the text or after a
// blank, a quote or a list separator. Without drive letters a Linux folder can also appear inside
// an unrelated path ("/data" in "/mnt/data/x"), which must stay as it is.
bool CanBeginPath(const char* text, const char* p)
{
    return p == text || std::strchr(" \t\r\n\"',;=|<>()", *(p - 1)) != nullptr;
}

} // namespace

CString MakePath(const CString& folder, const CString& name)
{
    if (EndsWithSeparator(folder))
        return folder + name;
    return folder + "/" + name;
}

CString MakePathIfRelative(const CString& folder, const CString& name)
{
    const char* second = name.IsEmpty() ? nullptr : _tcsinc(name.GetString());
    if ((second && *second == ':') || HoldsSeparator(name))
        return name;
    return MakePath(folder, name);
}

CString GetDataFolderPath(const char* name)
{
    const IDataServiceHost* host = GetDataServiceHost();
    return MakePath(host ? host->GetDataFolder() : CString(), CString(name));
}

double GetDiskFreeBytes()
{
    const IDataServiceHost* host = GetDataServiceHost();
    const CString dataFolder = host ? host->GetDataFolder() : CString();
    const char* folder = dataFolder.IsEmpty() ? nullptr : dataFolder.GetString();
    ULONGLONG freeToCaller = 0;
    if (!GetDiskFreeSpaceEx(folder, &freeToCaller, nullptr, nullptr))
        return 0;
    return double(freeToCaller);
}

void RemoveTrailingBackslash(CString& result, const char* path)
{
    CString text(path);
    if (EndsWithSeparator(text))
        text = text.Left(text.GetLength() - 1);
    result = text;
}

BOOL IsPathPrefix(const char* text, const char* folder)
{
    const int n = MatchPathStart(text, folder);
    return n >= 0 && IsSeparator(text[n]);
}

BOOL ComparePathsNoCase(const char* a, const char* b)
{
    const int n = MatchPathStart(a, b);
    return n >= 0 && a[n] == '\0';
}

void ReplacePathPrefix(CString& text, const char* oldFolder, const char* newFolder)
{
    CString oldDir, newDir;
    RemoveTrailingBackslash(oldDir, oldFolder);
    RemoveTrailingBackslash(newDir, newFolder);
    // An empty old folder would stand before every separator.
    if (oldDir.IsEmpty())
        return;
    const CString source = text;
    const char* start = source.GetString();
    CString result;
    for (const char* p = start; *p;) {
        if (CanBeginPath(start, p) && IsPathPrefix(p, oldDir)) {
            p += oldDir.GetLength();
            result += newDir;
            result += *p++; // the separator as it was written
        } else {
            const char* next = _tcsinc(p);
            result.Append(p, int(next - p));
            p = next;
        }
    }
    text = result;
}
