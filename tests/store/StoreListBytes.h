#pragma once
// Stored forms of the store's list files for the tests: strings and class tags of the class
// library's archive, and a data folder with an application object to load and save in.
#include "../support/ArchiveBytes.h"
#include "../support/TestFolder.h"
#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include <string>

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
