/*
 * Converts script texts to the encodings resources use and appends binary fields to a byte vector.
 * The UTF-8 decoder is written out by hand and strict, while code page 932 goes through iconv. The
 * append functions build on RcAppendWord, so the low byte comes first whatever the host's byte
 * order.
 */
#include "platform/rc/RcText.h"

#include <cerrno>
#include <iconv.h>

std::optional<std::u16string> RcUtf8ToUtf16(const std::string& utf8)
{
    std::u16string result;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int length;
        char32_t code;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            // 0xC0 and 0xC1 could only start overlong forms of ASCII, and 0x80 to 0xBF are
            // followers, so none of them may lead.
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            code = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused before its followers are read.
        if (i + size_t(length) > utf8.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            unsigned char follower = static_cast<unsigned char>(utf8[i + size_t(k)]);
            if ((follower & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (follower & 0x3F);
        }
        // Indexed by sequence length: the smallest code that needs that many bytes. E0 80 80
        // decodes to 0, below 0x800, and is refused as overlong.
        static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            return std::nullopt;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits give 0xD83D and its lower ten 0xDE00.
            code -= 0x10000;
            result += char16_t(0xD800 + (code >> 10));
            result += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            result += char16_t(code);
        }
        i += size_t(length);
    }
    return result;
}

std::optional<std::string> RcUtf8ToCp932(const std::string& utf8)
{
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == iconv_t(-1))
        return std::nullopt;
    std::string result;
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, size_t(out - buffer));
        // E2BIG only means that the buffer is full: what it holds has been appended, and the next
        // round goes on from the advanced input pointer. Other errors, such as a sequence cut
        // short, end the conversion.
        if (done == size_t(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    if (!ok)
        return std::nullopt;
    return result;
}

std::string RcAsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

void RcAppendWord(std::vector<std::uint8_t>& data, std::uint16_t value)
{
    data.push_back(std::uint8_t(value & 0xFF));
    data.push_back(std::uint8_t(value >> 8));
}

void RcAppendDword(std::vector<std::uint8_t>& data, std::uint32_t value)
{
    RcAppendWord(data, std::uint16_t(value & 0xFFFF));
    RcAppendWord(data, std::uint16_t(value >> 16));
}

void RcAppendUtf16z(std::vector<std::uint8_t>& data, const std::u16string& text)
{
    for (char16_t unit : text)
        RcAppendWord(data, std::uint16_t(unit));
    RcAppendWord(data, 0);
}

void RcAlignDword(std::vector<std::uint8_t>& data)
{
    // Alignment counts from the start of the vector, so the data must begin at offset 0; size 6
    // grows to 8, and 8 stays.
    while (data.size() % 4 != 0)
        data.push_back(0);
}
