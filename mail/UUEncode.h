#pragma once
// The uuencode line form shared by the mail encoder and decoders: a length character, then four
// characters per three bytes, each 6-bit value v written as 0x20 + v and 0 written as "`" so that
// no line carries trailing blanks that a mail host might strip.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

// Bytes per full line; 45 bytes give 61 characters.
inline constexpr int kUuencodeLineBytes = 45;

inline char UuencodeChar(int value)
{
    value &= 0x3F;
    return value == 0 ? '`' : char(0x20 + value);
}

// The 6-bit value of a character; both " " and "`" read as 0.
inline int UudecodeValue(BYTE ch)
{
    return (ch - 0x20) & 0x3F;
}

// One encoded line of length bytes (0..kUuencodeLineBytes), without a line end.
CString UuencodeLine(const BYTE* data, int length);
