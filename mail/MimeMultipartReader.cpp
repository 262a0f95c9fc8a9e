/*
 * ReadFile opens the mail and hands it to ProcessEntity, which reads one header block and then its
 * body, calling itself for the parts of a nested multipart. Body lines are echoed as they are
 * read, delimiters included, so the recursion only decides which lines are parsed as headers. All
 * levels read from the same m_file: when a part returns, its caller continues just past the
 * delimiter that ended it. WriteConvertedLine carries the kana shift and the filter's state from
 * one line to the next, so lines must pass through it in file order.
 */
#include "mail/MimeMultipartReader.h"

#include "core/ShareFile.h"
#include "mail/Base64.h"
#include "mail/MimeTokenizer.h"
#include "store/OutputFile.h"

namespace {

constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;
// Back to single-byte text after a decoded word, whatever the word left the JIS state in.
constexpr char kWordTrailer[] = "\x1B(J\x0F";
// Each level of nesting costs stack; deeper levels are copied as plain body lines.
constexpr int kMaxMultipartDepth = 100;

// The whole line must match, with nothing after the boundary. The test for an empty boundary keeps
// a plain "--" line from counting as a delimiter when there is no multipart.
bool IsDelimiter(const CString& line, const CString& boundary)
{
    return !boundary.IsEmpty() && line.GetLength() == boundary.GetLength() + 2 && line[0] == '-' &&
           line[1] == '-' && line.Mid(2) == boundary;
}

bool IsClosingDelimiter(const CString& line, const CString& boundary)
{
    const int length = line.GetLength();
    return !boundary.IsEmpty() && length == boundary.GetLength() + 4 && line.Left(2) == "--" &&
           line.Right(2) == "--" && line.Mid(2, boundary.GetLength()) == boundary;
}

// Characters without a base64 value are skipped and the first '=' ends the text. A last group of
// two values still gives one byte and one of three gives two: "QUI=" has the values 16, 20 and 8,
// which become 65 and 66, "AB".
std::string DecodeBase64Word(const char* text, int length)
{
    std::string bytes;
    int values[4];
    int filled = 0;
    for (int i = 0; i < length && text[i] != '='; ++i) {
        const int value = Base64Value(BYTE(text[i]));
        if (value < 0)
            continue;
        values[filled++] = value;
        if (filled == 4) {
            bytes += char(values[0] << 2 | values[1] >> 4);
            bytes += char(values[1] << 4 | values[2] >> 2);
            bytes += char(values[2] << 6 | values[3]);
            filled = 0;
        }
    }
    if (filled >= 2)
        bytes += char(values[0] << 2 | values[1] >> 4);
    if (filled >= 3)
        bytes += char(values[1] << 4 | values[2] >> 2);
    return bytes;
}

std::string DecodeQWord(const char* text, int length)
{
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '_') {
            bytes += ' ';
        } else if (text[i] == '=' && i + 2 < length) {
            // "=41" gives 16 * 4 + 1 = 65, "A". An '=' with fewer than two characters after it
            // falls through to the last branch and is copied.
            bytes += char(16 * HexDigitValue(text[i + 1]) + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

} // namespace

CMimeMultipartReader::CMimeMultipartReader() : m_pFilter(std::make_unique<CJIStoShiftJIS>()) {}

CMimeMultipartReader::~CMimeMultipartReader() = default;

BOOL CMimeMultipartReader::ReadFile(const char* path, COutputFile* output)
{
    if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    m_pOutput = output;
    m_bKanaShift = 0;
    m_pFilter->Reset(); // a file never starts in the JIS state the previous one ended in
    ProcessEntity(CString(), 0);
    m_file.Close();
    m_pOutput = nullptr;
    return TRUE;
}

// boundary is that of the enclosing multipart, empty at the top level. The end of the file also
// returns 0, which stops the part loops of all callers.
int CMimeMultipartReader::ProcessEntity(const CString& boundary, int depth)
{
    CStringArray headers;
    CString line;
    while (m_file.ReadString(line) && !line.IsEmpty())
        AddUnfoldedHeaderLine(headers, line);
    CString inner;
    for (int i = 0; i < headers.GetSize(); ++i) {
        const CString header = DecodeHeaderWords(headers[i]);
        const CString found = GetMultipartBoundary(header);
        // Headers are decoded and unfolded before the search, so a boundary on a continuation line
        // is found. If several headers give one, the last counts.
        if (!found.IsEmpty())
            inner = found;
        WriteConvertedLine(header);
    }
    // The loop above consumed the empty line that ends the headers, so it is written here.
    WriteConvertedLine(CString());
    // An empty inner matches no line, so this entity starts no further level, while its enclosing
    // boundary still ends it.
    if (depth >= kMaxMultipartDepth)
        inner.Empty();
    while (m_file.ReadString(line)) {
        // Written before the tests because a match returns at once; the caller does not see the
        // delimiter line again.
        WriteConvertedLine(line);
        if (IsDelimiter(line, boundary))
            return 1;
        if (IsClosingDelimiter(line, boundary))
            return 0;
        if (IsDelimiter(line, inner)) {
            // The delimiter that ends one part also begins the next, so a result of 1 calls again
            // without searching. With three parts, the first delimiter is read here, the next two
            // by the first two calls, and the closing one by the third, which returns 0. Lines
            // after that are copied as body.
            while (ProcessEntity(inner, depth + 1) == 1) {
            }
        }
    }
    return 0;
}

CString CMimeMultipartReader::GetMultipartBoundary(const CString& header)
{
    // NextToken skips leading blanks, so without this test an indented line could pass for a
    // header.
    if (header.IsEmpty() || header[0] == ' ' || header[0] == '\t' || header[0] == '\r' || header[0] == '\n')
        return CString();
    int p = 0;
    CString token;
    if (!NextToken(header, p, token) || !TokenIs(token, "content-type"))
        return CString();
    if (!NextToken(header, p, token) || token != ":")
        return CString();
    if (!NextToken(header, p, token) || !TokenIs(token, "multipart"))
        return CString();
    while (NextToken(header, p, token)) {
        if (!TokenIs(token, "boundary"))
            continue;
        CString value;
        return NextParameterValue(header, p, value) ? value : CString();
    }
    return CString();
}

// On failure position stays where it was. The charset is passed over without being compared; only
// the encoding letter selects the decoder.
BOOL CMimeMultipartReader::DecodeEncodedWord(const CString& header, int& position, std::string& bytes)
{
    const char* text = header;
    const int length = header.GetLength();
    int p = position;
    if (p + 1 >= length || text[p] != '=' || text[p + 1] != '?')
        return FALSE;
    p += 2;
    const auto nextQuestion = [&](int from) {
        while (from < length && text[from] != '?')
            ++from;
        return from;
    };
    const int charsetEnd = nextQuestion(p);
    if (charsetEnd >= length)
        return FALSE;
    const int encodingStart = charsetEnd + 1;
    const int encodingEnd = nextQuestion(encodingStart);
    if (encodingEnd >= length)
        return FALSE;
    const int textStart = encodingEnd + 1;
    const int textEnd = nextQuestion(textStart);
    // When no '?' is left, textEnd equals length, so the first test covers that case and also
    // guards the read of the next character.
    if (textEnd + 1 >= length || text[textEnd + 1] != '=')
        return FALSE;
    const CString encoding(text + encodingStart, encodingEnd - encodingStart);
    if (encoding == "B" || encoding == "b")
        bytes = DecodeBase64Word(text + textStart, textEnd - textStart);
    else if (encoding == "Q" || encoding == "q")
        bytes = DecodeQWord(text + textStart, textEnd - textStart);
    else
        return FALSE;
    position = textEnd + 2;
    return TRUE;
}

CString CMimeMultipartReader::DecodeHeaderWords(const CString& header)
{
    std::string result;
    const int length = header.GetLength();
    for (int p = 0; p < length;) {
        std::string bytes;
        if (header[p] == '=' && DecodeEncodedWord(header, p, bytes)) {
            result += bytes;
            result += kWordTrailer;
        } else {
            // A word that does not decode has not moved p, so its '=' is copied and the search
            // resumes one character later.
            result += header[p++];
        }
    }
    return CString(std::move(result));
}

// SO and SI are dropped and the bytes between them get their high bit set: SO, 0x31, SI becomes
// the single byte 0xB1. The shift is a member, so it stays on across lines until an SI arrives.
void CMimeMultipartReader::WriteConvertedLine(const CString& line)
{
    std::string bytes;
    bytes.reserve(size_t(line.GetLength()) + 1);
    for (int i = 0; i < line.GetLength(); ++i) {
        const char c = line[i];
        if (c == kShiftOut)
            m_bKanaShift = 1;
        else if (c == kShiftIn)
            m_bKanaShift = 0;
        else
            bytes += m_bKanaShift ? char(BYTE(c) | 0x80) : c;
    }
    bytes += '\n';
    BYTE* converted = nullptr;
    int convertedLength = 0;
    // Conversion runs even without an output, so the filter's state still follows the text.
    m_pFilter->Convert(&converted, &convertedLength, reinterpret_cast<const BYTE*>(bytes.data()),
                       int(bytes.size()));
    if (!m_pOutput)
        return;
    if (convertedLength > 0)
        m_pOutput->Write(converted, UINT(convertedLength));
    // Keeps one line in from being joined to the next when the converted bytes do not end with a
    // line feed.
    if (convertedLength == 0 || converted[convertedLength - 1] != '\n')
        m_pOutput->WriteString("\n");
}
