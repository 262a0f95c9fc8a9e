/*
 * Turns BinHex text inside a mail's lines back into the Macintosh file's name and data fork.
 * GetChar and ReadLine share one cursor and one pushed-back character, so the two can be mixed.
 * Decode looks for the introductory line, then picks the form by the mark at a line start. The 4.0
 * path stacks 6-bit values, 3-byte groups, run-length expansion and CRC; the older path works line
 * by line with a running check. Scanning and decoding run the same code, differing in whether Put
 * has a file.
 */
#include "mail/BinHexDecoder.h"

#include "core/TextUtils.h"

#include "mail/SafeFileName.h"
#include "platform/base/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// RFC 1741's 64 characters, in the order of their 6-bit values.
constexpr char kBinHex4Alphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
static_assert(sizeof kBinHex4Alphabet == 65);

constexpr BYTE kRunLengthMark = 0x90;
constexpr int kMaxMacNameLength = 63;
constexpr int kMaxLineLength = 511;
constexpr size_t kWriteChunk = 8192;

int BinHex4Value(int c)
{
    // strchr would match the terminating zero and give 64, so zero is turned away here along with
    // GetChar's -1 for the end.
    if (c <= 0)
        return -1;
    const char* hit = std::strchr(kBinHex4Alphabet, c);
    return hit ? int(hit - kBinHex4Alphabet) : -1;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StartsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// A hexadecimal number as "%x" reads it: blanks, an optional "0x", then the digits.
bool ParseHex(const char* p, DWORD& value)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigitValue(p[2]) >= 0)
        p += 2;
    if (HexDigitValue(*p) < 0)
        return false;
    value = 0;
    // Digits beyond eight push the high ones out of value; reading stops at the first non-digit,
    // such as the line's LF.
    for (; HexDigitValue(*p) >= 0; ++p)
        value = value << 4 | DWORD(HexDigitValue(*p));
    return true;
}

class CBinHexContext {
public:
    // The last-read index starts one before lineIndex, so LineAfterLastRead gives the starting
    // line back until something is read. The lines are held by reference and must outlive the
    // context.
    CBinHexContext(const MailLines& lines, int lineIndex, CFile* pOut)
        : m_lines(lines), m_pOut(pOut), m_nLine(lineIndex < 0 ? 0 : lineIndex), m_nLastLineRead(lineIndex - 1)
    {
    }

    // Finds the start and decodes either form; false on any error.
    bool Run()
    {
        const bool ok = Decode();
        // Runs after a failed decode too, so bytes buffered before the error still reach the file.
        Flush();
        return ok;
    }

    int LineAfterLastRead() const { return m_nLastLineRead + 1; }
    const std::string& FileName() const { return m_fileName; }

private:
    int LineCount() const { return std::min(m_lines.lineStarts.GetSize(), m_lines.lineLengths.GetSize()); }

    // Line i's bytes, clipped to the text so that a bad index never reads past it.
    std::pair<const char*, int> Line(int i) const
    {
        const DWORD textLength = m_lines.textLength;
        const DWORD start = std::min(m_lines.lineStarts[i], textLength);
        const DWORD length = std::min(m_lines.lineLengths[i], textLength - start);
        return {m_lines.text + start, int(length)};
    }

    // The next character, CR dropped; -1 past the last line.
    int GetChar()
    {
        if (m_nPushed >= 0) {
            const int c = m_nPushed;
            m_nPushed = -1;
            return c;
        }
        while (m_nLine < LineCount()) {
            const auto [text, length] = Line(m_nLine);
            if (m_nPos >= length) {
                ++m_nLine;
                m_nPos = 0;
                continue;
            }
            const char c = text[m_nPos++];
            // Set when a byte is taken, not when the cursor moves on, so a line merely stepped to
            // isn't counted as read.
            m_nLastLineRead = m_nLine;
            if (c != '\r')
                return BYTE(c);
        }
        return -1;
    }

    void PushBack(int c) { m_nPushed = c; }

    // The rest of the current line with its LF, CR dropped, at most kMaxLineLength characters.
    bool ReadLine(std::string& line)
    {
        line.clear();
        if (m_nPushed >= 0) {
            line += char(m_nPushed);
            m_nPushed = -1;
            if (line[0] == '\n')
                return true;
        }
        while (m_nLine < LineCount() && m_nPos >= Line(m_nLine).second) {
            ++m_nLine;
            m_nPos = 0;
        }
        if (m_nLine >= LineCount())
            return !line.empty();
        const auto [text, length] = Line(m_nLine);
        for (int i = m_nPos; i < length && int(line.size()) < kMaxLineLength; ++i)
            if (text[i] != '\r')
                line += text[i];
        m_nLastLineRead = m_nLine;
        // The cursor moves to the next line even when the text was cut at kMaxLineLength, so the
        // excess is dropped, not returned as another line.
        ++m_nLine;
        m_nPos = 0;
        return true;
    }

    bool Decode()
    {
        std::string line;
        do {
            if (!ReadLine(line))
                return false;
        } while (!StartsWith(line, "(This file"));

        bool lineStart = true;
        for (;;) {
            const int c = GetChar();
            if (c < 0)
                return false;
            if (c == '\n' || c == '\r') {
                lineStart = true;
            } else if (c == ':' && lineStart) {
                return DecodeBinHex4();
            } else if (c == '#' && lineStart) {
                // The older form parses its header as a whole line, so the mark is put back for
                // ReadLine to return as its first character.
                PushBack(c);
                return DecodeOldForm();
            } else {
                lineStart = false;
            }
        }
    }

    // --- BinHex 4.0 ---

    int Get6Bits()
    {
        for (;;) {
            const int c = GetChar();
            if (c == '\n' || c == '\r')
                continue;
            if (c == ':') {
                PushBack(c);
                return -1;
            }
            return BinHex4Value(c);
        }
    }

    // Refills in groups of four 6-bit values, which make three bytes: values 18 and 52 give the
    // first byte 18 << 2 | 52 >> 4 = 75. Unused bytes of a group carry over from the header to the
    // forks, whose boundaries need not fall on a multiple of three.
    int GetRawByte()
    {
        if (m_nGroupAt < m_nGroupFill)
            return m_group[m_nGroupAt++];
        if (m_bDataEnded)
            return -1;
        int values[4] = {0, 0, 0, 0};
        int count = 0;
        while (count < 4) {
            const int v = Get6Bits();
            if (v < 0) {
                // Latched for an illegal character as well as for the colon or the end of the
                // text, so decoding can't resume after a gap.
                m_bDataEnded = true;
                break;
            }
            values[count++] = v;
        }
        // n values carry n - 1 whole bytes: two give one, three give two. A single value holds six
        // bits, too few for a byte.
        if (count < 2)
            return -1;
        m_group[0] = BYTE(values[0] << 2 | values[1] >> 4);
        m_group[1] = BYTE(values[1] << 4 | values[2] >> 2);
        m_group[2] = BYTE(values[2] << 6 | values[3]);
        m_nGroupFill = count - 1;
        m_nGroupAt = 0;
        return m_group[m_nGroupAt++];
    }

    // The next byte after run-length expansion; -1 when the input has ended.
    int GetByte(bool updateCrc = true)
    {
        int b;
        if (m_nRepeat > 0) {
            --m_nRepeat;
            b = m_nLastByte;
        } else {
            for (;;) {
                b = GetRawByte();
                if (b < 0)
                    return -1;
                if (b != kRunLengthMark)
                    break;
                const int count = GetRawByte();
                if (count < 0)
                    return -1;
                if (count == 0)
                    break; // a literal 0x90
                // The count includes the byte already returned: 41 90 04 stands for four 41s, so
                // one is returned now and m_nRepeat = 2 remain. A count of 1 adds nothing and the
                // loop reads on.
                if (count > 1) {
                    m_nRepeat = count - 2;
                    b = m_nLastByte;
                    break;
                }
            }
            m_nLastByte = b;
        }
        if (updateCrc)
            UpdateCrc(BYTE(b));
        return b;
    }

    // CRC-16 CCITT (polynomial 0x1021, initial 0) in its direct form, which gives the check value
    // itself: the two zero bytes that finish the shift-register form must not be fed here.
    void UpdateCrc(BYTE b)
    {
        m_wCrc ^= WORD(b << 8);
        for (int i = 0; i < 8; ++i)
            m_wCrc = WORD(m_wCrc & 0x8000 ? (m_wCrc << 1) ^ 0x1021 : m_wCrc << 1);
    }

    // Reads the stored value, high byte first, without feeding it to the CRC, then zeroes m_wCrc
    // for the next section. The header, the data fork and the resource fork each end with one such
    // call.
    bool CheckCrc()
    {
        const WORD computed = m_wCrc;
        const int high = GetByte(false);
        const int low = GetByte(false);
        m_wCrc = 0;
        return high >= 0 && low >= 0 && WORD(high << 8 | low) == computed;
    }

    bool GetBytes(BYTE* out, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int b = GetByte();
            if (b < 0)
                return false;
            out[i] = BYTE(b);
        }
        return true;
    }

    static DWORD BigEndian(const BYTE* p, int count)
    {
        DWORD v = 0;
        for (int i = 0; i < count; ++i)
            v = v << 8 | p[i];
        return v;
    }

    bool DecodeBinHex4()
    {
        m_wCrc = 0;
        const int nameLength = GetByte();
        if (nameLength < 0)
            return false;
        // nameLength comes from one byte, at most 255, so it fits. The full length is read to keep
        // the following fields in step, though the kept name is cut to 63 bytes.
        BYTE name[256];
        if (!GetBytes(name, nameLength))
            return false;
        if (GetByte() < 0) // version
            return false;
        m_fileName.assign(reinterpret_cast<const char*>(name),
                          size_t(std::min(nameLength, kMaxMacNameLength)));
        BYTE fields[18];
        if (!GetBytes(fields, sizeof fields))
            return false;
        std::memcpy(m_type, fields, 4);
        std::memcpy(m_creator, fields + 4, 4);
        m_wFlags = WORD(BigEndian(fields + 8, 2));
        m_dwDataLength = BigEndian(fields + 10, 4);
        m_dwResourceLength = BigEndian(fields + 14, 4);
        // The fork lengths steer the loops below, so the header's CRC has to match before they are
        // used.
        if (!CheckCrc())
            return false;
        return DecodeFork(m_dwDataLength, true) && DecodeFork(m_dwResourceLength, false);
    }

    // Bytes go to Put before the CRC is known, so a mismatch shows up after they were handed on.
    // An empty fork still has its two CRC bytes, which must then be zero.
    bool DecodeFork(DWORD length, bool write)
    {
        for (DWORD i = 0; i < length; ++i) {
            const int b = GetByte();
            if (b < 0)
                return false;
            if (write)
                Put(BYTE(b));
        }
        return CheckCrc();
    }

    // --- the older hexadecimal form ---

    bool DecodeOldForm()
    {
        std::string line;
        if (!ReadLine(line))
            return false;
        const size_t length = line.size();
        // Positions count from the end of the line, LF included: #TEXTttxt$0100 is 15 characters,
        // with $ at index 9 and the flags at 10 to 13. A header that doesn't fit is skipped
        // without failing.
        if (length >= 7 && line[0] == '#' && line[length - 6] == '$') {
            if (length >= 11)
                std::memcpy(m_type, line.data() + 1, 4);
            if (length >= 15)
                std::memcpy(m_creator, line.data() + 5, 4);
            DWORD flags = 0;
            const std::string field = line.substr(length - 5, 4);
            if (ParseHex(field.c_str(), flags))
                m_wFlags = WORD(flags);
        }
        m_fileName.clear();

        enum class Section { None, Data, Resource } section = Section::None;
        bool sectionSeen = false;
        // Runs on through both sections, so the closing check line covers the data and resource
        // bytes together.
        DWORD check = 0;
        while (ReadLine(line)) {
            if (section != Section::None) {
                // Inside a section no other line is taken as a marker; the rest are decoded as
                // data.
                if (StartsWith(line, "***END")) {
                    section = Section::None;
                    continue;
                }
                const bool write = section == Section::Data;
                if (!(m_bCompressed ? CompressedLine(line, write, check) : HexLine(line, write, check)))
                    return false;
                continue;
            }
            if (!sectionSeen && StartsWith(line, "***COMPRESSED")) {
                m_bCompressed = true;
            } else if (StartsWith(line, "***DATA")) {
                section = Section::Data;
                sectionSeen = true;
            } else if (StartsWith(line, "***RESOURCE")) {
                section = Section::Resource;
                sectionSeen = true;
            } else if (m_bCompressed && StartsWith(line, "***CRC:")) {
                DWORD value = 0;
                return ParseHex(line.c_str() + 7, value) && WORD(value) == WORD(check);
            } else if (!m_bCompressed && StartsWith(line, "***CHECKSUM:")) {
                DWORD value = 0;
                return ParseHex(line.c_str() + 12, value) && BYTE(value) == BYTE(check);
            }
        }
        return false;
    }

    bool HexLine(const std::string& line, bool write, DWORD& check)
    {
        // Leaves out the LF: 4142 with its LF is 5 characters, giving (5 - 1) / 2 = 2 pairs.
        const size_t pairs = line.empty() ? 0 : (line.size() - 1) / 2;
        for (size_t i = 0; i < pairs; ++i) {
            const int high = HexDigit(line[2 * i]);
            const int low = HexDigit(line[2 * i + 1]);
            if (high < 0 || low < 0)
                return false;
            const BYTE b = BYTE(high << 4 | low);
            check += b;
            if (write)
                Put(b);
        }
        return true;
    }

    bool CompressedLine(const std::string& line, bool write, DWORD& check)
    {
        // Like a uuencoded line: the LF and anything past the line read as blanks.
        const auto value = [&](size_t i) {
            const char c = i < line.size() && line[i] != '\n' ? line[i] : ' ';
            return (BYTE(c) - 0x20) & 63;
        };
        const auto byteAt = [&](size_t k) {
            // Byte k lies in group k / 3, which starts at character k / 3 * 4; byte 4 takes the
            // low bits of character 5 and the high bits of character 6.
            const size_t g = k / 3 * 4;
            switch (k % 3) {
            case 0:
                return BYTE(value(g) << 2 | value(g + 1) >> 4);
            case 1:
                return BYTE(value(g + 1) << 4 | value(g + 2) >> 2);
            default:
                return BYTE(value(g + 2) << 6 | value(g + 3));
            }
        };
        // Byte 0 is the count of data bytes, so the data starts at byte 1. A short line is filled
        // up with zeros rather than rejected.
        const int count = byteAt(0);
        for (int k = 1; k <= count; ++k) {
            const BYTE b = byteAt(size_t(k));
            check = (check + b) & 0xFFFF;
            // Rotates the 16-bit sum left by 3: 0x2000 becomes 0x0001.
            check = ((check << 3) | (check >> 13)) & 0xFFFF;
            if (write)
                Put(b);
        }
        return true;
    }

    // --- output ---

    void Put(BYTE b)
    {
        if (!m_pOut)
            return;
        m_pending.push_back(b);
        if (m_pending.size() >= kWriteChunk)
            Flush();
    }

    void Flush()
    {
        if (m_pOut && !m_pending.empty()) {
            std::vector<BYTE> chunk;
            // Emptied before the write, so an exception from Write leaves no chunk that could be
            // written twice.
            chunk.swap(m_pending);
            m_pOut->Write(chunk.data(), UINT(chunk.size()));
        }
    }

    const MailLines& m_lines;
    CFile* m_pOut;
    int m_nLine;
    int m_nPos = 0;
    int m_nLastLineRead;
    int m_nPushed = -1;
    WORD m_wCrc = 0;
    BYTE m_group[3] = {0, 0, 0};
    int m_nGroupFill = 0;
    int m_nGroupAt = 0;
    bool m_bDataEnded = false;
    int m_nLastByte = 0;
    int m_nRepeat = 0;
    std::string m_fileName;
    BYTE m_type[4] = {0, 0, 0, 0};
    BYTE m_creator[4] = {0, 0, 0, 0};
    WORD m_wFlags = 0;
    DWORD m_dwDataLength = 0;
    DWORD m_dwResourceLength = 0;
    bool m_bCompressed = false;
    std::vector<BYTE> m_pending;
};

} // namespace

BOOL BinHexScan(const MailLines& lines, int& lineIndex, CString& name)
{
    // Decodes the whole file with no output, so TRUE means the checks matched; name and lineIndex
    // stay untouched on failure.
    CBinHexContext context(lines, lineIndex, nullptr);
    if (!context.Run())
        return FALSE;
    std::string macName = context.FileName();
    // A Macintosh name may contain a slash, which would act as a folder separator in a path here.
    for (char& c : macName)
        if (c == '/')
            c = '_';
    name = macName.empty() ? CString() : MakeSafeAttachmentName(CString(macName.data(), int(macName.size())));
    lineIndex = context.LineAfterLastRead();
    return TRUE;
}

BOOL BinHexDecode(const MailLines& lines, int lineIndex, CFile& out)
{
    try {
        CBinHexContext context(lines, lineIndex, &out);
        return context.Run() ? TRUE : FALSE;
    } catch (CFileException&) {
        return FALSE;
    }
}
