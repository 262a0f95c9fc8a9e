// The BinHex decoder against macutils' binhex (both forks, runs, empty resource fork), hand-built
// BinHex 4.0 streams whose CRCs come from Python's binascii.crc_hqx, older-form fixtures with
// their checksums, and damaged streams that must fail without reading past the text.
#include "mail/BinHexDecoder.h"
#include "platform/base/CMemFile.h"
#include "tests/support/ReferenceTool.h"
#include "tests/support/TestFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

// Mail() puts this line at index 3, and the encoded text starts two lines below it, at index 5;
// the expected next-line values are counted from there.
const char kHeaderLine[] = "(This file must be converted with BinHex 4.0)";

// A mail's text with the line index the MIME parser keeps.
struct ParsedMail {
    // The length is passed explicitly so that zero bytes in the source do not end the text early.
    // Each line's length includes its line feed, and a last line without one runs to the end of
    // the text: "ab\ncd" gives starts 0 and 3 with lengths 3 and 2. An empty source has no lines.
    explicit ParsedMail(const std::string& source) : text(source.data(), int(source.size()))
    {
        size_t from = 0;
        while (from < source.size()) {
            size_t end = source.find('\n', from);
            end = end == std::string::npos ? source.size() : end + 1;
            starts.Add(DWORD(from));
            lengths.Add(DWORD(end - from));
            from = end;
        }
    }
    // The character pointer leads into this object's own text, so the ParsedMail has to stay alive
    // while the decoder works on the lines.
    MailLines Lines() const { return MailLines{text.GetString(), DWORD(text.GetLength()), starts, lengths}; }

    CString text;
    CDWordArray starts;
    CDWordArray lengths;
};

// Writes the low count bytes of value, highest first; anything above them is dropped. For example
// 0x31C3 with count 2 appends 31 C3.
void PutBigEndian(Bytes& out, DWORD value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out += char(value >> (8 * i) & 0xFF);
}

// binascii.crc_hqx(part, 0) of each part: the check value every BinHex 4.0 writer stores.
std::vector<WORD> CrcHqx(const std::vector<Bytes>& parts)
{
    static const char digits[] = "0123456789abcdef";
    // The parts go to Python as one line of hexadecimal digits each, so zero bytes and line feeds
    // inside a part cannot upset the line format. An empty part becomes an empty line and still
    // gets its own answer.
    std::string input;
    for (const Bytes& part : parts) {
        for (char c : part) {
            input += digits[BYTE(c) >> 4];
            input += digits[BYTE(c) & 15];
        }
        input += '\n';
    }
    // One Python process answers for all parts. If the tool cannot be run the output is empty, and
    // the size check below reports it.
    const std::string out = RunReferenceTool({"python3", "-c",
                                              "import binascii,sys\nfor l in sys.stdin: "
                                              "print(binascii.crc_hqx(bytes.fromhex(l.strip()), 0))"},
                                             {.input = input})
                                .value_or("");
    std::vector<WORD> crcs;
    // Each number is read from the start of its line up to the line feed; text after the last line
    // feed is not counted.
    for (size_t from = 0, at; (at = out.find('\n', from)) != std::string::npos; from = at + 1)
        crcs.push_back(WORD(std::atoi(out.c_str() + from)));
    EXPECT_EQ(crcs.size(), parts.size());
    // A short answer is filled up with zeros, so the caller can still index one value for each
    // part after the failed expectation.
    crcs.resize(parts.size());
    return crcs;
}

// CRC-16 CCITT by its table, as binascii.crc_hqx computes it (checked against it below).
WORD Crc(const Bytes& part)
{
    // Built once, on the first call. Entry i is what remains of byte i after eight shifts through
    // the polynomial 0x1021: for i = 1, 0x0100 reaches 0x8000 after seven shifts, and the eighth
    // drops the top bit and leaves 0x1021.
    static const std::vector<WORD> table = [] {
        std::vector<WORD> t(256);
        for (int i = 0; i < 256; ++i) {
            WORD c = WORD(i << 8);
            for (int k = 0; k < 8; ++k)
                c = WORD(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
            t[size_t(i)] = c;
        }
        return t;
    }();
    // The start value is 0, so an empty part has CRC 0, which is what an empty fork carries.
    WORD crc = 0;
    // The top byte of the running CRC, combined with the next byte, picks the table entry. The
    // cast to WORD throws away the bits that the shift pushes above 16.
    for (char c : part)
        crc = WORD(crc << 8 ^ table[size_t((crc >> 8 ^ BYTE(c)) & 0xFF)]);
    return crc;
}

// The CRC covers the part alone and follows it high byte first; it is not carried over from one
// part to the next.
Bytes WithCrc(const Bytes& part)
{
    Bytes out = part;
    PutBigEndian(out, Crc(part), 2);
    return out;
}

// The expanded BinHex 4.0 byte stream: header, data fork and resource fork, each with its CRC.
Bytes Stream(const Bytes& name, const Bytes& data, const Bytes& resource)
{
    // The header takes 1 length byte, the name, a zero, 8 bytes of type and creator, 2 flag bytes
    // and two 4-byte fork lengths, so a four-letter name makes 24 bytes before the CRC.
    // DamagedStreamsFail computes its offsets from this layout. The length byte limits a name to
    // 255 characters.
    Bytes header;
    header += char(name.size());
    header += name;
    header += '\0';
    header += "TEXTttxt";
    // The explicit length keeps the zero byte, which would otherwise end the literal.
    header += Bytes("\x01\x00", 2);
    PutBigEndian(header, DWORD(data.size()), 4);
    PutBigEndian(header, DWORD(resource.size()), 4);
    return WithCrc(header) + WithCrc(data) + WithCrc(resource);
}

// 6-bit text between colons in lines of 64; 0x90 goes out as the literal 0x90 0x00 unless raw.
std::string Encode(const Bytes& stream, bool raw = false)
{
    static const char alphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
    Bytes coded;
    // A plain 0x90 would be read as a run-length code, hence the zero behind it. With raw set the
    // caller has placed the codes itself, and a second escaping would turn them into data.
    for (char c : stream) {
        coded += c;
        if (BYTE(c) == 0x90 && !raw)
            coded += '\0';
    }
    std::string text = ":";
    // The opening colon takes the first column, so the first line carries 63 coded characters and
    // the following full ones 64.
    int column = 1;
    for (size_t i = 0; i < coded.size(); i += 3) {
        // The last group may hold fewer than three bytes. It is filled with zero bits, and only n
        // + 1 characters are written: one byte gives two characters, two bytes give three.
        const size_t n = std::min<size_t>(3, coded.size() - i);
        DWORD group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? BYTE(coded[i + k]) : 0);
        for (size_t k = 0; k < n + 1; ++k) {
            text += alphabet[group >> (18 - 6 * k) & 63];
            if (++column == 64) {
                text += '\n';
                column = 0;
            }
        }
    }
    return text + ":\n";
}

// The line behind the encoded text shows whether the scan stops right after the closing colon's
// line instead of running on to the end of the mail.
std::string Mail(const std::string& binhex)
{
    return "題名：mac file\nFrom: someone\n\n" + std::string(kHeaderLine) + "\n\n" + binhex +
           "after the file\n";
}

// The outcome of both calls on the same mail, so a test can check that scanning and decoding
// agree.
struct Result {
    BOOL scanned = FALSE;
    int nextLine = -1;
    std::string name;
    BOOL decoded = FALSE;
    Bytes written;
};

Result ScanAndDecode(const std::string& mail, int firstLine = 3)
{
    ParsedMail parsed(mail);
    Result r;
    // The scan changes its line argument, so it works on a copy and the decoder still gets the
    // original start.
    int line = firstLine;
    // A marker that must survive a failed scan; the failure tests look for it.
    CString name = "unchanged";
    r.scanned = BinHexScan(parsed.Lines(), line, name);
    r.nextLine = line;
    r.name = static_cast<LPCSTR>(name);
    CMemFile file;
    r.decoded = BinHexDecode(parsed.Lines(), firstLine, file);
    // The bytes are collected even when decoding failed, because the tests also check how much had
    // been written by then. The length is taken first, and the file position must go back to the
    // start before reading.
    const DWORD length = file.GetLength();
    r.written.resize(length);
    file.SeekToBegin();
    if (length)
        file.Read(r.written.data(), length);
    return r;
}

// Counts line feeds, so it equals the number of lines only for text that ends with one.
int LineCount(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

TEST(BinHexDecoder, FixtureCrcIsBinasciiCrcHqx)
{
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // The empty part, every byte value once, a long run of 0x90 and a run of zeros cover the whole
    // table and the start value.
    const std::vector<Bytes> parts = {"", "123456789", all, Bytes(1000, '\x90'), Bytes(3, '\0')};
    const std::vector<WORD> expected = CrcHqx(parts);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(Crc(parts[i]), expected[i]) << i;
    // A fixed check value that does not depend on the Python run.
    EXPECT_EQ(Crc("123456789"), 0x31C3);
}

TEST(BinHexDecoder, AgreesWithMacutilsBinhex)
{
    // The forks go to the tool as separate files, and its output has to decode back to the same
    // name and data fork.
    CTestFolder folder;
    struct Case {
        const char* what;
        Bytes name;
        Bytes data;
        Bytes resource;
    } cases[] = {
        {"both forks with runs", "My File", Bytes("hello\n") + Bytes(5, '\x90') + Bytes(300, '\0') + "tail",
         Bytes(40, 'R')},
        {"empty resource fork", "Plain", "just data\r\n", ""},
        {"empty data fork", "Rsrc only", "", "resource bytes"},
        {"every byte value", "All",
         [] {
             Bytes b;
             for (int i = 0; i < 256; ++i)
                 b += char(i);
             // No two neighbouring bytes are equal here, so this case tests the literal 0x90
             // without any runs.
             return b + b;
         }(),
         "\x90\x90\x01"},
    };
    for (const Case& c : cases) {
        // A 128-byte MacBinary header: the name's length at offset 1, the name from 2, type and
        // creator from 65, the data fork's length at 83 and the resource fork's at 87. Everything
        // else stays zero.
        Bytes info(128, '\0');
        info[1] = char(c.name.size());
        info.replace(2, c.name.size(), c.name);
        info.replace(65, 8, "TEXTttxt");
        Bytes lengths;
        PutBigEndian(lengths, DWORD(c.data.size()), 4);
        PutBigEndian(lengths, DWORD(c.resource.size()), 4);
        info.replace(83, 8, lengths);
        folder.Write("f.info", info);
        folder.Write("f.data", c.data);
        folder.Write("f.rsrc", c.resource);
        const std::optional<std::string> byTool =
            RunReferenceTool({"binhex", "f.info"}, {.folder = folder.Root()});
        ASSERT_TRUE(byTool.has_value()) << "binhex is macutils'";
        std::string hqx = *byTool;
        // Our parser looks for the 4.0 header line; macutils writes a line of its own.
        const size_t colon = hqx.find("\n:");
        ASSERT_NE(colon, std::string::npos);
        // Keeps the text from the opening colon on; the tool's own lines above it are dropped,
        // since Mail() adds the header line.
        hqx = hqx.substr(colon + 1);

        const std::string mail = Mail(hqx);
        const Result r = ScanAndDecode(mail);
        EXPECT_TRUE(r.scanned) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.nextLine, 5 + LineCount(hqx)) << c.what;
        EXPECT_TRUE(r.decoded) << c.what;
        // Only the data fork reaches the file. The resource fork is read over, so the case with an
        // empty data fork succeeds with nothing written.
        EXPECT_EQ(r.written, c.data) << c.what;
    }
}

TEST(BinHexDecoder, NamesAndRunsByHand)
{
    CTestFolder folder;
    // Separators, drive colons, backslashes and control bytes become underscores, as does a
    // leading dot or hyphen, and an overlong name is cut. The last literal is split because b is a
    // hexadecimal digit and would be taken into the \x01 escape.
    struct Case {
        Bytes macName;
        const char* listed;
    } cases[] = {
        {"a/b/c", "a_b_c"},
        {Bytes(70, 'n'), "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
        {"..", "_."},
        {"-rf", "_rf"},
        {"C:\\x", "C__x"},
        {Bytes("a\x01"
               "b",
               3),
         "a_b"},
    };
    for (const Case& c : cases) {
        const Result r = ScanAndDecode(Mail(Encode(Stream(c.macName, "data", "rsrc"))));
        EXPECT_TRUE(r.scanned) << c.listed;
        EXPECT_EQ(r.name, c.listed);
        EXPECT_EQ(r.written, "data");
    }
    // 0x90 0x00 is one literal 0x90; 'x' 0x90 0x04 is four of 'x'.
    const Bytes runs = Bytes("\x90", 1) + "xxxx";
    Bytes expanded = Stream("r", runs, "");
    // Compress "xxxx" into x 0x90 0x04 behind the literal 0x90.
    const size_t at = expanded.find("xxxx");
    ASSERT_NE(at, std::string::npos);
    // The cut at at - 1 also removes the plain 0x90, which comes back as 0x90 0x00. The header's
    // fork length of 5 and the CRCs stay as they were, since they count the expanded bytes and not
    // the coded ones.
    const Bytes coded = expanded.substr(0, at - 1) + Bytes("\x90\x00x\x90\x04", 5) + expanded.substr(at + 4);
    const Result rr = ScanAndDecode(Mail(Encode(coded, true)));
    EXPECT_TRUE(rr.scanned);
    EXPECT_TRUE(rr.decoded);
    EXPECT_EQ(rr.written, runs);
}

TEST(BinHexDecoder, DamagedStreamsFail)
{
    CTestFolder folder;
    const Bytes data = "0123456789abcdef";
    const Bytes good = Stream("name", data, "RS");
    // Length byte, name, zero, the 18 bytes of type, creator, flags and fork lengths, then the
    // CRC: 26 bytes, so the data fork starts at offset 26.
    const size_t headerLength = 1 + 4 + 1 + 18 + 2;
    // Data is written as it is decoded, before its CRC can be checked, so late damage leaves bytes
    // in the file; a bad header leaves none. The cut at headerLength + 5, for example, leaves
    // "01234".
    struct Case {
        const char* what;
        std::string binhex;
        Bytes written; // what stays in the file
    } cases[] = {
        {"header CRC",
         Encode(good.substr(0, headerLength - 1) + char(good[headerLength - 1] ^ 1) +
                good.substr(headerLength)),
         ""},
        {"data CRC",
         Encode(good.substr(0, headerLength + data.size()) + "\x00\x00" +
                good.substr(headerLength + data.size() + 2)),
         data},
        {"resource CRC", Encode(good.substr(0, good.size() - 1) + char(good.back() ^ 0x40)), data},
        {"cut in the data fork", Encode(good.substr(0, headerLength + 5)), data.substr(0, 5)},
        {"run-length code at the very end", Encode(good.substr(0, headerLength + 3) + "\x90", true),
         data.substr(0, 3)},
        {"run-length code after the last byte", Encode(good.substr(0, good.size() - 1) + "\x90", true), data},
        {"data fork longer than the text",
         [&] {
             Bytes header = good.substr(0, headerLength - 2);
             // The data length sits 10 bytes before the end of the header with its CRC: two
             // lengths of 4 and the CRC of 2. The CRC is then computed anew, so the header passes
             // and the failure comes from the huge length alone.
             header.replace(headerLength - 10, 4, "\xFF\xFF\xFF\xFF");
             return Encode(WithCrc(header) + data);
         }(),
         data},
        {"bad character", ":!!!!~\n", ""},
        {"no colon line", "no binhex here\n", ""},
    };
    for (const Case& c : cases) {
        const Result r = ScanAndDecode(Mail(c.binhex));
        EXPECT_FALSE(r.scanned) << c.what;
        // A failed scan must leave both the line index and the name as the caller passed them.
        EXPECT_EQ(r.nextLine, 3) << c.what;
        EXPECT_EQ(r.name, "unchanged") << c.what;
        EXPECT_FALSE(r.decoded) << c.what;
        EXPECT_EQ(r.written, c.written) << c.what;
    }
    // No start line at all, and a start index past the end.
    EXPECT_FALSE(ScanAndDecode("just text\n").scanned);
    EXPECT_FALSE(ScanAndDecode(Mail(Encode(good)), 99).scanned);
    // The undamaged stream succeeds, so the failures above come from the damage and not from the
    // fixture.
    EXPECT_TRUE(ScanAndDecode(Mail(Encode(good))).scanned);
}

TEST(BinHexDecoder, LineIndexOutsideTheTextIsClipped)
{
    CTestFolder folder;
    const std::string mail = Mail(Encode(Stream("n", "abc", "")));
    ParsedMail parsed(mail);
    parsed.lengths[parsed.lengths.GetSize() - 1] = 100000; // a last line that claims more than there is
    CMemFile file;
    EXPECT_TRUE(BinHexDecode(parsed.Lines(), 0, file));
    EXPECT_EQ(file.GetLength(), 3u);
}

TEST(BinHexDecoder, OlderHexadecimalForm)
{
    // The uncompressed form is checked by the low byte of the sum over both forks: "Hello" adds up
    // to 1F4, and the resource bytes 00 FF make it 2F3, hence F3. A CRC line does not replace the
    // checksum there, while the compressed form goes by its CRC and succeeds although its checksum
    // line says 0.
    struct Case {
        const char* what;
        const char* body;
        BOOL ok;
        Bytes written;
    } cases[] = {
        {"uncompressed",
         "#TEXTttxt$0100\n***DATA\n48656C6C6F\n***END\n***RESOURCE\n00FF\n***END\n***CRC:0\n***CHECKSUM:F3\n",
         TRUE, "Hello"},
        {"checksum compares the low byte", "#TEXTttxt$0100\n***DATA\n48656C6C6F\n***END\n***CHECKSUM:1F4\n",
         TRUE, "Hello"},
        {"wrong checksum", "#TEXTttxt$0100\n***DATA\n48656C6C6F\n***END\n***CHECKSUM:F5\n", FALSE, "Hello"},
        {"no checksum line", "#TEXTttxt$0100\n***DATA\n48656C6C6F\n***END\n***CRC:1F4\n", FALSE, "Hello"},
        {"lower-case digits", "#TEXTttxt$0100\n***DATA\n48656c6C6F\n***END\n***CHECKSUM:F3\n", FALSE, "He"},
        {"short header line", "#x\n***DATA\n4142\n***END\n***CHECKSUM:83\n", TRUE, "AB"},
        {"compressed",
         "#TEXTttxt$0000\n***COMPRESSED\n***DATA\n`TAI(0``\n***END\n***CHECKSUM:0\n***CRC:AB48\n", TRUE,
         "Hi!"},
        {"compressed, wrong CRC", "#TEXTttxt$0000\n***COMPRESSED\n***DATA\n`TAI(0``\n***END\n***CRC:AB49\n",
         FALSE, "Hi!"},
        // A count larger than the line reads blanks (zeros) for the missing characters.
        {"compressed, short line", "#\n***COMPRESSED\n***DATA\n`@\n***END\n***CRC:0\n", TRUE, Bytes(2, '\0')},
    };
    for (const Case& c : cases) {
        const std::string mail = "題名：old\n\n" + std::string(kHeaderLine) + "\n" + c.body + "after\n";
        // The start is the blank line above the header line, which is at index 2; the body begins
        // at 3.
        const Result r = ScanAndDecode(mail, 1);
        EXPECT_EQ(r.scanned, c.ok) << c.what;
        EXPECT_EQ(r.decoded, c.ok) << c.what;
        EXPECT_EQ(r.written, c.written) << c.what;
        // This form yields no file name, so a successful scan empties the marker text.
        if (c.ok) {
            EXPECT_EQ(r.name, "") << c.what;
            EXPECT_EQ(r.nextLine, 3 + LineCount(c.body)) << c.what;
        }
    }
}

} // namespace
