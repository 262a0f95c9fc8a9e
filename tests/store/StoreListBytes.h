#pragma once
// Stored forms of the store's list files for the tests: strings and class tags of the class
// library's archive, and a data folder with an application object to load and save in.
#include "../support/ArchiveBytes.h"
#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include <string>

// The class library's string form (short strings: one length byte).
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

class StoreListTest : public ::testing::Test {
protected:
    StoreListTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }

    void WriteFile(const std::string& name, const Bytes& bytes)
    {
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    Bytes ReadFile(const std::string& name)
    {
        const std::string text = m_folder.Read(name);
        return Bytes(text.begin(), text.end());
    }

    CTestFolder m_folder;
    CQuilvexApp m_app;
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
};
