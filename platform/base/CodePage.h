#pragma once
// Conversions between code page 932 and Unicode, for the boundaries only: Linux file names, the
// resource compiler's UTF-16 and the screen. Every conversion goes through glibc's iconv (CP932).
#include <string>

// Bytes that have no mapping become "?" (CP932 output) or U+FFFD (UTF-8 output); never throws.
std::string Cp932ToUtf8(const std::string& cp932);
std::string Utf8ToCp932(const std::string& utf8);
std::u16string Cp932ToUtf16(const std::string& cp932);
std::string Utf16ToCp932(const std::u16string& utf16);
