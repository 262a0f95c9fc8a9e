#pragma once
// Byte fixtures for archive tests: "FFFF 0200 'CName'" gives the bytes as written (hex pairs in
// file order, ASCII between single quotes), and the bytes that a memory file holds.
#include "platform/base/CMemFile.h"
#include "platform/base/Types.h"
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

inline Bytes Hex(const char* text)
{
    Bytes bytes;
    int pending = -1;
    for (const char* p = text; *p; ++p) {
        if (*p == '\'') {
            for (++p; *p && *p != '\''; ++p)
                bytes.push_back(BYTE(*p));
            if (!*p)
                break;
            continue;
        }
        int digit = -1;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        if (digit < 0)
            continue;
        if (pending < 0) {
            pending = digit;
        } else {
            bytes.push_back(BYTE(pending * 16 + digit));
            pending = -1;
        }
    }
    return bytes;
}

inline Bytes& operator+=(Bytes& a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    return a += b;
}

inline Bytes Contents(CMemFile& file)
{
    const DWORD position = file.GetPosition();
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    file.Seek(LONG(position), CFile::begin);
    return bytes;
}

// The first difference, for a readable failure message on long fixtures.
inline std::string FirstDifference(const Bytes& actual, const Bytes& expected)
{
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    if (i == actual.size() && i == expected.size())
        return "equal";
    char text[96];
    std::snprintf(text, sizeof text, "differ at offset %zu of %zu/%zu: %02X vs %02X", i, actual.size(),
                  expected.size(), i < actual.size() ? actual[i] : 0, i < expected.size() ? expected[i] : 0);
    return text;
}
