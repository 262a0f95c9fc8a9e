#pragma once
// Byte fixtures for archive tests: "FFFF 0200 'CName'" gives the bytes as written (hex pairs in
// file order, ASCII between single quotes), the bytes that a memory file holds, and stored forms
// written and read through an archive on a memory file.
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/CObject.h"
#include "platform/base/Types.h"
#include <concepts>
#include <cstdio>
#include <string>
#include <utility>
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

// The pieces of the class library's stored forms: a short string (one length byte), a WORD and a
// DWORD little-endian, a new class with schema 0 (it takes the next object index) and a
// reference to an earlier one.
inline Bytes Str(const std::string& text)
{
    Bytes bytes{BYTE(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

inline Bytes W(WORD v)
{
    return Bytes{BYTE(v), BYTE(v >> 8)};
}

inline Bytes D(DWORD v)
{
    Bytes bytes = W(WORD(v));
    const Bytes high = W(WORD(v >> 16));
    bytes.insert(bytes.end(), high.begin(), high.end());
    return bytes;
}

inline Bytes NewClass(const std::string& name)
{
    Bytes bytes = Hex("FFFF 0000");
    const Bytes length = W(WORD(name.size()));
    bytes.insert(bytes.end(), length.begin(), length.end());
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

inline Bytes ClassRef(WORD index)
{
    return W(WORD(0x8000 | index));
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

// A step that writes to or reads from an archive.
template <class Fn>
concept ArchiveStep = std::invocable<Fn&, CArchive&>;

// What write puts through a storing archive.
template <ArchiveStep Fn> Bytes Store(Fn&& write, int bufferSize = 4096)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, bufferSize);
    write(ar);
    ar.Close();
    return Contents(file);
}

// Lets read take the bytes through a loading archive.
template <ArchiveStep Fn> void Load(Bytes bytes, Fn&& read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

// An object's stored form, and an object loaded from one.
template <std::derived_from<CObject> T> Bytes Store(T& object)
{
    return Store([&](CArchive& ar) { object.Serialize(ar); });
}
template <std::derived_from<CObject> T> void Load(T& object, Bytes bytes)
{
    Load(std::move(bytes), [&](CArchive& ar) { object.Serialize(ar); });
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
