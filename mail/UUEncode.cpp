/*
 * Encodes one uuencode line in a fixed local buffer, three bytes at a time, so the output after
 * the length character comes in whole groups of four.
 */
#include "mail/UUEncode.h"

CString UuencodeLine(const BYTE* data, int length)
{
    // A full line of 45 bytes makes 15 groups, 60 characters; with the length character it takes
    // 61 of the 62.
    char buffer[2 + (kUuencodeLineBytes + 2) / 3 * 4];
    char* out = buffer;
    *out++ = UuencodeChar(length);
    for (int i = 0; i < length; i += 3) {
        // A short last group is filled with zero bytes, as uuencode does.
        const BYTE b0 = data[i];
        const BYTE b1 = i + 1 < length ? data[i + 1] : 0;
        const BYTE b2 = i + 2 < length ? data[i + 2] : 0;
        *out++ = UuencodeChar(b0 >> 2);
        *out++ = UuencodeChar((b0 << 4 | b1 >> 4) & 0x3F);
        *out++ = UuencodeChar((b1 << 2 | b2 >> 6) & 0x3F);
        *out++ = UuencodeChar(b2 & 0x3F);
    }
    return CString(buffer, int(out - buffer));
}
