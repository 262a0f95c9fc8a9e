#pragma once
// Stored forms of the access files for the tests: the archive's strings, numbers and class tags, and
// a data folder with an application object to load and save in.
#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

// Short strings: one length byte.
inline Bytes Str(const std::string& text)
{
    Bytes bytes;
    bytes.reserve(text.size() + 1);
    bytes.push_back(BYTE(text.size()));
    for (char c : text)
        bytes.push_back(BYTE(c));
    return bytes;
}

inline Bytes W(WORD v)
{
    return Bytes{BYTE(v), BYTE(v >> 8)};
}

inline Bytes D(DWORD v)
{
    return W(WORD(v)) + W(WORD(v >> 16));
}

// A new class with schema 0 (it takes the next object index), and a reference to an earlier one.
inline Bytes NewClass(const std::string& name)
{
    return Hex("FFFF 0000") + W(WORD(name.size())) + Bytes(name.begin(), name.end());
}

inline Bytes ClassRef(WORD index)
{
    return W(WORD(0x8000 | index));
}

class AccessFileTest : public ::testing::Test {
protected:
    AccessFileTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    void WriteFile(const std::string& name, const Bytes& bytes)
    {
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    Bytes ReadFile(const std::string& name) const
    {
        const std::string text = m_folder.Read(name);
        return Bytes(text.begin(), text.end());
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMessageBoxResponder m_boxes; // a box that a test does not expect fails it
};
