// The external editor hand-off: the command line the helper splits back, the message file written
// and checked, the watch that takes a saved message back once, and the exit that keeps a last save.
// The real helper program starts a test editor that records its arguments and saves the file.
#include "editor/ExternalEditFileList.h"

#include "app/HelperLink.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/TextUtils.h"
#include "editor/ExternalEditorPlug.h"
#include "platform/base/CodePage.h"
#include "platform/os/Clock.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

const char kHyou[] = "\x95\x5c"; // 表: its trail byte is a backslash

// The last token of the line as the helper splits it.
std::vector<std::string> SplitAsHelper(const char* line)
{
    std::vector<std::string> tokens;
    for (int position = 0;;) {
        while (line[position] == ' ' || line[position] == '\t')
            ++position;
        if (!line[position])
            break;
        tokens.push_back(GetNextToken(line, position).str());
    }
    return tokens;
}

TEST(ExternalEditorCommandLineTest, ThePathComesBackAsExactlyTheLastArgument)
{
    const std::string paths[] = {
        "/data/UPLOAD/26122701.STX",
        "/my data/UPLOAD/26122701.STX",
        "/my\tdata/UPLOAD/26122701.STX",
        "/my\"data/UPLOAD/26122701.STX",
        "/a$(x);b/UPLOAD/26122701.STX",
        std::string("/") + kHyou + "/UPLOAD/26122701.STX",
        std::string("/") + kHyou + " " + kHyou + "/UPLOAD/26122701.STX",
    };
    const char* editors[] = {"vi", "my-editor -n +1", "\"/opt/an editor/edit\" -x"};
    for (const char* editor : editors) {
        for (const std::string& path : paths) {
            CString line;
            ASSERT_TRUE(BuildExternalEditorCommandLine(editor, path.c_str(), line)) << editor << " " << path;
            const std::vector<std::string> tokens = SplitAsHelper(line);
            std::vector<std::string> expected = SplitAsHelper(editor);
            expected.push_back(path);
            EXPECT_EQ(tokens, expected) << line.str();
        }
    }
}

TEST(ExternalEditorCommandLineTest, WhatCannotBeCarriedIsRefusedNeverCut)
{
    struct Case {
        const char* what;
        std::string editor, path;
    } cases[] = {
        {"no editor", "", "/data/A.STX"},
        {"blanks only", " \t ", "/data/A.STX"},
        {"a blank beside a quote", "vi", "/my \"data/A.STX"},
        {"a quote then a tab", "vi", "/my\"\tdata/A.STX"},
        {"too long for the block", "vi", "/" + std::string(kParamBlockTextMax - 3, 'a')},
        {"no path", "vi", ""},
    };
    for (const Case& c : cases) {
        CString line = "untouched";
        EXPECT_FALSE(BuildExternalEditorCommandLine(c.editor.c_str(), c.path.c_str(), line)) << c.what;
        EXPECT_EQ(line, "untouched") << c.what;
    }
    // The longest line that fits, with its terminator, is taken whole.
    CString line;
    const std::string longest = "/" + std::string(kParamBlockTextMax - 4, 'a');
    ASSERT_TRUE(BuildExternalEditorCommandLine("vi", longest.c_str(), line));
    EXPECT_EQ(line.GetLength(), int(kParamBlockTextMax));
}

// An application with its data folder, the reservation list, a running helper and a test editor
// on a PATH of the test's own.
class ExternalEditFileListTest : public ::testing::Test {
protected:
    CTestFolder m_folder;
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Path("run").c_str()};
    CScopedEnv m_path{"PATH", m_folder.Path("bin").c_str()};
    CManualClock m_clock{5000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
    CMessageBoxResponder m_boxes;
    std::string m_dataFolder; // on disk (UTF-8)

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.MakeFolder("run"));
        ASSERT_TRUE(m_folder.MakeFolder("bin"));
        // Records each argument and a NUL, appends a line to the last argument (the file), then
        // says it is done.
        WriteScript("bin/qvxedit", "printf '%s\\000' \"$@\" > '" + m_folder.Path("args") +
                                       "'\nfor last; do :; done\nprintf 'edited\\r\\n' >> \"$last\"\n: > '" +
                                       m_folder.Path("done") + "'");
        UseDataFolder("data");
        m_app.ReservationMessage = 0;
        m_app.EditorCommandLine = "qvxedit -n";
        m_app.m_pReservationList = GetReservationList();
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        GetReservationList()->DeleteAll();
        m_app.m_pReservationList = nullptr;
        m_link.StopHelper();
    }

    void WriteScript(const std::string& name, const std::string& body)
    {
        m_folder.Write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(m_folder.Path(name).c_str(), 0755);
    }
    // name is the disk's (UTF-8); the program sees it in code page 932.
    void UseDataFolder(const std::string& name)
    {
        m_dataFolder = m_folder.Path(name);
        ASSERT_TRUE(std::filesystem::create_directories(m_dataFolder + "/UPLOAD"));
        m_app.m_strDataFolder = Utf8ToCp932(m_dataFolder).c_str();
    }
    void StartHelper()
    {
        CString failure;
        ASSERT_TRUE(m_link.CreateParamBlock(failure)) << failure.str();
        ASSERT_GE(m_link.StartHelper(QVX_HELPER_FOLDER), 32u);
    }
    // The editor's arguments once it has saved (real time, a few seconds at most).
    std::vector<std::string> EditorArguments()
    {
        for (int i = 0; i < 500 && !m_folder.Exists("done"); ++i)
            ::usleep(10000);
        EXPECT_TRUE(m_folder.Exists("done"));
        std::filesystem::remove(m_folder.Path("done"));
        std::vector<std::string> args;
        const std::string bytes = m_folder.Read("args");
        for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(bytes.substr(start, end - start));
        return args;
    }
    // A save the file system's clock sees later than the hand-over.
    static void SavedLater(const CString& cp932Path, int seconds = 5)
    {
        const std::string path = Cp932ToUtf8(cp932Path.str());
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        const timeval times[2] = {{status.st_atime, 0}, {status.st_mtime + seconds, 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
    }
    // The editor's own save may fall in the second of the hand-over or after it: every watched file
    // is set back to its hand-over time, so only the saves a test makes count.
    void UnchangedSinceHandOver(CExternalEditFileList& list)
    {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const CExternalEditFile* entry = static_cast<CExternalEditFile*>(list.GetNext(pos));
            const std::string path = Cp932ToUtf8(entry->GetItem()->m_strParam[4].str());
            const timeval times[2] = {{time_t(entry->m_handOverTime.GetTime()), 0},
                                      {time_t(entry->m_handOverTime.GetTime()), 0}};
            ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
        }
    }
    CToDoItem* NewItem()
    {
        CToDoItem* item = new CToDoItem;
        item->m_strParam[0] = "FORUM";
        return item;
    }
    BOOL Open(CToDoItem* item, const char* text = "hello\r\n", BOOL takeBack = TRUE)
    {
        return m_list.OpenExternal(&m_link, m_app.EditorCommandLine, text, item, takeBack);
    }
    void PollAfter(DWORD milliseconds)
    {
        m_clock.Advance(milliseconds);
        m_list.Poll();
    }
    std::vector<UINT> Shown() const
    {
        std::vector<UINT> ids;
        for (const MessageBoxRequest& request : m_boxes.Shown())
            ids.push_back(request.messageId ? request.messageId : request.helpId);
        return ids;
    }

    CHelperLink m_link;
    CExternalEditFileList m_list;
};

TEST_F(ExternalEditFileListTest, DataFolderPathsArriveAsExactlyTheLastArgument)
{
    StartHelper();
    const std::string folders[] = {"a b", "a\tb", "a\"b", "$(x);", Cp932ToUtf8(kHyou)};
    for (const std::string& folder : folders) {
        UseDataFolder(folder);
        CToDoItem* item = NewItem();
        ASSERT_TRUE(Open(item)) << folder;
        const CString path = item->m_strParam[4];
        EXPECT_EQ(path.Left(m_app.m_strDataFolder.GetLength()), m_app.m_strDataFolder);
        const std::vector<std::string> args = EditorArguments();
        EXPECT_EQ(args, (std::vector<std::string>{"-n", Cp932ToUtf8(path.str())})) << folder;
        EXPECT_EQ(m_folder.Read(Cp932ToUtf8(path.str()).substr(m_folder.Root().size() + 1)),
                  "hello\r\nedited\r\n");
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(ExternalEditFileListTest, ASavedMessageIsTakenBackAtTheFirstPollAfterItsSave)
{
    StartHelper();
    CToDoItem* item = NewItem();
    ASSERT_TRUE(Open(item));
    EditorArguments();
    UnchangedSinceHandOver(m_list);
    // Saved within the second of the hand-over: not seen as a change.
    PollAfter(1000);
    EXPECT_EQ(m_list.GetCount(), 1);
    EXPECT_TRUE(GetReservationList()->IsEmpty());

    SavedLater(item->m_strParam[4]);
    PollAfter(999); // the gate holds
    EXPECT_EQ(m_list.GetCount(), 1);
    PollAfter(1);
    EXPECT_TRUE(m_list.IsEmpty());
    ASSERT_EQ(GetReservationList()->GetCount(), 1);
    EXPECT_EQ(GetReservationList()->GetHead(), item);
    EXPECT_TRUE(std::filesystem::exists(m_dataFolder + "/TODOLST2.DAT"));

    // Taken back once: a later save changes nothing.
    SavedLater(item->m_strParam[4], 10);
    PollAfter(1000);
    EXPECT_EQ(GetReservationList()->GetCount(), 1);
}

TEST_F(ExternalEditFileListTest, TwoMessagesAreTakenBackEachAtItsOwnSave)
{
    StartHelper();
    CToDoItem* first = NewItem();
    CToDoItem* second = NewItem();
    ASSERT_TRUE(Open(first, "one\r\n"));
    EditorArguments();
    ASSERT_TRUE(Open(second, "two\r\n"));
    EditorArguments();
    UnchangedSinceHandOver(m_list);
    EXPECT_NE(first->m_strParam[4], second->m_strParam[4]);

    SavedLater(second->m_strParam[4]);
    PollAfter(1000);
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.EntryAt(m_list.GetHeadPosition())->GetItem(), first);
    ASSERT_EQ(GetReservationList()->GetCount(), 1);
    EXPECT_EQ(GetReservationList()->GetHead(), second);

    SavedLater(first->m_strParam[4]);
    PollAfter(1000);
    EXPECT_TRUE(m_list.IsEmpty());
    EXPECT_EQ(GetReservationList()->GetCount(), 2);
}

TEST_F(ExternalEditFileListTest, TheExitRightAfterASaveKeepsItWithoutAsking)
{
    StartHelper();
    m_app.ReservationMessage = 1; // the exit asks nothing all the same
    CToDoItem* saved = NewItem();
    CToDoItem* unsaved = NewItem();
    ASSERT_TRUE(Open(saved));
    EditorArguments();
    ASSERT_TRUE(Open(unsaved));
    EditorArguments();
    UnchangedSinceHandOver(m_list);
    PollAfter(1000);
    SavedLater(saved->m_strParam[4]);

    CExternalEditorPlug plug;
    plug.GetList().AddTail(m_list.RemoveHead());
    plug.GetList().AddTail(m_list.RemoveHead());
    m_clock.Advance(10); // within the gate
    plug.EmptyEditFiles(m_app);
    EXPECT_TRUE(plug.GetList().IsEmpty());
    ASSERT_EQ(GetReservationList()->GetCount(), 1);
    EXPECT_EQ(GetReservationList()->GetHead(), saved);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(ExternalEditFileListTest, AReservationOpenedInPlaceIsNotWatched)
{
    StartHelper();
    m_folder.Write("data/UPLOAD/OLD.STX", "old\r\n");
    CToDoItem item;
    item.m_strParam[4] = "UPLOAD/OLD.STX"; // relative: the data folder's
    ASSERT_TRUE(Open(&item, "ignored", FALSE));
    const std::vector<std::string> args = EditorArguments();
    EXPECT_EQ(args.back(), m_dataFolder + "/UPLOAD/OLD.STX");
    EXPECT_TRUE(m_list.IsEmpty());
    EXPECT_EQ(m_folder.Read("data/UPLOAD/OLD.STX"), "old\r\nedited\r\n");
}

TEST_F(ExternalEditFileListTest, WithoutTheHelperItSays10341Then10108WithZero)
{
    m_boxes.OnMessage(IDS_10341, IDOK);
    m_boxes.OnHelpId(IDS_10108, IDOK);
    CToDoItem item;
    // The block is there but no helper answers.
    CString failure;
    ASSERT_TRUE(m_link.CreateParamBlock(failure));
    EXPECT_FALSE(Open(&item, "text", FALSE));
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].messageId, UINT(IDS_10341));
    EXPECT_EQ(m_boxes.Shown()[1].text, CString("エディタの起動に失敗しました。(0)"));
    // The new message file stays for the opener.
    EXPECT_TRUE(std::filesystem::exists(Cp932ToUtf8(item.m_strParam[4].str())));

    // No link at all: the same two messages.
    m_boxes.OnMessage(IDS_10341, IDOK);
    m_boxes.OnHelpId(IDS_10108, IDOK);
    EXPECT_FALSE(m_list.OpenExternal(nullptr, "qvxedit", "text", &item, TRUE));
    ASSERT_EQ(m_boxes.Shown().size(), 4u);
    EXPECT_EQ(m_boxes.Shown()[2].messageId, UINT(IDS_10341));
    EXPECT_EQ(m_boxes.Shown()[3].text, CString("エディタの起動に失敗しました。(0)"));
    EXPECT_TRUE(m_list.IsEmpty());
}

TEST_F(ExternalEditFileListTest, AnEmptyCommandLineStartsNothing)
{
    StartHelper();
    m_boxes.OnHelpId(IDS_10108, IDOK);
    m_app.EditorCommandLine = "  ";
    CToDoItem item;
    EXPECT_FALSE(Open(&item, "text", FALSE));
    EXPECT_EQ(Shown(), (std::vector<UINT>{IDS_10108}));
    EXPECT_FALSE(m_folder.Exists("args"));
}

TEST_F(ExternalEditFileListTest, AFailedWriteRemovesThePartialFileAndSays10123)
{
    StartHelper();
    m_boxes.OnHelpId(IDS_10123, IDOK);
    CToDoItem item;
    {
        CDiskFaultScope fault(kDiskFaults[0]);
        EXPECT_FALSE(Open(&item, "a message that never reaches the disk", FALSE));
    }
    EXPECT_EQ(Shown(), (std::vector<UINT>{IDS_10123}));
    EXPECT_TRUE(item.m_strParam[4].IsEmpty());
    EXPECT_TRUE(m_folder.Names("data/UPLOAD").empty());
    EXPECT_FALSE(m_folder.Exists("args"));
}

} // namespace
