#pragma once
// What the whole-access tests share: tavixsim on a free port, a data folder prepared by qvxprep,
// quilvex started with /AQ on it, offscreen, until it quits by itself; the files it leaves and the
// host's record of what it was sent.
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "platform/base/CFile.h"
#include "platform/base/Resources.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

constexpr long kSessionMs = 60000;

class SessionTest : public ::testing::Test {
protected:
    SessionTest()
    {
        m_folder.MakeFolder("fixture");
        m_folder.MakeFolder("runtime");
        chmod(m_folder.Path("runtime").c_str(), 0700);
        m_folder.Write("fixture/users.txt", "QVX00001 secret unread-mail\n");
        m_folder.Write("fixture/news.txt", "= 1 Spring rates\nrates line\n= 2 Maintenance\nmaint line\n");
    }

    // The host with the flags; what it printed first ("port N" or "pty PATH"), without the word.
    std::string StartHost(std::vector<std::string> flags)
    {
        std::vector<std::string> arguments = {"--fixture", m_folder.Path("fixture"), "--record",
                                              m_folder.Path("record.txt")};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        m_host = std::make_unique<CChildProgram>(BuildFolder() + "/../hostsim/tavixsim", arguments);
        const std::string output = m_host->ReadUntil("\n");
        const size_t blank = output.find(' '), end = output.find('\n');
        return blank == std::string::npos || end == std::string::npos
                   ? std::string()
                   : output.substr(blank + 1, end - blank - 1);
    }
    std::string StartTelnetHost(std::vector<std::string> flags = {})
    {
        flags.insert(flags.begin(), {"--port", "0"});
        return StartHost(flags);
    }
    bool Prepare(std::vector<std::string> flags, const char* password = "secret")
    {
        std::vector<std::string> arguments = {"--folder", m_folder.Path("data"), "--password", password};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        CChildProgram prepare(BuildFolder() + "/../hostsim/qvxprep", arguments);
        const int code = prepare.Wait(10000);
        EXPECT_EQ(code, 0) << prepare.Output();
        return code == 0;
    }
    // What the program keeps in its data folder, written or read there as the program does it.
    template <class Work> void InDataFolder(Work&& work)
    {
        CQuilvexApp app;
        app.m_strDataFolder = m_folder.Path("data").c_str();
        const CString before = GetCurrentDirectoryString();
        SetCurrentDirectory(app.m_strDataFolder);
        work(app);
        SetCurrentDirectory(before);
    }
    // Reservations written as the program keeps them.
    void Reserve(const std::vector<CToDoItem*>& items)
    {
        InDataFolder([&](CQuilvexApp&) {
            CToDoList list;
            for (CToDoItem* item : items)
                list.AddSorted(item);
            EXPECT_TRUE(list.Save());
        });
    }
    std::vector<std::string> Reservations()
    {
        CToDoList list;
        InDataFolder([&](CQuilvexApp&) { list.Load(); });
        std::vector<std::string> out;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* item = static_cast<CToDoItem*>(list.GetNext(pos));
            out.push_back(std::string(item->m_strArea.GetString()) + " " + std::to_string(item->m_nOpCode) +
                          " " + item->m_strParam[0].GetString());
        }
        return out;
    }
    // quilvex /AQ on the data folder; its exit code.
    int RunAccess()
    {
        CChildProgram quilvex(BuildFolder() + "/../app/quilvex", {"/AQ", m_folder.Path("data")},
                              {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + m_folder.Path("runtime"),
                               "QUILVEX_PROFILE=" + m_folder.Path("quilvex.ini")});
        const int code = quilvex.Wait(kSessionMs);
        m_output = quilvex.Output();
        return code;
    }
    std::string Data(const char* name) const
    {
        const std::string path = std::string("data/") + name;
        return m_folder.Exists(path) ? m_folder.Read(path) : "";
    }
    std::string Record() const { return m_folder.Exists("record.txt") ? m_folder.Read("record.txt") : ""; }
    // The messages of the error log's entries, in order.
    std::vector<std::string> Logged() const { return ErrorLogMessages(Data("ERRORLOG.TXT")); }

    CTestFolder m_folder;
    std::unique_ptr<CChildProgram> m_host;
    std::string m_output;
};
