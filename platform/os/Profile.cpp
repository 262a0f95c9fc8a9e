// The profile file: parsed into lines that keep their stored text, so an edit rewrites one line
// and leaves comments and unknown lines as they were. Every write replaces the whole file
// atomically; a reader in another process sees the old file or the new one, never half of it.
#include "platform/os/Profile.h"

#include "platform/base/Mbcs.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProfileLine {
    enum Kind { other, section, entry };
    Kind kind = other;
    std::string text;  // as stored, without the line end
    std::string name;  // section name or key, trimmed
    std::string value; // trimmed, one pair of enclosing quotes removed
};
using ProfileLines = std::vector<ProfileLine>;
constexpr size_t npos = size_t(-1);

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Blanks and quote characters are below 0x40, so they are never trail bytes of CP932.
std::string Unquote(const std::string& value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// Quotes a value that reading would otherwise change: enclosing blanks or enclosing quotes.
std::string QuoteIfNeeded(const std::string& value)
{
    if (value.empty())
        return value;
    if (IsBlank(value.front()) || IsBlank(value.back()) || Unquote(value).size() != value.size())
        return '"' + value + '"';
    return value;
}

ProfileLine ParseLine(std::string text)
{
    ProfileLine line;
    std::string body = Trim(text);
    if (!body.empty() && body[0] == '[') {
        // "]" may be the trail byte of a kanji in the name; only a whole character closes it.
        if (const char* close = MbcsFindChar(body.c_str() + 1, ']')) {
            line.kind = ProfileLine::section;
            line.name = Trim(std::string(body.c_str() + 1, close));
        }
    } else if (!body.empty() && body[0] != ';') {
        if (size_t equals = body.find('='); equals != std::string::npos) {
            line.kind = ProfileLine::entry;
            line.name = Trim(body.substr(0, equals));
            line.value = Unquote(Trim(body.substr(equals + 1)));
        }
    }
    line.text = std::move(text);
    return line;
}

ProfileLines ParseLines(const std::string& bytes)
{
    ProfileLines lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back(ParseLine(std::move(text)));
        start = end + 1;
    }
    return lines;
}

bool SameName(const std::string& a, const std::string& b)
{
    return CString(a).CompareNoCase(b.c_str()) == 0;
}

size_t FindSection(const ProfileLines& lines, const std::string& name, size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].kind == ProfileLine::section && SameName(lines[i].name, name))
            return i;
    return npos;
}

size_t SectionEnd(const ProfileLines& lines, size_t header)
{
    size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != ProfileLine::section)
        ++i;
    return i;
}

size_t FindEntry(const ProfileLines& lines, size_t header, const std::string& key)
{
    for (size_t i = header + 1, end = SectionEnd(lines, header); i < end; ++i)
        if (lines[i].kind == ProfileLine::entry && SameName(lines[i].name, key))
            return i;
    return npos;
}

bool ReadAll(int fd, std::string& bytes)
{
    char buffer[4096];
    for (;;) {
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.append(buffer, size_t(count));
    }
}

// The profile's lines, read afresh each time: reads are rare, and another process may have
// replaced the file since. A missing file is an empty profile; nullopt when it cannot be read.
std::optional<ProfileLines> LoadProfile(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<ProfileLines>(ProfileLines()) : std::nullopt;
    struct stat status {};
    std::string bytes;
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ReadAll(fd, bytes);
    close(fd);
    return ok ? std::optional<ProfileLines>(ParseLines(bytes)) : std::nullopt;
}

std::optional<std::string> FindValue(const char* section, const char* entry)
{
    std::optional<ProfileLines> lines = section && entry ? LoadProfile(GetProfilePath()) : std::nullopt;
    if (!lines)
        return std::nullopt;
    size_t header = FindSection(*lines, Trim(section));
    size_t index = header == npos ? npos : FindEntry(*lines, header, Trim(entry));
    return index == npos ? std::nullopt : std::optional<std::string>((*lines)[index].value);
}

bool SameText(const ProfileLines& a, const ProfileLines& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text)
            return false;
    return true;
}

bool HasLineBreak(const char* text)
{
    return text && std::string_view(text).find_first_of("\r\n") != std::string_view::npos;
}

// A lead byte that ends the text: written into "[name]", the "]" would be read as its trail byte.
bool EndsInLeadByte(const std::string& text)
{
    const char* p = text.c_str();
    const char* last = p;
    while (*p) {
        last = p;
        p = _tcsinc(p);
    }
    return p - last == 1 && _ismbblead(BYTE(*last));
}

// Names that would read back as something else are refused rather than stored.
bool CanStore(const char* section, const char* entry, const char* value)
{
    if (!section || HasLineBreak(section) || HasLineBreak(entry) || HasLineBreak(value))
        return false;
    if (MbcsFindChar(section, ']') || EndsInLeadByte(Trim(section)))
        return false;
    std::string key = entry ? Trim(entry) : std::string();
    return key.find('=') == std::string::npos && (key.empty() || (key[0] != '[' && key[0] != ';'));
}

void DeleteSection(ProfileLines& lines, const std::string& name)
{
    for (size_t header = FindSection(lines, name); header != npos; header = FindSection(lines, name, header))
        lines.erase(lines.begin() + long(header), lines.begin() + long(SectionEnd(lines, header)));
}

void DeleteEntry(ProfileLines& lines, const std::string& section, const std::string& key)
{
    size_t header = FindSection(lines, section);
    if (header == npos)
        return;
    for (size_t index = FindEntry(lines, header, key); index != npos; index = FindEntry(lines, header, key))
        lines.erase(lines.begin() + long(index));
}

void SetEntry(ProfileLines& lines, const std::string& section, const std::string& key,
              const std::string& value)
{
    ProfileLine line = ParseLine(key + "=" + QuoteIfNeeded(value));
    size_t header = FindSection(lines, section);
    if (header == npos) {
        lines.push_back(ParseLine("[" + section + "]"));
        lines.push_back(std::move(line));
        return;
    }
    if (size_t index = FindEntry(lines, header, key); index != npos) {
        lines[index] = std::move(line);
        return;
    }
    // A new key goes after the section's last line, before the blank lines that part it from the next.
    size_t at = SectionEnd(lines, header);
    while (at > header + 1 && Trim(lines[at - 1].text).empty())
        --at;
    lines.insert(lines.begin() + long(at), std::move(line));
}

// Creates the missing folders of path's parent, private to the user.
bool MakeParentFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            done += size_t(count);
    }
    return true;
}

// Temporary file in the same folder, flushed to disk, then renamed over the profile. The file
// may hold the scrambler's key: it is the user's alone.
bool ReplaceFile(const std::string& path, const ProfileLines& lines)
{
    std::string bytes;
    for (const ProfileLine& line : lines)
        bytes += line.text + "\r\n";
    if (!MakeParentFolders(path))
        return false;
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    std::string folder = path.substr(0, path.rfind('/') + 1);
    if (int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir); // the rename itself survives a crash
        close(dir);
    }
    return true;
}

} // namespace

std::string GetProfilePath()
{
    if (const char* profile = std::getenv("QUILVEX_PROFILE"); profile && *profile)
        return profile;
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !*home)
            return {};
        base = std::string(home) + "/.config";
    }
    return base + "/quilvex/quilvex.ini";
}

CString ProfileGetString(const char* section, const char* entry, const char* defaultValue)
{
    std::optional<std::string> value = FindValue(section, entry);
    return value ? CString(*value) : CString(defaultValue);
}

UINT ProfileGetInt(const char* section, const char* entry, int defaultValue)
{
    std::optional<std::string> found = FindValue(section, entry);
    if (!found || found->empty())
        return UINT(defaultValue);
    const std::string& text = *found;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-')
        negative = text[i++] == '-';
    UINT value = 0; // 32 bits, wrapping as the system's conversion does
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + UINT(text[i] - '0');
    return negative ? 0u - value : value;
}

BOOL ProfileWriteString(const char* section, const char* entry, const char* value)
{
    if (!CanStore(section, entry, value))
        return FALSE;
    std::string path = GetProfilePath();
    std::optional<ProfileLines> loaded = LoadProfile(path);
    if (!loaded)
        return FALSE; // never replace a profile we could not read
    ProfileLines lines = *loaded;
    if (!entry)
        DeleteSection(lines, Trim(section));
    else if (!value)
        DeleteEntry(lines, Trim(section), Trim(entry));
    else
        SetEntry(lines, Trim(section), Trim(entry), value);
    if (SameText(lines, *loaded))
        return TRUE;
    return ReplaceFile(path, lines) ? TRUE : FALSE;
}

BOOL ProfileWriteInt(const char* section, const char* entry, int value)
{
    return ProfileWriteString(section, entry, std::to_string(value).c_str());
}
