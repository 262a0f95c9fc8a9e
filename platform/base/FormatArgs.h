#pragma once
// The printf-style engine behind CString::Format and wsprintf. Arguments carry their own type, so
// "%ld" reads 32 bits as Win32 does, and numbers are formatted without regard to the C locale.
#include "platform/base/Types.h"
#include <cstring>
#include <string>
#include <type_traits>

struct FormatArg {
    enum Kind { kSigned, kUnsigned, kDouble, kString, kPointer } kind = kSigned;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        const char* s;
        const void* p;
    };
    FormatArg() : i(0) {}
};

template <class T> FormatArg MakeFormatArg(const T& value)
{
    FormatArg a;
    if constexpr (std::is_same_v<T, bool>) {
        a.kind = FormatArg::kSigned;
        a.i = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
        a.kind = FormatArg::kSigned;
        a.i = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        a.kind = FormatArg::kSigned;
        a.i = value;
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = FormatArg::kUnsigned;
        a.u = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = FormatArg::kDouble;
        a.d = double(value);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        a.kind = FormatArg::kString;
        a.s = static_cast<const char*>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        a.kind = FormatArg::kString;
        a.s = value.c_str();
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        a.kind = FormatArg::kPointer;
        a.p = value;
    } else {
        static_assert(std::is_pointer_v<T>, "type cannot be formatted");
    }
    return a;
}

// Formats fmt with args into out (appended). Unknown conversions are copied as they stand.
void FormatWithArgs(std::string& out, const char* fmt, const FormatArg* args, size_t count);

template <class... A> std::string FormatToStdString(const char* fmt, const A&... args)
{
    std::string out;
    if constexpr (sizeof...(A) == 0) {
        FormatWithArgs(out, fmt, nullptr, 0);
    } else {
        const FormatArg list[] = {MakeFormatArg(args)...};
        FormatWithArgs(out, fmt, list, sizeof...(A));
    }
    return out;
}

// wsprintf/sprintf into a caller's buffer; returns the number of bytes written (without the zero).
template <class... A> int wsprintf(char* buffer, const char* fmt, const A&... args)
{
    std::string s = FormatToStdString(fmt, args...);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return int(s.size());
}
