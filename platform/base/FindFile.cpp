/*
 * Runs a Win32 directory search on top of opendir and readdir. FindFirstFile splits the pattern
 * into folder and name, collects and sorts the matching entries and hands the search state out as
 * the handle; FindNextFile steps through it and FindClose deletes it. Each successful
 * FindFirstFile therefore needs one FindClose, after which the handle is dead. Matching works on
 * CP932 names, while the disk is reached through the UTF-8 names kept beside them.
 * GetFileAttributesEx shares the conversions of attributes and times but needs no handle.
 */
#include "platform/base/FindFile.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include "platform/base/PathResolve.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both forms are kept because a character without a CP932 mapping becomes "?", so the name on disk
// cannot be rebuilt from the other.
struct FindEntry {
    std::string name;       // CP932, as the program sees it
    std::string systemName; // UTF-8, as on disk
};

// A search keeps the matching names of the folder as they were when it started; each entry's
// status is read when it is returned.
struct FindState {
    std::string systemFolder;
    std::vector<FindEntry> entries;
    // Index of the first entry not yet tried; entries that were skipped are behind it too.
    size_t next = 0;
};

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// A lead byte right before the terminator counts as one byte, so stepping by this length never
// passes the end of the string.
size_t CharLength(const char* p)
{
    return (_ismbblead(BYTE(*p)) && p[1] != '\0') ? 2 : 1;
}

// Double-byte characters are compared byte for byte: their second byte can have the value of an
// ASCII letter and must not be case-folded.
bool SameChar(const char* a, const char* b, size_t length)
{
    if (length == 2)
        return a[0] == b[0] && a[1] == b[1];
    return AsciiLower(*a) == AsciiLower(*b);
}

// What is left of the pattern may match the end of a name: only "*"s, or a "." followed by
// only "*"s, so that "*.*" and "A*.*" take names without a dot.
bool MatchesEmpty(const char* p)
{
    // The dot is passed over only when a "*" follows, so "A." does not match "A".
    if (p[0] == '.' && p[1] == '*')
        ++p;
    while (*p == '*')
        ++p;
    return *p == '\0';
}

DWORD Attributes(const FileStat& st)
{
    DWORD attributes = 0;
    if (st.isDirectory)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (st.readOnly)
        attributes |= CFile::readOnly;
    // FILE_ATTRIBUTE_NORMAL is given only when no other attribute applies.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// Moves the epoch and changes the unit: Unix time 0 becomes 11644473600 seconds, or
// 116444736000000000 ticks. Times before 1601 become 0, as the result is unsigned.
FILETIME ToFileTime(const std::timespec& t)
{
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
    std::int64_t seconds = std::int64_t(t.tv_sec) + kSecondsFrom1601To1970;
    std::uint64_t ticks =
        seconds < 0 ? 0 : std::uint64_t(seconds) * 10000000u + std::uint64_t(t.tv_nsec / 100);
    FILETIME ft;
    ft.dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = DWORD(ticks >> 32);
    return ft;
}

// Copies at most size - 1 bytes without cutting a double-byte character.
void CopyName(char* target, size_t size, const std::string& name)
{
    size_t length = 0;
    while (length < name.size()) {
        size_t step = CharLength(name.c_str() + length);
        // One byte is reserved for the terminator. With size 4, "ab" followed by a double-byte
        // character is cut to "ab", since 2 + 2 exceeds 3.
        if (length + step > size - 1)
            break;
        length += step;
    }
    std::memcpy(target, name.data(), length);
    target[length] = '\0';
}

// Fills findData from the next entry that still exists; false when none is left.
bool ReturnNext(FindState& state, WIN32_FIND_DATA* findData)
{
    while (state.next < state.entries.size()) {
        // The index moves on before the status is read, so an entry that has vanished is not tried
        // again.
        const FindEntry& entry = state.entries[state.next++];
        FileStat st;
        if (!StatSystemPath(state.systemFolder + "/" + entry.systemName, st))
            continue; // removed since the search started, or a dangling link
        *findData = WIN32_FIND_DATA();
        findData->dwFileAttributes = Attributes(st);
        findData->ftCreationTime = ToFileTime(st.created);
        findData->ftLastAccessTime = ToFileTime(st.accessed);
        findData->ftLastWriteTime = ToFileTime(st.modified);
        // The size is split into 32-bit halves: 5368709120 bytes give high 1 and low 1073741824.
        findData->nFileSizeHigh = DWORD(std::uint64_t(st.size) >> 32);
        findData->nFileSizeLow = DWORD(std::uint64_t(st.size) & 0xFFFFFFFFu);
        CopyName(findData->cFileName, sizeof(findData->cFileName), entry.name);
        return true;
    }
    return false;
}

// "." and ".." first, as a folder listing gives them; then ASCII case ignored, then bytes.
bool ListsBefore(const FindEntry& a, const FindEntry& b)
{
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    if (rank(a.name) != rank(b.name))
        return rank(a.name) < rank(b.name);
    std::string x = a.name, y = b.name;
    std::transform(x.begin(), x.end(), x.begin(), AsciiLower);
    std::transform(y.begin(), y.end(), y.begin(), AsciiLower);
    // Names that differ only in ASCII case are ordered by their bytes, "A" before "a", so that the
    // order is definite.
    return x != y ? x < y : a.name < b.name;
}

} // namespace

bool MatchFindPattern(const char* pattern, const char* name)
{
    // Greedy matching that backtracks to the last "*" on a mismatch.
    const char* p = pattern;
    const char* n = name;
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*n != '\0') {
        if (*p == '*') {
            // Remembers where to resume: the "*" takes nothing at first, and more only when the
            // rest fails to match.
            starP = ++p;
            starN = n;
            continue;
        }
        size_t length = CharLength(n);
        // "?" takes one whole character, so the name may advance by two bytes while the pattern
        // advances by one.
        if (*p == '?' || (*p != '\0' && CharLength(p) == length && SameChar(p, n, length))) {
            p += *p == '?' ? 1 : length;
            n += length;
            continue;
        }
        if (!starP)
            return false;
        // Lets the last "*" take one more character and tries the rest again. With "*b" on "abb",
        // the first "b" matches but leaves a "b" over, so the "*" grows to "ab" and the last "b"
        // matches.
        p = starP;
        starN += CharLength(starN);
        n = starN;
    }
    return MatchesEmpty(p);
}

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* findData)
{
    if (!pattern || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string normalized = NormalizeSeparators(pattern);
    const std::string namePattern(PathFileName(normalized));
    std::string folder = normalized.substr(0, normalized.size() - namePattern.size());
    // A pattern that ends in its folder part has no name to match.
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto state = std::make_unique<FindState>();
    state->systemFolder = ResolvePath(folder.empty() ? "." : folder);
    DIR* dir = ::opendir(state->systemFolder.c_str());
    if (!dir) {
        int error = errno;
        // For opendir, ENOENT concerns the folder itself, hence the path error and not the file
        // error.
        SetLastError(error == ENOENT ? ERROR_PATH_NOT_FOUND
                                     : Win32ErrorFromErrno(error, state->systemFolder));
        return INVALID_HANDLE_VALUE;
    }
    while (const dirent* entry = ::readdir(dir)) {
        FindEntry found{Utf8ToCp932(entry->d_name), entry->d_name};
        if (MatchFindPattern(namePattern.c_str(), found.name.c_str()))
            state->entries.push_back(std::move(found));
    }
    ::closedir(dir);
    // readdir promises no order, so sorting makes the results repeatable.
    std::sort(state->entries.begin(), state->entries.end(), ListsBefore);
    // Also fails when every match has vanished since it was read; the unique_ptr then frees the
    // state.
    if (!ReturnNext(*state, findData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Ownership passes to the caller, and FindClose takes it back.
    return state.release();
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* findData)
{
    if (!find || find == INVALID_HANDLE_VALUE || !findData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!ReturnNext(*static_cast<FindState*>(find), findData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    if (!find || find == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<FindState*>(find);
    return TRUE;
}

BOOL GetFileAttributesEx(const char* path, GET_FILEEX_INFO_LEVELS level, WIN32_FILE_ATTRIBUTE_DATA* data)
{
    if (!path || !data || level != GetFileExInfoStandard) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string systemPath = ResolvePath(path);
    FileStat st;
    if (!StatSystemPath(systemPath, st)) {
        // Uses the errno left by the failed status call, so no other call that may change it
        // should come in between.
        SetLastError(Win32ErrorFromErrno(errno, systemPath));
        return FALSE;
    }
    *data = WIN32_FILE_ATTRIBUTE_DATA();
    data->dwFileAttributes = Attributes(st);
    data->ftCreationTime = ToFileTime(st.created);
    data->ftLastAccessTime = ToFileTime(st.accessed);
    data->ftLastWriteTime = ToFileTime(st.modified);
    data->nFileSizeHigh = DWORD(std::uint64_t(st.size) >> 32);
    data->nFileSizeLow = DWORD(std::uint64_t(st.size) & 0xFFFFFFFFu);
    return TRUE;
}
