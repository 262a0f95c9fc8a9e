#pragma once
// Texts of a script are UTF-8; resources hold them as UTF-16 (little-endian in the binary).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Nothing for bytes that are not UTF-8 (bad sequences, overlong forms, surrogates).
std::optional<std::u16string> RcUtf8ToUtf16(const std::string& utf8);

void RcAppendWord(std::vector<std::uint8_t>& data, std::uint16_t value);
