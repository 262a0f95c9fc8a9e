#pragma once
// Stored forms of the access files for the tests: the archive's strings, numbers and class tags, and
// a data folder with an application object to load and save in.
#include "app/QuilvexApp.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <string>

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
