#pragma once
// Bytes the mail tests hand our encoders and the reference tools (tests/support/ReferenceTool.h).
#include "platform/base/Collections.h"

#include <string>

// The lines as a file: every line followed by CR LF, as they are uploaded.
inline std::string JoinMailLines(const CStringArray& lines)
{
    std::string text;
    for (int i = 0; i < lines.GetSize(); ++i) {
        text.append(static_cast<const char*>(lines[i]), size_t(lines[i].GetLength()));
        text += "\r\n";
    }
    return text;
}

inline std::string Ramp(size_t length, unsigned start = 0)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = char((start + i) & 0xFF);
    return bytes;
}
