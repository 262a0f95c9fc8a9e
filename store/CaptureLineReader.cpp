/*
 * Turns a capture's raw bytes into lines. ReadLine first tries to copy a line straight out of the
 * buffer and falls back to single bytes when the line crosses the buffer's end, holds a ^Z or is
 * too long. Both ways end in FinishLine, which settles the marker state. Bytes cut off an overlong
 * line wait in m_carry and are read before the buffer.
 */
#include "store/CaptureLineReader.h"
#include "core/TextUtils.h"
#include "store/OutputFile.h"
#include <cstring>

namespace {

constexpr int kEofMark = 0x1A;
constexpr size_t kReadChunk = 65536;

} // namespace

BOOL CCaptureLineReader::Open(const char* path, UINT mode)
{
    m_bMarker = FALSE;
    m_bContinuation = FALSE;
    m_carry.clear();
    m_buffer.clear();
    m_position = 0;
    return m_File.Open(path, mode | CFile::typeBinary);
}

int CCaptureLineReader::NextByte()
{
    const int c = PeekByte();
    if (c >= 0) {
        if (!m_carry.empty())
            m_carry.erase(0, 1);
        else
            ++m_position;
    }
    return c;
}

int CCaptureLineReader::PeekByte()
{
    // The cast keeps bytes from 0x80 up positive, so that none is taken for the -1 that means end
    // of file.
    if (!m_carry.empty())
        return BYTE(m_carry[0]);
    if (m_position == m_buffer.size()) {
        m_buffer.resize(kReadChunk);
        m_buffer.resize(m_File.Read(m_buffer.data(), UINT(m_buffer.size())));
        m_position = 0;
        if (m_buffer.empty())
            return -1;
    }
    return BYTE(m_buffer[m_position]);
}

bool CCaptureLineReader::TakeWholeLine(CString& line)
{
    // Carried bytes precede the buffer's, so they must be used up before a line may be taken from
    // it.
    if (!m_carry.empty() || m_position >= m_buffer.size())
        return false;
    const char* start = m_buffer.data() + m_position;
    const size_t available = m_buffer.size() - m_position;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    if (!lf)
        return false;
    size_t length = size_t(lf - start);
    if (std::memchr(start, kEofMark, length))
        return false;
    const size_t taken = length + 1;
    // For "abc\r\n" length drops from 4 to 3 while taken stays 5, so the CR is skipped but not
    // returned.
    if (length > 0 && start[length - 1] == '\r')
        --length;
    if (length > size_t(kMaxLineLength))
        return false;
    line.Empty();
    line.Append(start, int(length));
    line.Append("\n", 1);
    m_position += taken;
    return true;
}

BOOL CCaptureLineReader::ReadLine(CString& line)
{
    m_bMarker = FALSE;
    if (TakeWholeLine(line))
        return FinishLine(line);
    std::string text;
    bool ended = false;
    for (;;) {
        const int c = NextByte();
        if (c < 0)
            break;
        // 0x1A is never the second byte of a double-byte character.
        if (c == kEofMark)
            continue;
        // A CR without an LF after it stays in the text. Peeking may refill the buffer, which
        // loses nothing because the CR is already in c.
        if (c == '\n' || (c == '\r' && PeekByte() == '\n')) {
            if (c == '\r')
                NextByte();
            ended = true;
            break;
        }
        text += char(c);
        if (text.size() > size_t(kMaxLineLength)) {
            // One byte too many: the piece ends at a whole character, the rest comes next.
            const int keep =
                EndsInLeadByte(text.c_str(), kMaxLineLength) ? kMaxLineLength - 1 : kMaxLineLength;
            m_carry = text.substr(size_t(keep)) + m_carry;
            text.resize(size_t(keep));
            text += "↓";
            ended = true;
            break;
        }
    }
    // The end of the file, or nothing but end marks after the last line.
    if (!ended && text.empty())
        return FALSE;
    line = CString(std::move(text));
    line += "\n";
    return FinishLine(line);
}

BOOL CCaptureLineReader::FinishLine(CString& line)
{
    const BOOL continuation = m_bContinuation;
    // Set for the next call only after this line's own state was saved; a continuation returns
    // with the marker flag still cleared by ReadLine.
    m_bContinuation = !m_carry.empty();
    if (continuation)
        return TRUE;
    if (BeginsWith(line, kCaptureEscape))
        line.Delete(0, kCaptureMarkerLength);
    else
        m_bMarker = BeginsWith(line, kCaptureMarker);
    return TRUE;
}

BOOL ParseCaptureMarker(const char* line, CString& keyword, CString& fields)
{
    if (!line || std::strncmp(line, kCaptureMarker, kCaptureMarkerLength) != 0)
        return FALSE;
    const char* start = line + kCaptureMarkerLength;
    const char* open = std::strchr(start, '(');
    const char* stop = start + std::strcspn(start, "\r\n");
    // A "(" beyond the line end does not count. "/)$TITLE(abc)" gives the keyword "TITLE" and the
    // fields "abc)", closing parenthesis included.
    if (!open || open == start || open > stop)
        return FALSE;
    keyword = CString(start, int(open - start));
    fields = CString(open + 1, int(stop - open - 1));
    return TRUE;
}
