/*
 * Joins message/partial fragments, kept as .FRG files in a folder, into whole mails. JoinFragments
 * repeats a pass that reads each file's partial header, groups the files by id and sender, and
 * joins the groups that are complete. A group is written to a .TMP file first; its fragments are
 * deleted only once that has succeeded. The result is renamed to .EML, or to .FRG when it is
 * itself a fragment, which is why there are further passes.
 */
#include "mail/MessagePartial.h"

#include "core/FileFinder.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/MimeTokenizer.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Mbcs.h"

#include <memory>
#include <vector>

namespace {

constexpr int kMaxJoinPasses = 11;
// The largest number that fits the six digits of the work name.
constexpr int kMaxWorkFileNumber = 999999;
constexpr const char* kForwardedMark = "回送";

bool StartsWith(const CString& line, const char* prefix)
{
    return line.Left(int(std::strlen(prefix))) == prefix;
}

bool StartsWithNoCase(const CString& line, const char* prefix)
{
    return line.Left(int(std::strlen(prefix))).CompareNoCase(prefix) == 0;
}

// Such a line opens another record, so a parser starting inside a larger file must stop there.
bool IsRecordMarker(const CString& line)
{
    return StartsWith(line, "/)$");
}

// A decimal number as the old reader took it: an optional sign and the digits, no overflow.
int ParseDecimal(const CString& text)
{
    int p = 0;
    const bool negative = text.GetLength() > 0 && text[0] == '-';
    if (text.GetLength() > 0 && (text[0] == '-' || text[0] == '+'))
        ++p;
    long long value = 0;
    // Digits beyond the bound are skipped, not added: "12345678" gives 1234567. Text without
    // digits gives 0, which ParsePartialField refuses as a fragment number.
    for (; p < text.GetLength() && text[p] >= '0' && text[p] <= '9'; ++p)
        if (value < 1000000)
            value = value * 10 + (text[p] - '0');
    return int(negative ? -value : value);
}

bool Exists(const CString& path)
{
    return GetFileAttributes(path) != 0xFFFFFFFF;
}

CString SenderOf(const CString& titleLine)
{
    CString sender = titleLine.Left(kTitleSenderWidth);
    sender.TrimRight();
    return sender;
}

// The lines of a text file, read without their line ends.
class CLineSource {
public:
    BOOL Open(const char* path)
    {
        return m_file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
    }
    BOOL Read(CString& line) { return m_file.ReadString(line); }

private:
    CShareStdioFile m_file;
};

void WriteLine(CStdioFile& out, const CString& line)
{
    out.Write(line.GetString(), UINT(line.GetLength()));
    out.Write("\n", 1);
}

// Writes the title, the host's block, the fragment's remaining headers and the content. FALSE when
// the file ends before both header blocks are closed.
BOOL CopyFirstPart(CStdioFile& out, const char* path)
{
    CLineSource in;
    if (!in.Open(path))
        return FALSE;
    CString line;
    if (!in.Read(line))
        return FALSE;
    // A full-length title line loses the mail key at its end; a shorter one is copied whole.
    WriteLine(out,
              line.GetLength() >= kTitleLineLength ? line.Left(line.GetLength() - kMailKeyLength) : line);
    if (!in.Read(line))
        return FALSE;
    WriteLine(out, line);
    if (StartsWith(line, kForwardedMark)) {
        if (!in.Read(line))
            return FALSE;
        WriteLine(out, line);
    }
    do {
        if (!in.Read(line))
            return FALSE;
        WriteLine(out, line);
    } while (!line.IsEmpty());
    // The fragment's own headers give way to the encapsulated ones, except the ones that say who
    // sent it and how it travelled.
    bool dropping = false;
    for (;;) {
        if (!in.Read(line))
            return FALSE;
        // The blank line is not written, so the encapsulated headers that follow join the ones
        // kept here in a single block.
        if (line.IsEmpty())
            break;
        // A line starting with a blank or tab continues the header above it and shares its fate,
        // so a folded Content-Type is dropped whole.
        if (!IsBlankOrTab(line[0]))
            dropping = StartsWithNoCase(line, "content-") || StartsWithNoCase(line, "message-id") ||
                       StartsWithNoCase(line, "encrypted") || StartsWithNoCase(line, "MIME-version");
        if (!dropping)
            WriteLine(out, line);
    }
    while (in.Read(line))
        WriteLine(out, line);
    return TRUE;
}

// Copies only the content: the title, the second line and two blocks ended by blank lines are read
// past. A forward line needs no special case, being skipped with the first block.
BOOL CopyLaterPart(CStdioFile& out, const char* path)
{
    CLineSource in;
    if (!in.Open(path))
        return FALSE;
    CString line;
    if (!in.Read(line) || !in.Read(line))
        return FALSE;
    for (int block = 0; block < 2; ++block) {
        do {
            if (!in.Read(line))
                return FALSE;
        } while (!line.IsEmpty());
    }
    while (in.Read(line))
        WriteLine(out, line);
    return TRUE;
}

BOOL JoinFragmentGroup(const CString& folder, const CFragmentGroup& group)
{
    CString base;
    // A number is free only when none of the three extensions is taken, so neither the work file
    // nor the later rename meets an existing file.
    for (int n = 0;; ++n) {
        if (n > kMaxWorkFileNumber)
            return FALSE;
        CString name;
        name.Format("$$%06d", n);
        base = MakePath(folder, name);
        if (!Exists(base + ".FRG") && !Exists(base + ".TMP") && !Exists(base + ".EML"))
            break;
    }
    const CString workPath = base + ".TMP";
    BOOL copied = FALSE;
    {
        CShareStdioFile work;
        if (!work.Open(workPath,
                       CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeText))
            return FALSE;
        try {
            // m_fileNames is indexed by fragment number, so the parts run from 1 and slot 0 is
            // unused.
            copied = CopyFirstPart(work, MakePath(folder, group.m_fileNames[1]));
            for (int part = 2; copied && part <= group.m_nTotal; ++part)
                copied = CopyLaterPart(work, MakePath(folder, group.m_fileNames[part]));
            // Closed inside the try because the last buffered bytes are written here, and a
            // failure must count as a failed copy.
            work.Close();
        } catch (CFileException&) {
            work.Abort();
            copied = FALSE;
        }
    }
    if (!copied) {
        // The fragments are still there for the next join; a half mail would only hold a name.
        DeleteFile(workPath);
        return FALSE;
    }
    // Reached only with the work file complete and closed; until then the fragments are the only
    // copy.
    for (int part = 1; part <= group.m_nTotal; ++part)
        DeleteFile(MakePath(folder, group.m_fileNames[part]));
    int number = 0, total = 0;
    CString id;
    const CString finalPath = base + (ReadMessagePartialFile(workPath, number, total, id) ? ".FRG" : ".EML");
    MoveFile(workPath, finalPath);
    return TRUE;
}

BOOL JoinFragmentsOnce(const CString& folder)
{
    // The groups are held by pointer, so they stay in place when the vector grows.
    std::vector<std::unique_ptr<CFragmentGroup>> groups;
    CFileFinder finder(MakePath(folder, "*.FRG"));
    CString name;
    for (BOOL found = finder.FindFirst(name); found; found = finder.FindNext(name)) {
        int number = 0, total = 0;
        CString id, sender;
        if (!ReadMessagePartialFile(MakePath(folder, name), number, total, id, &sender))
            continue;
        CFragmentGroup* group = nullptr;
        // Both must match, so equal ids from different senders are not mixed.
        for (const auto& candidate : groups)
            if (candidate->m_strId == id && candidate->m_strSender == sender)
                group = candidate.get();
        if (!group) {
            groups.push_back(std::make_unique<CFragmentGroup>());
            group = groups.back().get();
            group->m_strId = id;
            group->m_strSender = sender;
        }
        // A fragment may leave out the total, so one without it must not wipe out a total already
        // learned.
        if (total > 0)
            group->m_nTotal = total;
        // The array grows with empty names for the numbers not seen yet. Of two files with the
        // same number, the one found later is used.
        group->m_fileNames.SetAtGrow(number, name);
    }
    BOOL joined = FALSE;
    for (const auto& group : groups) {
        // Without a total the group waits. For 3 parts the array needs at least 4 slots, since
        // slot 0 counts too.
        if (group->m_nTotal <= 0 || group->m_fileNames.GetSize() <= group->m_nTotal)
            continue;
        bool complete = true;
        for (int part = 1; part <= group->m_nTotal && complete; ++part)
            complete = !group->m_fileNames[part].IsEmpty();
        if (complete && JoinFragmentGroup(folder, *group))
            joined = TRUE;
    }
    return joined;
}

} // namespace

// number, total and id are meaningful only when this returns TRUE.
BOOL ParsePartialField(const CString& header, int& number, int& total, CString& id)
{
    int p = 0;
    CString token;
    static const char* const kLeadTokens[] = {"content-type", ":", "message", "/", "partial"};
    for (const char* expected : kLeadTokens)
        if (!NextToken(header, p, token) || !TokenIs(token, expected))
            return FALSE;
    number = 0;
    total = 0;
    id.Empty();
    while (NextToken(header, p, token)) {
        const bool isNumber = TokenIs(token, "number");
        const bool isTotal = TokenIs(token, "total");
        // Separators and unknown parameters are passed over; a known one without a value refuses
        // the header.
        if (!isNumber && !isTotal && !TokenIs(token, "id"))
            continue;
        CString value;
        if (!NextParameterValue(header, p, value))
            return FALSE;
        if (isNumber)
            number = ParseDecimal(value);
        else if (isTotal)
            total = ParseDecimal(value);
        else
            id = value;
    }
    // The upper bound on number also limits how far the caller's array can grow. A total of 0
    // means none was given.
    return !id.IsEmpty() && number >= 1 && number <= kMaxFragmentNumber && total <= kMaxFragmentNumber;
}

// Reads past the title, the second line, an optional forward line and the host's block, then looks
// for a partial header in the Internet headers. A record marker before those headers means
// failure.
BOOL ParseMessagePartial(CStdioFile& file, DWORD offset, int& number, int& total, CString& id,
                         CString* sender)
{
    file.Seek(LONG(offset), CFile::begin);
    CString title, line;
    if (!file.ReadString(title) || IsRecordMarker(title))
        return FALSE;
    if (!file.ReadString(line) || IsRecordMarker(line))
        return FALSE;
    if (StartsWith(line, kForwardedMark) && (!file.ReadString(line) || IsRecordMarker(line)))
        return FALSE;
    do {
        if (!file.ReadString(line) || IsRecordMarker(line))
            return FALSE;
    } while (!line.IsEmpty());
    CStringArray headers;
    while (file.ReadString(line) && !line.IsEmpty() && !IsRecordMarker(line)) {
        // A line starting with a double-byte character is no Internet header, so this is not a
        // fragment.
        if (_ismbblead(BYTE(line[0])))
            return FALSE;
        // Folded lines are put together first, because the parameters often stand on continuation
        // lines.
        AddUnfoldedHeaderLine(headers, line);
    }
    for (int i = 0; i < headers.GetSize(); ++i) {
        if (ParsePartialField(headers[i], number, total, id)) {
            if (sender)
                *sender = SenderOf(title);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL ReadMessagePartialFile(const char* path, int& number, int& total, CString& id, CString* sender)
{
    CShareStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    return ParseMessagePartial(file, 0, number, total, id, sender);
}

// Stops at the first pass that joins nothing. When an outer set joins into a .FRG, a later pass
// can group it with its own siblings. TRUE when at least one group was joined.
BOOL JoinFragments(const char* folder)
{
    BOOL joined = FALSE;
    for (int pass = 0; pass < kMaxJoinPasses; ++pass) {
        if (!JoinFragmentsOnce(folder))
            break;
        joined = TRUE;
    }
    return joined;
}
