// Conversions through glibc's iconv. Other Shift_JIS decoders disagree with it on the control codes
// 0x1A, 0x1C and 0x7F, and the bytes that reach files and the line must stay as the program wrote them.
#include "platform/base/CodePage.h"

#include "platform/base/Mbcs.h"
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <string_view>

namespace {

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor per direction and thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in to out. At a sequence that is invalid or has no mapping, skip(rest) tells how many
    // input bytes make the bad character and the replacement bytes are written in its place.
    template <class Skip> std::string Run(std::string_view in, std::string_view replacement, Skip skip) const
    {
        std::string out;
        if (m_cd == iconv_t(-1)) // glibc without its gconv modules: nothing sensible to give
            return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 3 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc != size_t(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (srcLeft == 0)
                break;
            // EILSEQ or EINVAL (a character cut off at the end): replace it and go on.
            size_t bad = skip(std::string_view(src, srcLeft));
            src += bad;
            srcLeft -= bad;
            if (out.size() - used < replacement.size() + 16)
                out.resize(out.size() * 2 + replacement.size() + 16);
            std::memcpy(out.data() + used, replacement.data(), replacement.size());
            used += replacement.size();
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t m_cd;
};

bool IsCp932Trail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// A lead byte with a proper trail byte is one unmapped character; anything else is one bad byte, so
// a damaged lead byte never swallows the line end after it.
size_t SkipCp932(std::string_view rest)
{
    if (rest.size() >= 2 && _ismbblead(BYTE(rest[0])) && IsCp932Trail(BYTE(rest[1])))
        return 2;
    return 1;
}

// A whole well-formed UTF-8 character that CP932 lacks, or else a single bad byte.
size_t SkipUtf8(std::string_view rest)
{
    unsigned char c = BYTE(rest[0]);
    size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 1;
    if (c >= 0xF5 || length > rest.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if ((BYTE(rest[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// One code unit, or a surrogate pair that CP932 lacks.
size_t SkipUtf16(std::string_view rest)
{
    if (rest.size() < 2)
        return rest.size();
    char16_t unit;
    std::memcpy(&unit, rest.data(), 2);
    if (unit >= 0xD800 && unit <= 0xDBFF && rest.size() >= 4) {
        char16_t next;
        std::memcpy(&next, rest.data() + 2, 2);
        if (next >= 0xDC00 && next <= 0xDFFF)
            return 4;
    }
    return 2;
}

const char16_t kReplacementUnit = 0xFFFD;
const std::string_view kReplacementUtf16(reinterpret_cast<const char*>(&kReplacementUnit), 2);

} // namespace

std::string Cp932ToUtf8(const std::string& cp932)
{
    thread_local const Converter conv("UTF-8", "CP932");
    return conv.Run(cp932, "\xEF\xBF\xBD", SkipCp932);
}

std::string Utf8ToCp932(const std::string& utf8)
{
    thread_local const Converter conv("CP932", "UTF-8");
    return conv.Run(utf8, "?", SkipUtf8);
}

std::u16string Cp932ToUtf16(const std::string& cp932)
{
    thread_local const Converter conv(kUtf16Native, "CP932");
    std::string bytes = conv.Run(cp932, kReplacementUtf16, SkipCp932);
    std::u16string out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::string Utf16ToCp932(const std::u16string& utf16)
{
    thread_local const Converter conv("CP932", kUtf16Native);
    std::string_view in(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    return conv.Run(in, "?", SkipUtf16);
}
