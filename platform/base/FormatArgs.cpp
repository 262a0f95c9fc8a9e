/*
 * Expands a printf-style format into text appended to out. The main loop copies plain characters,
 * parses each conversion into a fresh Spec, and lets a switch on its letter pick the formatter.
 * One reader hands out the arguments in order, and '*' widths and precisions draw from it too, so
 * a conversion must be parsed in full before its value is read. The formatters for numbers split
 * their text into prefix and body, and Pad alone applies the width.
 */
#include "platform/base/FormatArgs.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%f" then takes 6 decimals and "%.0f"
    // none.
    int precision = -1;
    enum Length { kDefault, kShort, kChar, kLong, kLongLong } length = kDefault;
    char conv = 0;
};

// Running out of arguments is no error: Next gives nullptr without moving, and the formatters fall
// back to zero or "(null)". A format with too few arguments therefore never reads past the array.
class ArgReader {
public:
    ArgReader(const FormatArg* args, size_t count) : args_(args), count_(count) {}
    const FormatArg* Next() { return pos_ < count_ ? &args_[pos_++] : nullptr; }
    // An unsigned value keeps its bit pattern here, so the casts in FormatInteger recover it. A
    // double loses its fraction, and a string or pointer is used up but counts as 0.
    std::int64_t NextInt()
    {
        const FormatArg* a = Next();
        if (!a)
            return 0;
        switch (a->kind) {
        case FormatArg::kSigned:
            return a->i;
        case FormatArg::kUnsigned:
            return std::int64_t(a->u);
        case FormatArg::kDouble:
            return std::int64_t(a->d);
        default:
            return 0;
        }
    }

private:
    const FormatArg* args_;
    size_t count_;
    size_t pos_ = 0;
};

// The prefix is kept apart from the body so that zeros go between them: width 6 with "-" and "42"
// gives "-00042". Left alignment wins over the zero flag, and text longer than the width is never
// cut.
void Pad(std::string& out, const Spec& spec, const std::string& prefix, const std::string& body, bool numeric)
{
    size_t len = prefix.size() + body.size();
    size_t fill = spec.width > 0 && size_t(spec.width) > len ? size_t(spec.width) - len : 0;
    if (spec.left) {
        out += prefix;
        out += body;
        out.append(fill, ' ');
    } else if (spec.zero && numeric) {
        out += prefix;
        out.append(fill, '0');
        out += body;
    } else {
        out.append(fill, ' ');
        out += prefix;
        out += body;
    }
}

std::string Digits(std::uint64_t v, int base, bool upper)
{
    // Even base 2 needs only 64 characters for 64 bits, so to_chars cannot run out of room.
    char buf[72];
    auto r = std::to_chars(buf, buf + sizeof buf, v, base);
    std::string s(buf, r.ptr);
    if (upper)
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    return s;
}

void FormatInteger(std::string& out, const Spec& spec, ArgReader& reader)
{
    std::int64_t raw = reader.NextInt();
    bool isSigned = spec.conv == 'd' || spec.conv == 'i';
    std::uint64_t magnitude;
    bool negative = false;
    // The argument is cut to the size the format names, whatever size was passed: "%hd" of 40000
    // prints 40000 - 65536 = -25536.
    if (isSigned) {
        std::int64_t v;
        switch (spec.length) {
        case Spec::kLongLong:
            v = raw;
            break;
        case Spec::kShort:
            v = std::int16_t(raw);
            break;
        case Spec::kChar:
            v = std::int8_t(raw);
            break;
        default:
            v = std::int32_t(raw);
            break; // "%ld" is 32 bits, as on Win32
        }
        negative = v < 0;
        // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose positive
        // counterpart does not fit a signed one.
        magnitude = negative ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    } else {
        // A negative argument shows its two's complement bits at the chosen size: -1 gives
        // ffffffff for "%x" and ff for "%hhx".
        switch (spec.length) {
        case Spec::kLongLong:
            magnitude = std::uint64_t(raw);
            break;
        case Spec::kShort:
            magnitude = std::uint16_t(raw);
            break;
        case Spec::kChar:
            magnitude = std::uint8_t(raw);
            break;
        default:
            magnitude = std::uint32_t(raw);
            break;
        }
    }
    int base = (spec.conv == 'x' || spec.conv == 'X') ? 16 : spec.conv == 'o' ? 8 : 10;
    std::string body = Digits(magnitude, base, spec.conv == 'X');
    // For integers the precision is a minimum digit count: "%.5d" of 42 gives 00042, and "%.0d" of
    // 0 gives no digits.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            body.clear();
        if (body.size() < size_t(spec.precision))
            body.insert(0, size_t(spec.precision) - body.size(), '0');
    }
    std::string prefix;
    if (negative)
        prefix = "-";
    else if (isSigned && spec.plus)
        prefix = "+";
    else if (isSigned && spec.space)
        prefix = " ";
    if (spec.alt && magnitude != 0 && base == 16)
        prefix += spec.conv == 'X' ? "0X" : "0x";
    // This follows the precision step so that a zero already put in front is not doubled, and
    // "%#.0o" of 0 still prints 0.
    if (spec.alt && base == 8 && (body.empty() || body[0] != '0'))
        body.insert(0, "0");
    // A precision switches the zero flag off, on a copy because the caller's spec is const:
    // "%08.3d" of 5 gives five spaces and 005.
    Spec s = spec;
    if (spec.precision >= 0)
        s.zero = false;
    Pad(out, s, prefix, body, true);
}

void FormatDouble(std::string& out, const Spec& spec, ArgReader& reader)
{
    const FormatArg* a = reader.Next();
    double v = 0;
    // Integers are converted, so "%f" accepts them; a missing, string or pointer argument prints
    // as 0.
    if (a)
        v = a->kind == FormatArg::kDouble     ? a->d
            : a->kind == FormatArg::kSigned   ? double(a->i)
            : a->kind == FormatArg::kUnsigned ? double(a->u)
                                              : 0.0;
    int precision = spec.precision >= 0 ? spec.precision : 6;
    std::chars_format fmt = std::chars_format::fixed;
    char lower = char(spec.conv | 0x20);
    if (lower == 'e')
        fmt = std::chars_format::scientific;
    else if (lower == 'g') {
        // Here the precision counts significant digits, and 0 is taken as 1.
        fmt = std::chars_format::general;
        if (precision == 0)
            precision = 1;
    }
    // signbit, unlike v < 0, also sees the sign of negative zero, so "%.1f" of -0.0 prints -0.0.
    bool negative = std::signbit(v);
    double magnitude = negative ? -v : v;
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, fmt, precision);
    std::string body = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("inf");
    if (spec.conv == 'E' || spec.conv == 'G')
        for (char& c : body)
            if (c == 'e')
                c = 'E';
    if (lower == 'e' || lower == 'g') {
        // printf writes at least two exponent digits.
        size_t e = body.find_first_of("eE");
        // The bound keeps the subtraction below from wrapping. In "1e+5" the e is at 1, leaving 4
        // - 3 = 1 digit, so a 0 goes in at 3 and gives "1e+05".
        if (e != std::string::npos && e + 2 < body.size() + 1) {
            size_t digits = body.size() - (e + 2);
            if (digits == 1)
                body.insert(e + 2, "0");
        }
    }
    std::string prefix = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
    Pad(out, spec, prefix, body, true);
}

// The precision is a maximum in bytes: "%.3s" of "abcdef" gives "abc", and it shortens "(null)" as
// well. The zero flag has no effect, since the body is not numeric.
void FormatString(std::string& out, const Spec& spec, ArgReader& reader)
{
    const FormatArg* a = reader.Next();
    const char* s = (a && a->kind == FormatArg::kString) ? a->s : nullptr;
    std::string body = s ? std::string(s) : std::string("(null)");
    if (spec.precision >= 0 && body.size() > size_t(spec.precision))
        body.resize(size_t(spec.precision));
    Pad(out, spec, "", body, false);
}

void FormatChar(std::string& out, const Spec& spec, ArgReader& reader)
{
    std::int64_t v = reader.NextInt();
    // Built by count rather than from a C string, so a zero byte is still written and counts
    // towards the width.
    std::string body(1, char(v & 0xFF));
    Pad(out, spec, "", body, false);
}

void FormatPointer(std::string& out, const Spec& spec, ArgReader& reader)
{
    const FormatArg* a = reader.Next();
    std::uint64_t v = 0;
    if (a)
        v = a->kind == FormatArg::kPointer ? std::uint64_t(reinterpret_cast<std::uintptr_t>(a->p)) : a->u;
    // Pointers print in upper case without "0x", filled to the full pointer size: 0x1F becomes
    // 000000000000001F where pointers have 8 bytes.
    std::string body = Digits(v, 16, true);
    if (body.size() < sizeof(void*) * 2)
        body.insert(0, sizeof(void*) * 2 - body.size(), '0');
    Pad(out, spec, "", body, false);
}

// Parses one conversion after '%'; returns the position after it, or nullptr for an incomplete one.
const char* ParseSpec(const char* p, Spec& spec, ArgReader& reader)
{
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" sets the zero
    // flag and leaves 8 as the width.
    for (;; ++p) {
        if (*p == '-')
            spec.left = true;
        else if (*p == '+')
            spec.plus = true;
        else if (*p == ' ')
            spec.space = true;
        else if (*p == '#')
            spec.alt = true;
        else if (*p == '0')
            spec.zero = true;
        else
            break;
    }
    if (*p == '*') {
        int w = int(reader.NextInt());
        // A negative width from an argument means left alignment: -6 acts like "%-6".
        if (w < 0) {
            spec.left = true;
            w = -w;
        }
        spec.width = w;
        ++p;
    } else {
        while (*p >= '0' && *p <= '9')
            spec.width = spec.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
        ++p;
        // A dot without digits means precision 0. A negative value from '*' acts as if none were
        // given, because the formatters test for >= 0.
        spec.precision = 0;
        if (*p == '*') {
            spec.precision = int(reader.NextInt());
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                spec.precision = spec.precision * 10 + (*p++ - '0');
        }
    }
    // The longer forms are tested before the single letters; otherwise the second l of "ll" would
    // be taken as the conversion.
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
        spec.length = Spec::kLongLong;
        p += 3;
    } else if (p[0] == 'l' && p[1] == 'l') {
        spec.length = Spec::kLongLong;
        p += 2;
    } else if (p[0] == 'h' && p[1] == 'h') {
        spec.length = Spec::kChar;
        p += 2;
    } else if (*p == 'l' || *p == 'L' || *p == 'w') {
        spec.length = Spec::kLong;
        ++p;
    } else if (*p == 'h') {
        spec.length = Spec::kShort;
        ++p;
    }
    // Returning p + 1 here would step past the terminator.
    if (*p == '\0')
        return nullptr;
    spec.conv = *p;
    return p + 1;
}

} // namespace

void FormatWithArgs(std::string& out, const char* fmt, const FormatArg* args, size_t count)
{
    ArgReader reader(args, count);
    for (const char* p = fmt; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        // Handled before parsing, so "%%" uses no argument.
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        Spec spec;
        const char* next = ParseSpec(p + 1, spec, reader);
        // A format that ends inside a conversion has that tail copied as it stands, from the '%'
        // on.
        if (!next) {
            out += p;
            return;
        }
        switch (spec.conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            FormatInteger(out, spec, reader);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            FormatDouble(out, spec, reader);
            break;
        case 's':
        case 'S':
            FormatString(out, spec, reader);
            break;
        case 'c':
        case 'C':
            FormatChar(out, spec, reader);
            break;
        case 'p':
            FormatPointer(out, spec, reader);
            break;
        default:
            // The value argument is not consumed, so the next conversion gets it.
            out.append(p, next);
            break;
        }
        p = next;
    }
}
