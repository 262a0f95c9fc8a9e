#pragma once
// Texts of a script are UTF-8; resources hold them as UTF-16 (little-endian in the binary), or
// as code page 932 where the class library reads them as ANSI bytes (DLGINIT).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Nothing for bytes that are not UTF-8 (bad sequences, overlong forms, surrogates).
std::optional<std::u16string> RcUtf8ToUtf16(const std::string& utf8);
// Through iconv; nothing for bytes that are not UTF-8 or characters that CP932 lacks.
std::optional<std::string> RcUtf8ToCp932(const std::string& utf8);
// ASCII letters only: multi-byte UTF-8 sequences never hold ASCII bytes.
std::string RcAsciiUpper(std::string text);

void RcAppendWord(std::vector<std::uint8_t>& data, std::uint16_t value);
void RcAppendDword(std::vector<std::uint8_t>& data, std::uint32_t value);
// The units and a terminating zero unit.
void RcAppendUtf16z(std::vector<std::uint8_t>& data, const std::u16string& text);
// Zero bytes up to the next multiple of 4 of the size.
void RcAlignDword(std::vector<std::uint8_t>& data);
