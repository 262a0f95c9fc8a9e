/*
 * Takes a stored mail apart by line numbers: the bytes are read into one buffer, indexed by line,
 * and the later steps refer to ranges of that index. Parse reads, indexes, walks the headers and
 * builds the display text last, because the walk marks lines in m_hidden and the text is made of
 * the lines left unmarked. The walk splits multiparts recursively and records bodies to be saved
 * as attachments, then the lines still visible are scanned for uuencoded and BinHex files.
 * DecodePart later writes one recorded attachment to a file from the same buffer and index, so it
 * needs a Parse before it.
 */
#include "mail/MimeMessage.h"

#include "core/LineFeeds.h"

#include "core/ShareFile.h"
#include "mail/Base64.h"
#include "mail/MimeTokenizer.h"
#include "mail/SafeFileName.h"
#include "mail/UUEncode.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUnsupportedEncodingMessage = "対応していないエンコード方法です。";
// The leading blank parts the text from the path that DecodePart puts in front of it.
constexpr const char* kCannotCreateFileMessage = " ファイルが作れません。";
constexpr const char* kDamagedEncodingMessage =
    "エンコードされた文字に異常があります。文字化け等でファイルの内容に異常を生じている危険があります。";
constexpr const char* kBinHexHeader = "(This file must be converted with BinHex 4.0)";

// Every level of a nested multipart costs a little stack; a mail nested deeper than this is shown
// from that level on as it is stored.
constexpr int kMaxMultipartDepth = 100;
// The uudecoding line reader's buffer held 79 bytes of a line; a longer line is no uuencoded line.
constexpr int kMaxUuencodedLineLength = 79;
// Both limits are compared with the stored line length, which counts the line end.
constexpr int kMinBeginLineLength = 7;
constexpr int kMaxBeginLineLength = 511;
// A threshold, not a cap: the buffer is written once it has reached this size, so one long Append
// can take it beyond.
constexpr size_t kWriteChunk = 65536;

// Decoded bytes on their way to the file, written in chunks.
class COutputBuffer {
public:
    explicit COutputBuffer(CFile& file) : m_file(file) {}
    // Bytes not yet flushed are dropped here, so each decoder calls Flush before it returns. A
    // write in the destructor could throw while another write error is already on its way to
    // DecodePart.
    ~COutputBuffer() = default;
    void Put(char c)
    {
        m_bytes += c;
        if (m_bytes.size() >= kWriteChunk)
            Flush();
    }
    void Append(const char* data, size_t length)
    {
        m_bytes.append(data, length);
        if (m_bytes.size() >= kWriteChunk)
            Flush();
    }
    void Flush()
    {
        if (!m_bytes.empty())
            m_file.Write(m_bytes.data(), UINT(m_bytes.size()));
        m_bytes.clear();
    }

private:
    CFile& m_file;
    std::string m_bytes;
};

// The six characters scanf passes over as white space in the C locale, listed here so that the
// result depends neither on the locale nor on the sign of char.
bool IsSpaceForScan(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// What "begin %o %s" reads from the line: a mode of octal digits and a name up to white space.
bool ParseBeginLine(const char* text, int length, CString& name)
{
    int p = 5; // past "begin"
    while (p < length && IsSpaceForScan(text[p]))
        ++p;
    // An octal scanf conversion takes a sign, so one is passed over; at least one digit must still
    // follow.
    if (p < length && (text[p] == '+' || text[p] == '-'))
        ++p;
    const int digits = p;
    while (p < length && text[p] >= '0' && text[p] <= '7')
        ++p;
    if (p == digits)
        return false;
    // No blank is demanded between mode and name, as with scanf: "begin 6448x" ends the mode at
    // the 8 and gives the name "8x". The name ends at the first white space, so "begin 644 a
    // b.txt" gives "a".
    while (p < length && IsSpaceForScan(text[p]))
        ++p;
    const int start = p;
    while (p < length && !IsSpaceForScan(text[p]))
        ++p;
    if (p == start)
        return false;
    name = CString(text + start, p - start);
    return true;
}

// The CString counterpart of ContentLength: takes off one line feed and then one carriage return,
// so "end\r\n", "end\n" and "end\r" all give "end".
CString ContentOf(const CString& line)
{
    int length = line.GetLength();
    if (length > 0 && line[length - 1] == '\n')
        --length;
    if (length > 0 && line[length - 1] == '\r')
        --length;
    return line.Left(length);
}

bool IsUuencodedLine(const CString& content)
{
    // The accepted range runs from the blank to the backquote, so a lower-case letter rules the
    // line out. An empty content passes; ScanUuencodedBody treats it as the zero-length line that
    // closes the data.
    for (int i = 0; i < content.GetLength(); ++i)
        if (BYTE(content[i]) < 0x20 || BYTE(content[i]) > 0x60)
            return false;
    return true;
}

} // namespace

CMimeMessage::CMimeMessage()
{
    m_lineStarts.SetSize(0, 1024);
    m_lineLengths.SetSize(0, 1024);
}

BOOL CMimeMessage::Parse(CFile& file, DWORD offset, DWORD length)
{
    // The length comes from the mail's index entry: a damaged one may claim far more than the file
    // holds, and only the bytes that are there are read.
    const DWORD fileLength = file.GetLength();
    // An offset at or past the end of the file gives 0, since the unsigned subtraction would wrap
    // round to a huge length.
    const DWORD available = offset < fileLength ? fileLength - offset : 0;
    if (length > available)
        length = available;
    // One byte more than the mail holds the closing zero. The memory is left uninitialised,
    // because the read fills it and the zero is set behind the last byte read.
    m_pSource = std::make_unique_for_overwrite<char[]>(size_t(length) + 1);
    char* const bytes = m_pSource.get();
    file.Seek(LONG(offset), CFile::begin);
    // Read in pieces that stay in the cache while their line feeds and the lines beginning with '-'
    // (a boundary's first byte) are found.
    std::vector<DWORD> feeds;
    // A guess of 64 bytes a line that saves regrowing; a mail with shorter lines merely makes the
    // vector grow.
    feeds.reserve(length / 64 + 1);
    m_dashLines.clear();
    DWORD got = 0;
    while (got < length) {
        const UINT piece = UINT(std::min<DWORD>(length - got, kReadPieceBytes));
        const UINT read = file.Read(bytes + got, piece);
        if (read == 0)
            break;
        // A piece may end in the middle of a line, so the scan is told whether this one starts a
        // line: it does at the very beginning or when the byte before it is a line feed. Otherwise
        // a '-' at a piece's start could pass for the first byte of a line.
        FindLineFeedsAndLeads(bytes + got, read, feeds, got, got == 0 || bytes[got - 1] == '\n', '-', m_dashLines);
        got += read;
    }
    bytes[got] = '\0';
    // The count really read is kept, not the length asked for, since a read may end early.
    m_dwSourceLength = got;
    IndexLines(feeds);
    ParseHeaders();
    BuildDisplayText();
    return TRUE;
}

// ---- lines ----

void CMimeMessage::IndexLines(const std::vector<DWORD>& feeds)
{
    const DWORD size = m_dwSourceLength;
    const bool cutLastLine = size > 0 && m_pSource[size - 1] != '\n';
    // Bytes after the last line feed form a line of their own. For "a\r\nb" the feeds are {2} and
    // the size is 4, which gives two lines: start 0 with length 3, and start 3 with length 1. An
    // empty mail has no lines.
    const int count = int(feeds.size()) + (cutLastLine ? 1 : 0);
    m_lineStarts.SetSize(count);
    m_lineLengths.SetSize(count);
    DWORD* const starts = m_lineStarts.GetData();
    DWORD* const lengths = m_lineLengths.GetData();
    const size_t lines = feeds.size();
    if (lines > 0) {
        starts[0] = 0;
        lengths[0] = feeds[0] + 1;
    }
    for (size_t i = 1; i < lines; ++i) {
        starts[i] = feeds[i - 1] + 1;
        lengths[i] = feeds[i] - feeds[i - 1];
    }
    if (cutLastLine) {
        const DWORD from = lines > 0 ? feeds[lines - 1] + 1 : 0;
        starts[count - 1] = from;
        lengths[count - 1] = size - from;
    }
    // Shrinking to nothing first makes the second call fill the marks with zeros; a single call
    // would keep marks set earlier.
    m_hidden.SetSize(0);
    m_hidden.SetSize(count); // all shown
}

// The text is not terminated at the line's end but runs on into the next line, so it is to be read
// together with LineLength or ContentLength.
const char* CMimeMessage::LineText(int line) const
{
    return m_pSource.get() + m_lineStarts[line];
}

// The length without one line end. Just one carriage return goes with the line feed: "ab\r\r\n"
// has a content of 3 bytes.
int CMimeMessage::ContentLength(int line) const
{
    const char* text = LineText(line);
    int length = LineLength(line);
    if (length > 0 && text[length - 1] == '\n')
        --length;
    if (length > 0 && text[length - 1] == '\r')
        --length;
    return length;
}

BOOL CMimeMessage::LineStartsWith(int line, const char* prefix, BOOL ignoreCase) const
{
    const int n = int(std::strlen(prefix));
    // Keeps the comparison within the line, as the bytes behind it belong to the next one.
    if (LineLength(line) < n)
        return FALSE;
    const char* text = LineText(line);
    if (!ignoreCase)
        return std::memcmp(text, prefix, size_t(n)) == 0;
    return CString(text, n).CompareNoCase(prefix) == 0;
}

BOOL CMimeMessage::LineEquals(int line, const CString& text) const
{
    // Most lines differ in their first byte: that is looked at before the line end is found.
    if (text.IsEmpty() ? LineLength(line) > 2 : LineLength(line) < text.GetLength() || LineText(line)[0] != text[0])
        return FALSE;
    // The test above counts line-end bytes, so the exact length is settled here. With an empty
    // text, lines of up to two bytes come this far: "\r\n" matches, "ab" does not.
    return ContentLength(line) == text.GetLength() &&
           std::memcmp(LineText(line), text.GetString(), size_t(text.GetLength())) == 0;
}

// While m_bSkipHiddenLines is set a hidden line reads as empty, so the scan for uuencoded files
// cannot run on through the contents of a part already taken out. DecodeUuencode clears the flag,
// because its own lines are hidden by then.
CString CMimeMessage::UuLine(int line) const
{
    if (m_bSkipHiddenLines && m_hidden[line])
        return CString();
    return CString(LineText(line), LineLength(line));
}

// Both ends are included and clipped to the mail. A last before first hides nothing, which callers
// rely on when a header has no lines before its empty line.
void CMimeMessage::HideLines(int first, int last)
{
    const int from = first < 0 ? 0 : first;
    const int to = std::min(last + 1, m_hidden.GetSize());
    if (from < to)
        std::memset(m_hidden.GetData() + from, 1, size_t(to - from));
}

// Gives the next shown or the next hidden line from the given one on, or the line count when there
// is none. The byte search needs the marks to be exactly 0 or 1.
int CMimeMessage::NextLine(int from, BOOL shown) const
{
    const int count = m_hidden.GetSize();
    if (from >= count)
        return count;
    const void* at = std::memchr(m_hidden.GetData() + from, shown ? 0 : 1, size_t(count - from));
    return at ? int(static_cast<const BYTE*>(at) - m_hidden.GetData()) : count;
}

void CMimeMessage::BuildDisplayText()
{
    // Lines stand one after another in the source: each run of shown lines is taken whole.
    std::string text;
    const int count = GetLineCount();
    for (int first = NextLine(0, TRUE); first < count; first = NextLine(first, TRUE)) {
        const int end = NextLine(first, FALSE);
        const DWORD from = m_lineStarts[first];
        const DWORD to = m_lineStarts[end - 1] + m_lineLengths[end - 1];
        text.append(m_pSource.get() + from, size_t(to - from));
        first = end;
    }
    m_strDisplayText = CString(std::move(text));
}

// ---- header fields ----

BOOL ParseContentTypeField(const CString& field, CString& type, CString& subtype, CString& charset,
                           CString& name, CString& boundary)
{
    // The five results are written only after the type, the slash and the subtype have been found,
    // so a field that does not match leaves them as they were.
    int p = 0;
    CString token, newType, newSubtype;
    if (!NextToken(field, p, token) || !TokenIs(token, "Content-Type"))
        return FALSE;
    if (!NextToken(field, p, token) || token != ":")
        return FALSE;
    if (!NextToken(field, p, newType))
        return FALSE;
    if (!NextToken(field, p, token) || token != "/")
        return FALSE;
    if (!NextToken(field, p, newSubtype))
        return FALSE;
    // Lower case here lets ParseContentType compare type and subtype with plain string equality.
    // Parameter values keep their case, which matters for the boundary.
    newType.MakeLower();
    newSubtype.MakeLower();
    type = newType;
    subtype = newSubtype;
    charset.Empty();
    name.Empty();
    boundary.Empty();
    // Separators and unknown parameters are passed over token by token. A parameter given twice
    // keeps its last value.
    while (NextToken(field, p, token)) {
        CString* target = TokenIs(token, "charset")    ? &charset
                          : TokenIs(token, "name")     ? &name
                          : TokenIs(token, "boundary") ? &boundary
                                                       : nullptr;
        CString value;
        if (target && NextParameterValue(field, p, value))
            *target = value;
    }
    return TRUE;
}

BOOL ParseTransferEncodingField(const CString& field, CString& encoding)
{
    int p = 0;
    CString token, value;
    if (!NextToken(field, p, token) || !TokenIs(token, "Content-Transfer-Encoding"))
        return FALSE;
    if (!NextToken(field, p, token) || token != ":")
        return FALSE;
    if (!NextToken(field, p, value))
        return FALSE;
    // DecodePart and ParseContentType compare the encoding with lower-case names.
    value.MakeLower();
    encoding = value;
    return TRUE;
}

BOOL ParseDispositionField(const CString& field, CString& name)
{
    int p = 0;
    CString token, value;
    if (!NextToken(field, p, token) || !TokenIs(token, "Content-Disposition"))
        return FALSE;
    if (!NextToken(field, p, token) || token != ":")
        return FALSE;
    // The first "name" or "filename" with a value wins. A field with neither leaves name untouched
    // and returns FALSE, just like a field of another kind.
    while (NextToken(field, p, token)) {
        if ((TokenIs(token, "name") || TokenIs(token, "filename")) && NextParameterValue(field, p, value)) {
            name = value;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMimeMessage::GetHeaderField(int line, int last, CString& field) const
{
    // A continuation line is no field of its own, so callers can step line by line and have the
    // folded lines refused here. The length is tested first because an empty range has no first
    // byte.
    if (LineLength(line) == 0 || IsBlankOrTab(LineText(line)[0]))
        return FALSE;
    std::string text(LineText(line), size_t(ContentLength(line)));
    for (int j = line + 1; j <= last && j < GetLineCount(); ++j) {
        const char* next = LineText(j);
        const int length = ContentLength(j);
        if (length == 0 || !IsBlankOrTab(next[0]))
            break;
        int skip = 0;
        while (skip < length && IsBlankOrTab(next[skip]))
            ++skip;
        // The leading blanks of a continuation are dropped and nothing is put in their place: a
        // value folded as "ab" and " cd" becomes "abcd". A long file name or boundary cut by
        // folding is whole again this way.
        text.append(next + skip, size_t(length - skip));
    }
    field = CString(std::move(text));
    return TRUE;
}

BOOL CMimeMessage::ParsePartHeader(int first, int last, PartHeader& header) const
{
    PartHeader result;
    CString field;
    for (int j = first; j <= last && j < GetLineCount(); ++j) {
        if (IsEmptyLine(j)) {
            // The header ends at its first empty line, and bodyStart may be last + 1 when no body
            // follows. Without an empty line up to last the result is FALSE and the caller's
            // header is not touched.
            result.bodyStart = j + 1;
            header = result;
            return TRUE;
        }
        if (!GetHeaderField(j, last, field))
            continue;
        CString type, subtype, charset, name, boundary, encoding;
        if (ParseContentTypeField(field, type, subtype, charset, name, boundary)) {
            result.type = type;
            result.subtype = subtype;
            result.charset = charset;
            result.name = name;
            result.boundary = boundary;
        } else if (ParseTransferEncodingField(field, encoding)) {
            result.encoding = encoding;
        } else if (result.name.IsEmpty() && ParseDispositionField(field, name)) {
            result.name = name;
        }
    }
    return FALSE;
}

// ---- the structure of the mail ----

void CMimeMessage::ParseHeaders()
{
    const int count = GetLineCount();
    int i = 1;
    if (count > 0 && LineStartsWith(0, "回送"))
        i = 2;
    bool inHostHeader = true;
    bool titleSeen = false;
    bool mimeSeen = false;
    // With -3, lastTitleLine + 2 is -1 and matches no line until a title has been seen.
    int lastTitleLine = -3;
    while (i < count) {
        if (LineStartsWith(i, "Subject: ", TRUE) || LineStartsWith(i, "Received: ", TRUE) ||
            LineStartsWith(i, "Message-Id: ", TRUE)) {
            // A folded field is hidden together with its continuation lines.
            int j = i + 1;
            while (j < count && LineLength(j) > 0 && IsBlankOrTab(LineText(j)[0]))
                ++j;
            HideLines(i, j - 1);
            i = j;
            continue;
        }
        // A multipart body that starts two lines below the title has no Internet header to name
        // its boundary, so the empty boundary makes SplitMultipart work it out from the lines.
        if (i == lastTitleLine + 2 && LineStartsWith(i, "----Next_Part(")) {
            SplitMultipart(i, count - 1, CString(), 0);
            ScanEmbeddedFiles(i);
            return;
        }
        if (LineStartsWith(i, "MIME-Version: ", TRUE)) {
            mimeSeen = true;
            HideLines(i, i);
            ++i;
            continue;
        }
        CString field, a, b, c, d, e;
        // Content fields count only after a MIME-Version line. From the first of them to the end
        // the mail is then handled as one part, which may itself be a multipart.
        if (mimeSeen && GetHeaderField(i, count - 1, field) &&
            (ParseContentTypeField(field, a, b, c, d, e) || ParseTransferEncodingField(field, a))) {
            ParseContentType(i, count - 1, 0);
            ScanEmbeddedFiles(i);
            return;
        }
        // The search for the colon is bounded by the line's content, since the text runs on into
        // the next line.
        if (LineStartsWith(i, "X-") && std::memchr(LineText(i), ':', size_t(ContentLength(i))))
            HideLines(i, i);
        if (inHostHeader && (LineStartsWith(i, "    題名：") || LineStartsWith(i, "      題名："))) {
            titleSeen = true;
            lastTitleLine = i;
        }
        if (IsEmptyLine(i)) {
            inHostHeader = false;
            // The empty line that follows a title closes the host header and merely resets
            // titleSeen, so the walk goes on into the Internet header. The next empty line finds
            // no title before it and starts the body. With no MIME header found, the boundary must
            // be detected from the body.
            if (!titleSeen) {
                SplitMultipart(i + 1, count - 1, CString(), 0);
                ScanEmbeddedFiles(i + 1);
                return;
            }
            titleSeen = false;
        }
        ++i;
    }
}

void CMimeMessage::ParseContentType(int first, int last, int depth)
{
    // A part whose header never ends is left as it is, so its lines stay visible.
    PartHeader header;
    if (!ParsePartHeader(first, last, header))
        return;
    const int emptyLine = header.bodyStart - 1;
    const CString& type = header.type;
    const CString& subtype = header.subtype;
    const CString& encoding = header.encoding;
    // Text with a file name is not plain text in this sense: it becomes an attachment.
    const bool plainText =
        type == "text" && (subtype == "plain" || subtype == "enriched") && header.name.IsEmpty();
    const bool inline7bit =
        (plainText || type.IsEmpty()) && (encoding == "7bit" || encoding == "8bit" || encoding.IsEmpty());
    if (encoding == "x-uuencode" || encoding == "x-uue" ||
        (type == "application" &&
         (subtype == "mac-binhex40" || subtype == "x-uuencode" || subtype == "x-uue")) ||
        (type == "message" && subtype == "partial") || inline7bit) {
        // These bodies stay visible and so does the empty line above them. That also leaves
        // uuencoded and BinHex data for ScanEmbeddedFiles, which looks at shown lines only.
        HideLines(first, emptyLine - 1);
        if (last > emptyLine && IsEmptyLine(last))
            HideLines(last, last);
        return;
    }
    if (type == "multipart") {
        HideLines(first, emptyLine);
        // At the limit the header is still hidden, but the body is not split and stays as text.
        if (depth < kMaxMultipartDepth)
            SplitMultipart(header.bodyStart, last, header.boundary, depth + 1);
        return;
    }
    CString extension;
    if (type == "text")
        extension = subtype == "html" ? ".HTM" : ".TXT";
    else if (type == "message")
        extension = ".TXT";
    else if (type == "image" && subtype == "gif")
        extension = ".GIF";
    else if (type == "image" && subtype == "jpeg")
        extension = ".JPG";
    else if (type == "video" && subtype == "mpeg")
        extension = ".MPG";
    int end = header.bodyStart;
    BOOL dropFinalLineEnd = FALSE;
    if (last >= header.bodyStart) {
        if (IsEmptyLine(last)) {
            end = last;
        } else {
            end = last + 1;
            dropFinalLineEnd = TRUE;
        }
    }
    AddAttachment(header.bodyStart, end, SanitizeFileName(header.name), extension, encoding,
                  dropFinalLineEnd);
    HideLines(first, last);
}

CString CMimeMessage::DetectBoundary(int first) const
{
    const int count = GetLineCount();
    CString delimiter;
    // Searches upwards for the last line that ends in "--", as a closing delimiter does, and takes
    // off those two characters: "--abc--" gives "--abc". The stored length must exceed 4, so a
    // bare "--\r\n" is passed over; it would leave an empty delimiter.
    for (int j = count - 1; j >= first && delimiter.IsEmpty(); --j) {
        const int length = ContentLength(j);
        const char* text = LineText(j);
        if (LineLength(j) > 4 && length >= 2 && text[length - 2] == '-' && text[length - 1] == '-')
            delimiter = CString(text, length - 2);
    }
    if (delimiter.IsEmpty())
        return delimiter;
    // Any text line may end in two dashes, so the guess counts only if the same line without them
    // occurs and a part header with a content type follows. Just the first such line is tried.
    for (int j = first; j < count; ++j) {
        if (!LineEquals(j, delimiter))
            continue;
        PartHeader header;
        if (ParsePartHeader(j + 1, count - 1, header) && !header.type.IsEmpty())
            return delimiter;
        break;
    }
    return CString();
}

// The first line of from .. last that is the delimiter, or the closing one when given (closed
// tells which); -1 for none. The closing line begins with the delimiter: other lines are passed by
// their first byte.
int CMimeMessage::NextDelimiterLine(int from, int last, const CString& delimiter, const CString* closing,
                                    bool& closed) const
{
    const char* const source = m_pSource.get();
    const DWORD* const starts = m_lineStarts.GetData();
    const DWORD* const lengths = m_lineLengths.GetData();
    const DWORD size = DWORD(delimiter.GetLength());
    const char lead = size ? delimiter[0] : '\0';
    const auto isDelimiter = [&](int j) {
        if (LineEquals(j, delimiter)) {
            closed = false;
            return true;
        }
        if (closing && LineEquals(j, *closing)) {
            closed = true;
            return true;
        }
        return false;
    };
    if (lead == '-') {
        // m_dashLines holds line numbers in ascending order, so the search can start at the first
        // one not before from.
        for (auto at = std::lower_bound(m_dashLines.begin(), m_dashLines.end(), from);
             at != m_dashLines.end() && *at <= last; ++at)
            if (isDelimiter(*at))
                return *at;
        return -1;
    }
    // A detected delimiter may begin with another character than '-', because DetectBoundary
    // accepts any line ending in "--". The cheap tests on length and first byte come before the
    // full comparison.
    for (int j = from; j <= last; ++j)
        if (lengths[j] >= size && (!size || source[starts[j]] == lead) && isDelimiter(j))
            return j;
    return -1;
}

void CMimeMessage::SplitMultipart(int first, int last, CString boundary, int depth)
{
    if (first > last)
        return;
    // A boundary from the header lacks the two dashes that stand before it in the mail; a detected
    // delimiter already has whatever the line begins with.
    const CString delimiter = boundary.IsEmpty() ? DetectBoundary(first) : "--" + boundary;
    if (delimiter.IsEmpty())
        return;
    const CString closing = delimiter + "--";
    bool closed = false;
    // The closing line is not looked for yet, because it has no meaning before the first part. If
    // no delimiter is found the lines stay shown.
    int partStart = NextDelimiterLine(first, last, delimiter, nullptr, closed);
    if (partStart < 0)
        return;
    // Takes the preamble away together with the first delimiter line.
    HideLines(first, partStart);
    for (;;) {
        HideLines(partStart, partStart);
        const int next = NextDelimiterLine(partStart + 1, last, delimiter, &closing, closed);
        // No delimiter follows, as in a mail cut short: the last part is not parsed and its lines
        // stay visible below the hidden delimiter.
        if (next < 0)
            return;
        // The part is handed over from its delimiter line on. That line is no known header field,
        // so ParsePartHeader passes over it, and hiding the header hides it too.
        ParseContentType(partStart, next - 1, depth);
        if (closed) {
            // What follows the closing line, up to the end of this multipart, is hidden as well.
            HideLines(next, last);
            return;
        }
        partStart = next;
    }
}

void CMimeMessage::AddAttachment(int first, int end, const CString& name, const CString& extension,
                                 const CString& encoding, BOOL dropFinalLineEnd)
{
    // The six arrays run in parallel and the index is the attachment's number, so a new property
    // needs an Add here too. The end line is the one after the last.
    m_attachmentFirstLines.Add(DWORD(first));
    m_attachmentEndLines.Add(DWORD(end));
    m_attachmentNames.Add(name);
    m_attachmentExtensions.Add(extension);
    m_attachmentEncodings.Add(encoding);
    m_dropFinalLineEnd.Add(BYTE(dropFinalLineEnd ? 1 : 0));
    ++m_nAttachments;
}

// ---- embedded files ----

BOOL CMimeMessage::ScanUuencodedBody(int beginLine, int& endLine)
{
    const int count = GetLineCount();
    for (int j = beginLine + 1; j < count; ++j) {
        const CString line = UuLine(j);
        // The limit counts the line end, as line is the stored text.
        if (line.GetLength() > kMaxUuencodedLineLength)
            return FALSE;
        const CString content = ContentOf(line);
        if (!IsUuencodedLine(content))
            return FALSE;
        // A length character other than zero means a data line. The first zero-length or empty
        // line must be followed directly by "end", otherwise the whole find is refused and endLine
        // stays unset.
        if (!content.IsEmpty() && UudecodeValue(BYTE(content[0])) != 0)
            continue;
        if (j + 1 < count && ContentOf(UuLine(j + 1)) == "end") {
            endLine = j + 1;
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void CMimeMessage::ScanEmbeddedFiles(int first)
{
    // Parts already taken out as attachments now read as empty lines, so their contents are not
    // found a second time.
    m_bSkipHiddenLines = TRUE;
    const int count = GetLineCount();
    for (int i = first < 0 ? 0 : first; i < count;) {
        if (m_hidden[i]) {
            i = NextLine(i, TRUE); // a part's body is hidden whole
            continue;
        }
        const int length = LineLength(i);
        CString name;
        if (length >= kMinBeginLineLength && length <= kMaxBeginLineLength && LineStartsWith(i, "begin ") &&
            ParseBeginLine(LineText(i), length, name)) {
            int endLine = 0;
            if (ScanUuencodedBody(i, endLine)) {
                // The recorded range runs from the "begin" line to the "end" line. Hiding it
                // follows the check, so a text line that merely looks like "begin 644 x" stays in
                // the mail.
                AddAttachment(i, endLine + 1, SanitizeFileName(name), CString(), "uuencode", FALSE);
                HideLines(i, endLine);
                i = endLine + 2;
            } else {
                i += 2;
            }
            continue;
        }
        // The header text is 45 characters long, so shorter lines need no comparison.
        if (length >= 45 && LineStartsWith(i, kBinHexHeader)) {
            int next = i;
            // next goes in as the header line and comes back as the line after the file, which is
            // why next - 1 is the last line hidden.
            if (BinHexScan(GetLines(), next, name)) {
                AddAttachment(i, next, SanitizeFileName(name), CString(), "mac-binhex40", FALSE);
                HideLines(i, next - 1);
                i = next + 1;
            } else {
                i += 2;
            }
            continue;
        }
        ++i;
    }
}

CString CMimeMessage::SanitizeFileName(const CString& name)
{
    if (name.IsEmpty())
        return name;
    const char* text = name;
    const char* start = text;
    // Steps by whole characters, since the second byte of a double-byte character can equal a
    // backslash: in Shift-JIS 表 is 0x95 0x5C. Only what follows the last separator is kept, so
    // "C:\tmp\a*b.txt" goes on as "a*b.txt" and becomes "a_b.txt".
    for (const char* p = text; *p; p = _tcsinc(p))
        if (*p == '\\' || *p == '/')
            start = p + 1;
    std::string safe;
    for (const char* p = start; *p; ++p) {
        // Both bytes are copied unchecked so that a second byte is not mistaken for a forbidden
        // character. A lead byte at the very end has no partner and is treated as a single
        // character.
        if (_ismbblead(BYTE(*p)) && p[1]) {
            safe.append(p, 2);
            ++p;
        } else if (std::strchr("\t\n\r\"*/<>[]", *p)) {
            safe += '_';
        } else {
            safe += *p;
        }
    }
    return MakeSafeAttachmentName(CString(std::move(safe)));
}

// ---- decoding ----

BOOL CMimeMessage::DecodePart(int index, const char* path)
{
    if (index < 0 || index >= GetAttachmentCount())
        return FALSE;
    // The decoder is chosen before the file is opened, so an unknown encoding does not create or
    // empty a file.
    const CString& encoding = GetAttachmentEncoding(index);
    enum class Decoder { Copy, QuotedPrintable, Base64, Uuencode, BinHex } decoder;
    if (encoding.IsEmpty() || encoding == "7bit" || encoding == "8bit" || encoding == "binary")
        decoder = Decoder::Copy;
    else if (encoding == "quoted-printable")
        decoder = Decoder::QuotedPrintable;
    else if (encoding == "base64" || encoding == "base-64")
        decoder = Decoder::Base64;
    else if (encoding == "uuencode")
        decoder = Decoder::Uuencode;
    else if (encoding == "mac-binhex40")
        decoder = Decoder::BinHex;
    else {
        AfxMessageBox(CString(kUnsupportedEncodingMessage) + encoding);
        return FALSE;
    }
    CShareFile out;
    if (!out.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        AfxMessageBox(CString(path) + kCannotCreateFileMessage);
        return FALSE;
    }
    BOOL result = FALSE;
    try {
        switch (decoder) {
        case Decoder::Copy:
            result = CopyLines(index, out);
            break;
        case Decoder::QuotedPrintable:
            result = DecodeQuotedPrintable(index, out);
            break;
        case Decoder::Base64:
            result = DecodeBase64(index, out);
            break;
        case Decoder::Uuencode:
            result = DecodeUuencode(index, out);
            break;
        case Decoder::BinHex:
            // Takes just the first line: the decoder is not given the recorded end.
            result = BinHexDecode(GetLines(), GetAttachmentFirstLine(index), out);
            break;
        }
        // Closing belongs inside the try, because buffered data may only reach the disk now and
        // fail there.
        out.Close();
    } catch (CFileException&) {
        // A full disk: what was decoded stays, and the user learns that the file is not whole.
        out.Abort();
        AfxMessageBox(CString(path) + kCannotCreateFileMessage);
        return FALSE;
    }
    // FALSE without an exception leaves the decoded part in the file, for example uuencoded data
    // without its "end".
    return result;
}

BOOL CMimeMessage::CopyLines(int index, CFile& out)
{
    COutputBuffer buffer(out);
    const int first = GetAttachmentFirstLine(index);
    const int end = GetAttachmentEndLine(index);
    for (int i = first; i < end && i < GetLineCount(); ++i) {
        int length = LineLength(i);
        const char* text = LineText(i);
        // The last line loses its line end only if that is a full "\r\n": "abc\r\n" is written as
        // 3 bytes, while "abc\n" is written whole.
        if (i == end - 1 && m_dropFinalLineEnd[index] && length >= 2 && text[length - 2] == '\r' &&
            text[length - 1] == '\n')
            length -= 2;
        buffer.Append(text, size_t(length));
    }
    buffer.Flush();
    return TRUE;
}

BOOL CMimeMessage::DecodeQuotedPrintable(int index, CFile& out)
{
    COutputBuffer buffer(out);
    const int first = GetAttachmentFirstLine(index);
    const int end = GetAttachmentEndLine(index);
    bool damaged = false;
    for (int i = first; i < end && i < GetLineCount(); ++i) {
        const char* text = LineText(i);
        int length = LineLength(i);
        // Blanks before the line end are not data in quoted-printable, as a mail system may have
        // added them. Once they are gone, a '=' in last place is a soft line break.
        while (length > 0 && std::strchr("\r\n\t ", text[length - 1]))
            --length;
        bool softBreak = false;
        for (int p = 0; p < length; ++p) {
            if (text[p] != '=') {
                buffer.Put(text[p]);
            } else if (p + 1 == length) {
                softBreak = true;
            } else if (p + 2 < length && HexDigitValue(text[p + 1]) >= 0 && HexDigitValue(text[p + 2]) >= 0) {
                // The line "caf=E9=" gives the bytes 63 61 66 E9: 'E' is 14 and '9' is 9, so 14 <<
                // 4 | 9 is 0xE9. The last '=' joins the next line without a line end.
                buffer.Put(char(HexDigitValue(text[p + 1]) << 4 | HexDigitValue(text[p + 2])));
                p += 2;
            } else {
                // A '=' without two hex digits is kept as text and the characters behind it are
                // read normally, so "=G1" comes out unchanged.
                buffer.Put('=');
                damaged = true;
            }
        }
        const bool lastLine = i == end - 1;
        // Line ends are written anew as "\r\n", whatever the source had, because the loop above
        // stripped them.
        if (!softBreak && !(lastLine && m_dropFinalLineEnd[index]))
            buffer.Append("\r\n", 2);
    }
    buffer.Flush();
    // One warning for the whole part, given after the data has been written.
    if (damaged)
        AfxMessageBox(kDamagedEncodingMessage);
    return TRUE;
}

namespace {

struct CBase64Table {
    // Explicitly signed: plain char may be unsigned, and the negative value for a character
    // outside the alphabet would then be lost.
    signed char values[256];
    CBase64Table()
    {
        for (int c = 0; c < 256; ++c)
            values[c] = (signed char)(Base64Value(BYTE(c)));
    }
};

// Whole groups of four alphabet characters from p on, decoded three bytes each without the
// group state: most of an encoded body. The position of the first character left for that state
// (a blank, a pad, a foreign byte, a group cut by the line's end).
int DecodeBase64Groups(const char* text, int p, int length, COutputBuffer& buffer)
{
    static const CBase64Table table;
    // The size is a multiple of three, so held meets it exactly and the equality test below cannot
    // be jumped over.
    char decoded[3 * 256];
    int held = 0;
    for (; p + 4 <= length; p += 4) {
        const int a = table.values[BYTE(text[p])], b = table.values[BYTE(text[p + 1])],
                  c = table.values[BYTE(text[p + 2])], d = table.values[BYTE(text[p + 3])];
        // The sign bit survives the OR, so one test finds a negative value among the four.
        if ((a | b | c | d) < 0)
            break;
        // "TWFu" has the values 19, 22, 5 and 46: 19 << 2 | 22 >> 4 is 77, and the low eight bits
        // of the other two are 97 and 110, which gives "Man".
        decoded[held++] = char(a << 2 | b >> 4);
        decoded[held++] = char(b << 4 | c >> 2);
        decoded[held++] = char(c << 6 | d);
        if (held == int(sizeof decoded)) {
            buffer.Append(decoded, size_t(held));
            held = 0;
        }
    }
    if (held > 0)
        buffer.Append(decoded, size_t(held));
    return p;
}

} // namespace

BOOL CMimeMessage::DecodeBase64(int index, CFile& out)
{
    COutputBuffer buffer(out);
    const int first = GetAttachmentFirstLine(index);
    const int end = GetAttachmentEndLine(index);
    bool damaged = false;
    // The group state lives outside the line loop, because a group may be split by a line end.
    int values[4] = {0, 0, 0, 0};
    int filled = 0;      // characters of the current group, pads included
    bool padded = false; // a pad has been read; only another pad may follow in its group
    for (int i = first; i < end && i < GetLineCount(); ++i) {
        const char* text = LineText(i);
        const int length = LineLength(i);
        for (int p = 0; p < length; ++p) {
            // The fast path may start only between groups and with no pad pending. It stops at the
            // first character it cannot use, which the code below then handles singly.
            if (filled == 0 && !padded) {
                p = DecodeBase64Groups(text, p, length, buffer);
                if (p == length)
                    break;
            }
            const BYTE c = BYTE(text[p]);
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            if (c == kBase64Pad) {
                // A pad needs two characters before it, since one holds just six bits and no whole
                // byte.
                if (filled < 2) {
                    damaged = true;
                    continue;
                }
                const char bytes[2] = {char(values[0] << 2 | values[1] >> 4),
                                       char(values[1] << 4 | values[2] >> 2)};
                // "TQ==" writes one byte, "M", at its first pad; the second pad finds padded set
                // and writes nothing. "TWE=" reaches its pad with three characters and writes
                // "Ma".
                if (filled == 2)
                    buffer.Append(bytes, 1);
                else if (!padded)
                    buffer.Append(bytes, 2);
                padded = true;
                // The pad takes a place in the group, so the group is complete when filled returns
                // to 0. padded stays set, which is how data after the end is noticed.
                filled = (filled + 1) % 4;
                continue;
            }
            const int value = Base64Value(c);
            if (value < 0) {
                damaged = true;
                continue;
            }
            if (padded) {
                // Data after the end of the data: taken as the start of a new group.
                damaged = true;
                padded = false;
                filled = 0;
            }
            values[filled++] = value;
            if (filled == 4) {
                const char bytes[3] = {char(values[0] << 2 | values[1] >> 4),
                                       char(values[1] << 4 | values[2] >> 2),
                                       char(values[2] << 6 | values[3])};
                buffer.Append(bytes, 3);
                filled = 0;
            }
        }
    }
    if (filled != 0) {
        // A group cut short: the whole bytes it holds are still sound.
        damaged = true;
        // After a pad the bytes have already been written. A single leftover character yields
        // none.
        if (!padded && filled >= 2)
            buffer.Put(char(values[0] << 2 | values[1] >> 4));
        if (!padded && filled == 3)
            buffer.Put(char(values[1] << 4 | values[2] >> 2));
    }
    buffer.Flush();
    if (damaged)
        AfxMessageBox(kDamagedEncodingMessage);
    return TRUE;
}

BOOL CMimeMessage::DecodeUuencode(int index, CFile& out)
{
    COutputBuffer buffer(out);
    // The scan hid these lines when it found the file, so they must be readable again.
    m_bSkipHiddenLines = FALSE;
    const int count = GetLineCount();
    // Starts below the "begin" line and runs to the zero-length line rather than to the recorded
    // end.
    for (int i = GetAttachmentFirstLine(index) + 1; i < count; ++i) {
        const CString content = ContentOf(UuLine(i));
        const int byteCount = content.IsEmpty() ? 0 : UudecodeValue(BYTE(content[0]));
        if (byteCount == 0) {
            buffer.Flush();
            return i + 1 < count && ContentOf(UuLine(i + 1)) == "end";
        }
        // Characters missing at the end of a line (stripped blanks) read as zero.
        const auto value = [&](int at) {
            return at < content.GetLength() ? UudecodeValue(BYTE(content[at])) : 0;
        };
        // The line "#0V%T" has the count 3 and the values 16, 54, 5 and 52, which give 67, 97 and
        // 116: "Cat".
        for (int done = 0, at = 1; done < byteCount; at += 4) {
            const int v0 = value(at), v1 = value(at + 1), v2 = value(at + 2), v3 = value(at + 3);
            const char bytes[3] = {char(v0 << 2 | v1 >> 4), char(v1 << 4 | v2 >> 2), char(v2 << 6 | v3)};
            // The last group may hold more than the count allows: with a count of 4 the groups
            // give 3 bytes and then 1.
            const int take = byteCount - done < 3 ? byteCount - done : 3;
            buffer.Append(bytes, size_t(take));
            done += take;
        }
    }
    // The lines ran out before the closing one: what was decoded is still written, and FALSE
    // reports the missing end.
    buffer.Flush();
    return FALSE;
}
