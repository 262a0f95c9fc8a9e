/*
 * Turns a mail text written offline, and the files attached to it, into a list of lines for
 * upload, in one of two forms. Both encoders take their input in Prepare and produce the lines in
 * Encode, so Prepare has to come first. The MIME encoder parses the header lines, looks up address
 * groups and base64-encodes the files during Prepare, and Encode assembles the mail from the
 * stored results. The uuencode encoder only copies its input in Prepare and reads the files in
 * Encode, so there an unreadable file shows up one step later. Failures return FALSE with a
 * message in the error text.
 */
#include "mail/MailEncoders.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MailTextCodecs.h"
#include "mail/UUEncode.h"
#include "platform/base/FilePermissions.h"
#include "platform/base/Mbcs.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kTwoSubLines = "SUB:の行が二つあります。\r\n";
constexpr const char* kCcLine = "CC:の行はMIMEメールでは無効です。\r\n";
constexpr const char* kSdateLine = "SDATE:の行はMIMEメールでは無効です。\r\n";
constexpr const char* kNoSubLine =
    "「SUB:」の行がありません。送信できません。TO:宛先、SUB:題名の行がメールのテキストの先頭にあるか、"
    "または、これらの行の前に余計な文字や空白や行や空行がないかを確認してください。\r\n";
constexpr const char* kNoToLine =
    "「TO:」の行がありません。送信できません。TO:宛先、SUB:題名の行がメールのテキストの先頭にあるか、"
    "または、これらの行の前に余計な文字や空白や行や空行がないかを確認してください。\r\n";
// The path of the file is appended directly behind this text, so it carries no line end of its
// own.
constexpr const char* kCannotOpen = "ファイルが開けません。";
constexpr const char* kNoDestination = "宛先がありません。";
constexpr const char* kOverServiceLimit = "メールのサイズがタヴィクスで送信できる限界(1MB)を越えています。";
constexpr const char* kOverProgramLimit = "メールのサイズがQuilvexで処理できる限界(3MB)を越えています。";
constexpr const char* kOverUuencodeLimit = "メールのサイズがタヴィクスで送信できる限界を越えています。";

// The address file's column header, in its two widths.
constexpr const char* kAddressHeader = "同報グループ名    ID                名前";
constexpr const char* kWideAddressHeader = "同報グループ名    ID                                  名前";
// The group name fills the bytes before "ID" in the header: seven double-byte characters and four
// spaces, 14 + 4 = 18.
constexpr int kGroupColumnWidth = 18;
constexpr int kUserIdLength = 8;

// Internet mail allows 998 characters in a line before its CR LF.
constexpr int kBodyLineLimit = 998;
constexpr int kSubjectPieceLimit = 30;
constexpr int kFromNamePieceLimit = 1000;
// 57 bytes are 19 groups of three, each written as four characters, so only the last line of a
// file can need "=" padding.
constexpr int kBase64BlockBytes = 57; // one 76-character line
constexpr DWORD kBase64LineCost = 78; // the line and its CR LF

// Space, tab or the Shift-JIS full-width space 0x81 0x40. p[1] is read only after p[0] proved to
// be 0x81, so the test never looks past the terminator.
bool IsBlankAt(const char* p)
{
    return *p == ' ' || *p == '\t' || (BYTE(p[0]) == 0x81 && BYTE(p[1]) == 0x40);
}

CString TrimBlanks(const CString& text)
{
    const char* p = text;
    // The step matches the width of the blank just found, one byte or two, which keeps p on a
    // character boundary.
    while (*p && IsBlankAt(p))
        p += *p == ' ' || *p == '\t' ? 1 : 2;
    return TrimRightBlanks(CString(p));
}

// Cuts only 0x20, the padding of the address file's fixed columns. That value is no Shift-JIS
// trail byte, so scanning backwards by bytes cannot split a character.
CString TrimTrailingSpaces(const CString& text)
{
    int n = text.GetLength();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.Left(n);
}

CString Widened(const CString& text)
{
    // A half-width kana takes one byte and its full-width form two, so twice the length plus the
    // terminator holds even a text made only of kana.
    std::string buffer(size_t(text.GetLength()) * 2 + 1, '\0');
    WidenHalfWidthKana(text, buffer.data());
    return CString(buffer.c_str());
}

// The C library generator of the program's first compiler: only the boundary's look depends on it.
class CBoundaryRandom {
public:
    explicit CBoundaryRandom(DWORD seed) : m_state(seed) {}
    short Next()
    {
        // Unsigned arithmetic wraps at 32 bits by design. Seed 1 gives state 2745024, whose upper
        // half is 41, the first result. The mask keeps results within 0 to 32767, so they fit a
        // short and at most five digits.
        m_state = m_state * 214013u + 2531011u;
        return short(m_state >> 16 & 0x7FFF);
    }

private:
    DWORD m_state;
};

} // namespace

// ---- CMailEncoder ----

BOOL CMailEncoder::GetNextTextLine(const char*& cursor, CString& line)
{
    const char* p = cursor;
    if (*p == '\0')
        return FALSE;
    const char* end = p;
    while (*end && *end != '\n' && *end != '\r')
        ++end;
    const char* next = end;
    if (*next == '\r' && next[1] == '\n')
        next += 2;
    else if (*next)
        ++next;
    cursor = next;
    // end[-1] exists here: an empty rest returned above, and a line that stops at the terminator
    // has at least one byte. A rest of only Ctrl-Z counts as the end of the text, not as an empty
    // line.
    if (*end == '\0' && end[-1] == 0x1A) {
        --end; // an editor's end-of-file mark, not text
        if (end == p)
            return FALSE;
    }
    line = CString(p, int(end - p));
    return TRUE;
}

CString CMailEncoder::FileNamePart(const CString& path)
{
    const char* start = path;
    // Steps by whole characters because a Shift-JIS trail byte can equal "\": 0x95 0x5C is one
    // kanji, not a folder separator. "C:\mail\a.txt" yields "a.txt", and a path that ends in a
    // separator yields an empty name.
    for (const char* p = path; *p; p = _tcsinc(p))
        if (*p == '\\' || *p == ':' || *p == '/')
            start = p + 1;
    return CString(start);
}

// ---- CMimeMailEncoder ----

CMimeMailEncoder::CMimeMailEncoder(const char* userId, BOOL splitAllowed)
    : m_bSplitAllowed(splitAllowed), m_strUserId(userId)
{
    m_bodyLines.SetSize(0, 256);
}

CMimeMailEncoder::~CMimeMailEncoder() = default;

BOOL CMimeMailEncoder::Prepare(const CString& text, const CStringList& attachments, CString& errorText)
{
    m_strError.Empty();
    m_bDoubleByte = FALSE;
    BOOL ok = ParseHeaderLines(text);
    // Attachments are read only after the header and body parsed without error, and the first one
    // that fails ends the loop.
    for (POSITION pos = attachments.GetHeadPosition(); ok && pos;)
        ok = AddAttachment(attachments.GetNext(pos));
    errorText = m_strError;
    return ok;
}

// Reads header lines until the first line with no known keyword, which already belongs to the
// body; an empty line ends the header the same way. The keywords may come in any order, but SUB:
// may appear only once, and it and at least one destination are required.
BOOL CMimeMailEncoder::ParseHeaderLines(const CString& text)
{
    const char* cursor = text;
    CString line;
    bool haveSubject = false;
    bool continued = false;
    bool inBody = false;
    while (!inBody && GetNextTextLine(cursor, line)) {
        // This test comes before the keywords: after an address line ending in a comma, the next
        // line is taken as addresses whatever it begins with. "TO:A," followed by "B" gives two
        // destinations. A blank behind the comma stops the continuation.
        if (continued) {
            ParseAddressList(line);
            continued = line.Right(1) == ",";
        } else if (LineBeginsWithNoCase(line, "TO:")) {
            ParseAddressList(line.Mid(3));
            continued = line.Right(1) == ",";
        } else if (LineBeginsWithNoCase(line, "SUB:")) {
            if (haveSubject) {
                m_strError += kTwoSubLines;
                return FALSE;
            }
            haveSubject = true;
            m_strSubject = line.Mid(4);
        } else if (LineBeginsWithNoCase(line, "CC:")) {
            m_strError += kCcLine;
            return FALSE;
        } else if (LineBeginsWithNoCase(line, "FROM:")) {
            m_strSenderName = line.Mid(5);
        } else if (LineBeginsWithNoCase(line, "SDATE:")) {
            m_strError += kSdateLine;
            return FALSE;
        } else {
            inBody = true;
            break;
        }
        // Accepted header lines are kept as typed, since the local form of Encode puts them in
        // front of the generated header.
        m_headerLines.Add(line);
    }
    if (!haveSubject) {
        m_strError += kNoSubLine;
        return FALSE;
    }
    if (m_destinations.GetSize() == 0) {
        m_strError += kNoToLine;
        return FALSE;
    }
    // The loop starts with the line that ended the header, still held in line; fetching first
    // would lose the first body line. A mail without a body skips the loop.
    for (bool more = inBody; more; more = GetNextTextLine(cursor, line) != FALSE) {
        BOOL doubleByte = FALSE;
        FoldForJis(line, kBodyLineLimit, m_bodyLines, doubleByte);
        // One double-byte line is enough to set the flag, and AddTextPart then converts the whole
        // body.
        m_bDoubleByte |= doubleByte;
    }
    // Must follow the folding, because the boundary is compared with the finished body lines.
    MakeBoundary();
    return TRUE;
}

void CMimeMailEncoder::ParseAddressList(const CString& list)
{
    // "," is never a trail byte, so the list can be cut byte by byte.
    int start = 0;
    // A missing comma is treated as one at the end of the list, so the last item goes through the
    // same code and start then passes the length. Empty items are dropped: "A, ,B" gives A and B.
    while (start <= list.GetLength()) {
        int comma = list.Find(',', start);
        if (comma < 0)
            comma = list.GetLength();
        const CString item = TrimBlanks(list.Mid(start, comma - start));
        if (!item.IsEmpty())
            AddAddress(item);
        start = comma + 1;
    }
}

// A name found in the address file takes precedence over reading the item as an address. A group
// that exists but has no members adds nothing, and its name is not used as an address either.
void CMimeMailEncoder::AddAddress(const CString& item)
{
    CStringArray members;
    if (ReadAddressGroup(item, members)) {
        for (int i = 0; i < members.GetSize(); ++i)
            m_destinations.Add(ConvertAddress(members[i]));
        return;
    }
    m_destinations.Add(ConvertAddress(item));
}

// Collects the members of one group from the fixed-column address file. A row with a name in the
// first 18 bytes starts a group, and rows with that column blank continue it. FALSE means that the
// file would not open or the group was not found; an existing group without members still returns
// TRUE.
BOOL CMimeMailEncoder::ReadAddressGroup(const CString& name, CStringArray& members) const
{
    // Without a data folder of record the current folder is the data folder.
    const CQuilvexApp* app = GetQuilvexApp();
    const CString fileName = "MAIL/" + m_strUserId + ".ADD";
    const CString path =
        app && !app->m_strDataFolder.IsEmpty() ? MakePath(app->m_strDataFolder, fileName) : fileName;
    CShareStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    const int headerLength = int(std::strlen(kAddressHeader));
    const int wideHeaderLength = int(std::strlen(kWideAddressHeader));
    bool found = false;
    CString line;
    const auto readLine = [&] {
        try {
            return file.ReadString(line) != FALSE;
        } catch (CFileException&) {
            return false; // a damaged address file ends the group where it breaks
        }
    };
    while (readLine()) {
        if (line.Left(headerLength) == kAddressHeader || line.Left(wideHeaderLength) == kWideAddressHeader)
            continue;
        // The CR has to go before the columns are cut, or it could end up as part of a group name
        // or a member.
        if (line.Right(1) == "\r")
            line = line.Left(line.GetLength() - 1);
        const CString group = TrimTrailingSpaces(line.Left(kGroupColumnWidth));
        CString member = line.GetLength() > kGroupColumnWidth ? line.Mid(kGroupColumnWidth) : CString();
        if (IsValidUserId(member))
            member = member.Left(kUserIdLength);
        else
            member = member.SpanExcluding(" \t"); // the member's name follows its address
        if (!group.IsEmpty()) {
            // Any named row after the match ends the group, even one that repeats the same name.
            if (found)
                break;
            if (group != name)
                continue;
            found = true;
        } else if (!found) {
            continue;
        }
        if (!member.IsEmpty())
            members.Add(member);
    }
    return found;
}

// Reduces an item to the bare address. A host user ID is returned in its normalized form unless
// "INET:" marks the item as an Internet address. "Name <a@b>" and "a@b (Name)" both become "a@b".
CString CMimeMailEncoder::ConvertAddress(const CString& item)
{
    CString address = item;
    if (LineBeginsWithNoCase(item, "INET:")) {
        address = item.Mid(5);
    } else {
        CString id;
        if (NormalizeUserId(item, id))
            return id;
    }
    // "<", ">", "(", ")", blank and tab are never trail bytes.
    const int open = address.ReverseFind('<');
    if (open >= 0) {
        const int close = address.Find('>', open + 1);
        // Without a closing ">" the text is left whole rather than cut at a guess.
        return close < 0 ? address : address.Mid(open + 1, close - open - 1);
    }
    int blank = address.FindOneOf(" \t");
    if (blank < 0)
        return address;
    // A comment in parentheses is removed only when a blank comes before it, so "a@b(Name)" stays
    // unchanged.
    const int paren = address.Find('(', blank);
    const int closing = address.ReverseFind(')');
    if (paren < 0 || closing < paren)
        return address;
    return TrimRightBlanks(address.Left(paren));
}

void CMimeMailEncoder::MakeBoundary()
{
    CBoundaryRandom random(GetTickCount());
    for (;;) {
        const short a = random.Next(), b = random.Next(), c = random.Next(), d = random.Next();
        m_strBoundary.Format("=_%05hd.%05hd.%05hd.%05hd=_", a, b, c, d);
        const CString marker = "--" + m_strBoundary;
        bool taken = false;
        // Only the body is searched: base64 has no "-" in its alphabet, so an attachment line
        // cannot look like a separator. A collision draws four new numbers.
        for (int i = 0; i < m_bodyLines.GetSize() && !taken; ++i)
            taken = m_bodyLines[i].Left(marker.GetLength()) == marker;
        if (!taken)
            return;
    }
}

BOOL CMimeMailEncoder::CheckSize(DWORD size, bool atLimit)
{
    // With atLimit set, a size equal to the limit is refused too: 1048576 passes while an
    // attachment is being read but fails for the finished mail. Splitting lifts only the service
    // limit; the program limit holds in both cases.
    const auto over = [&](DWORD limit) { return atLimit ? size >= limit : size > limit; };
    if (!m_bSplitAllowed && over(kMimeMailServiceLimit)) {
        m_strError += kOverServiceLimit;
        return FALSE;
    }
    if (over(kMimeMailProgramLimit)) {
        m_strError += kOverProgramLimit;
        return FALSE;
    }
    return TRUE;
}

BOOL CMimeMailEncoder::AddAttachment(const CString& path)
{
    CShareFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        m_strError += kCannotOpen;
        m_strError += path;
        return FALSE;
    }
    auto lines = std::make_unique<CStringArray>();
    lines->SetSize(0, 256);
    DWORD size = 0;
    // Read in large blocks and cut into the lines' blocks: a read per line made a system call for
    // every 57 bytes of the file.
    std::vector<BYTE> buffer(size_t(kBase64BlockBytes) * 1024);
    size_t held = 0;
    for (bool atEnd = false; !atEnd;) {
        UINT n;
        try {
            // Fewer than 57 bytes are left over from the round before, so the requested length is
            // never zero and a result of 0 can only mean the end of the file.
            n = file.Read(buffer.data() + held, UINT(buffer.size() - held));
        } catch (CFileException&) {
            m_strError += kCannotOpen;
            m_strError += path;
            return FALSE;
        }
        held += n;
        atEnd = n == 0;
        size_t at = 0;
        // Before the end only full blocks are encoded, as a short one would put padding in the
        // middle of the data. The remainder waits for the next read and is written when that read
        // returns nothing.
        for (; held - at >= size_t(kBase64BlockBytes) || (atEnd && at < held);) {
            const size_t piece = std::min(held - at, size_t(kBase64BlockBytes));
            lines->Add(Base64Encode(buffer.data() + at, int(piece)));
            at += piece;
            // A short last line is charged as a full one. With the service limit in force, 13443
            // lines (1048554 bytes) pass, so a file may have up to 766251 bytes. Each file is
            // counted from zero; the sum is checked in Encode.
            size += kBase64LineCost;
            if (!CheckSize(size, false))
                return FALSE;
        }
        std::memmove(buffer.data(), buffer.data() + at, held - at);
        held -= at;
    }
    // Lines and name are added together, and only after the whole file was read, because Encode
    // pairs them by index.
    m_attachmentLines.push_back(std::move(lines));
    m_attachmentNames.Add(FileNamePart(path));
    return TRUE;
}

BOOL CMimeMailEncoder::Encode(CStringArray& lines, BOOL localForm, CString& errorText)
{
    m_strError.Empty();
    lines.RemoveAll();
    lines.SetSize(0, 1024);
    // The local form starts with the typed header lines, leaves the body and file names
    // unconverted and skips the size check at the end.
    if (localForm)
        for (int i = 0; i < m_headerLines.GetSize(); ++i)
            lines.Add(m_headerLines[i]);
    if (!m_strSenderName.IsEmpty())
        lines.Add("From: \"" + EncodeHeaderText(m_strSenderName, localForm, TRUE, kFromNamePieceLimit) +
                  "\" <" + m_strUserId + ">");
    if (m_destinations.GetSize() == 0) {
        m_strError += kNoDestination;
        errorText = m_strError;
        return FALSE;
    }
    for (int i = 0; i < m_destinations.GetSize(); ++i) {
        // Each destination gets its own line; the leading space marks a folded header line. Two
        // destinations give "To: A," and " B".
        CString line = (i == 0 ? "To: " : " ") + m_destinations[i];
        if (i + 1 < m_destinations.GetSize())
            line += ",";
        lines.Add(line);
    }
    lines.Add("Subject: " + EncodeHeaderText(m_strSubject, localForm, FALSE, kSubjectPieceLimit));
    lines.Add("MIME-Version: 1.0");
    if (m_attachmentLines.empty()) {
        // AddTextPart writes its own Content-Type and the empty line behind it. Here that empty
        // line ends the mail header, while in the multipart form it ends the header of the first
        // part.
        AddTextPart(lines, localForm);
    } else {
        const CString separator = "--" + m_strBoundary;
        lines.Add("Content-Type: multipart/mixed; boundary=\"" + m_strBoundary + "\"");
        lines.Add("");
        lines.Add(separator);
        AddTextPart(lines, localForm);
        lines.Add("");
        for (size_t i = 0; i < m_attachmentLines.size(); ++i) {
            // ISO-2022-JP has no half-width kana, so they are widened before the conversion.
            CString name = Widened(m_attachmentNames[int(i)]);
            if (!localForm)
                name = ToIso2022Jp(name);
            lines.Add(separator);
            lines.Add("Content-Type: application/octet-stream; name=\"" + name + "\"");
            lines.Add("Content-Transfer-Encoding: base64");
            lines.Add("Content-Disposition: attachment; filename=\"" + name + "\"");
            lines.Add("");
            lines.Append(*m_attachmentLines[i]);
        }
        lines.Add(separator + "--");
    }
    if (!localForm) {
        DWORD size = 0;
        // The 2 stands for the CR LF of each line, which the array does not hold.
        for (int i = 0; i < lines.GetSize(); ++i)
            size += DWORD(lines[i].GetLength()) + 2;
        if (!CheckSize(size, true)) {
            errorText = m_strError;
            return FALSE;
        }
    }
    errorText = m_strError;
    return TRUE;
}

void CMimeMailEncoder::AddTextPart(CStringArray& lines, BOOL localForm) const
{
    lines.Add("Content-Type: text/plain; charset=ISO-2022-JP");
    lines.Add("");
    const bool convert = !localForm && m_bDoubleByte;
    for (int i = 0; i < m_bodyLines.GetSize(); ++i)
        lines.Add(convert ? ToIso2022Jp(m_bodyLines[i]) : m_bodyLines[i]);
}

// ---- CUuencodeMailEncoder ----

BOOL CUuencodeMailEncoder::Prepare(const CString& text, const CStringList& attachments, CString& errorText)
{
    // Text and paths are copied because Encode works from them later. No file is opened here, so
    // this step cannot fail.
    m_strText = text;
    m_attachments.RemoveAll();
    for (POSITION pos = attachments.GetHeadPosition(); pos;)
        m_attachments.AddTail(attachments.GetNext(pos));
    errorText.Empty();
    return TRUE;
}

BOOL CUuencodeMailEncoder::Encode(CStringArray& lines, BOOL /*localForm*/, CString& errorText)
{
    errorText.Empty();
    lines.RemoveAll();
    lines.SetSize(0, 1024);
    const char* cursor = m_strText;
    CString line;
    while (GetNextTextLine(cursor, line))
        lines.Add(line);
    for (POSITION pos = m_attachments.GetHeadPosition(); pos;) {
        lines.Add("");
        if (!UuencodeFile(m_attachments.GetNext(pos), lines, errorText))
            return FALSE;
    }
    // The count covers everything: the text, the empty line before each file, and the begin, data
    // and end lines. Exactly 3000 lines still pass.
    if (lines.GetSize() > kUuencodeMailLineLimit) {
        errorText = kOverUuencodeLimit;
        return FALSE;
    }
    return TRUE;
}

BOOL CUuencodeMailEncoder::UuencodeFile(const CString& path, CStringArray& lines, CString& errorText) const
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        errorText += kCannotOpen;
        errorText += path;
        errorText += "\r\n";
        return FALSE;
    }
    UINT mode = 0;
    // When the permissions cannot be read, the begin line says 600, read and write for the owner.
    if (!GetFilePermissionBits(path, mode))
        mode = 0600;
    if (file.GetLength() > kUuencodeFileLimit) {
        errorText = kOverUuencodeLimit;
        return FALSE;
    }
    CString begin;
    begin.Format("begin %o %s", mode, FileNamePart(path));
    lines.Add(begin);
    BYTE block[kUuencodeLineBytes];
    try {
        UINT n;
        while ((n = file.Read(block, sizeof block)) > 0)
            lines.Add(UuencodeLine(block, int(n)));
    } catch (CFileException&) {
        errorText += kCannotOpen;
        errorText += path;
        errorText += "\r\n";
        return FALSE;
    }
    // A line of length zero closes the uuencoded data and has to stand before "end".
    lines.Add(UuencodeLine(block, 0));
    lines.Add("end");
    return TRUE;
}
