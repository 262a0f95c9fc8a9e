/*
 * Drives the dial-up functions against entries in a profile inside a temporary folder, with small
 * shell commands in place of a real connection. The fixture points QUILVEX_PROFILE at that profile
 * and opens a window whose procedure collects the progress messages in g_events. A test first
 * writes its entries and commands, then dials, then pumps messages until the state or error it
 * waits for is the latest event. Because g_events is shared by the whole process, it is emptied
 * before each test and between two dials in one test. The entry editor is driven by handlers set
 * up before its dialog opens, and the splitting of command lines is tested without the fixture.
 */
#include "platform/ras/Ras.h"
#include "platform/base/MessageBox.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/Profile.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each event is the connection state (wParam) and the error code (lParam), which is 0 while all
// goes well.
std::vector<std::pair<WPARAM, LPARAM>> g_events;

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message number is handed out at run time for the name, so it cannot be a `case` label.
    if (message == RegisterWindowMessage("RasDialEvent"))
        g_events.emplace_back(wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class RasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = NotifyProc;
        wc.lpszClassName = "RasTestNotify";
        // The result is not looked at: from the second test in one process on, the name is already
        // registered, and the window only needs the class to exist.
        RegisterClass(&wc);
        m_window =
            CreateWindowEx(0, "RasTestNotify", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_events.clear();
    }
    void TearDown() override { DestroyWindow(m_window); }

    // An entry whose connect command writes its standard input into a file and ends with status.
    void Configure(const char* name, int status, const char* hangUp = nullptr)
    {
        // For "Office" and 0 this gives `sh -c "cat > <folder>/Office.in; exit 0"`. The double
        // quotes keep the script together as one argument when the line is split.
        const std::string connect = "sh -c \"cat > " + m_folder.Path(std::string(name) + ".in") + "; exit " +
                                    std::to_string(status) + "\"";
        // This fills the entry's own section, such as "DialUp Office". The list of entries is in
        // the section "DialUp", which a test must write itself.
        ProfileWriteString(("DialUp " + std::string(name)).c_str(), "Connect", connect.c_str());
        if (hangUp)
            ProfileWriteString(("DialUp " + std::string(name)).c_str(), "HangUp", hangUp);
    }
    DWORD Dial(const char* entry, HRASCONN* handle)
    {
        RASDIALPARAMS params{};
        params.dwSize = sizeof params;
        std::strcpy(params.szEntryName, entry);
        std::strcpy(params.szUserName, "member");
        std::strcpy(params.szPassword, "s3cret");
        std::strcpy(params.szPhoneNumber, "0312345678");
        // The notifier type 0xFFFFFFFF says that the next argument is a window, which then gets
        // RasDialEvent messages, and not a callback function.
        return RasDialA(nullptr, nullptr, &params, 0xFFFFFFFF, m_window, handle);
    }

    CTestFolder m_folder;
    std::string m_profile = m_folder.Path("quilvex.ini");
    // The three members depend on each other in this order: the folder gives the profile's path,
    // and the path gives the variable's value.
    CScopedEnv m_env{"QUILVEX_PROFILE", m_profile.c_str()};
    HWND m_window = nullptr;
};

TEST_F(RasTest, TheModuleIsBoundByName)
{
    HMODULE library = LoadLibrary("RASAPI32.DLL");
    ASSERT_NE(nullptr, library);
    EXPECT_EQ(reinterpret_cast<FARPROC>(&RasDialA), GetProcAddress(library, "RasDialA"));
    // Names are matched with their suffix: the plain `RasDial` is not exported.
    EXPECT_EQ(nullptr, GetProcAddress(library, "RasDial"));
    EXPECT_EQ(nullptr, LoadLibrary("nosuch.dll"));
}

TEST_F(RasTest, EntriesAreListedFromTheProfile)
{
    DWORD bytes = sizeof(RASENTRYNAME), count = 0;
    RASENTRYNAME one{};
    one.dwSize = sizeof one;
    EXPECT_EQ(0u, RasEnumEntriesA(nullptr, nullptr, &one, &bytes, &count));
    EXPECT_EQ(0u, count) << "dial-up networking without entries";
    ProfileWriteString("DialUp", "Entry1", "Office");
    ProfileWriteString("DialUp", "Entry2", "Home");
    // The size is both input and output, so it is set again to the room for one entry before the
    // call that must find it too small.
    bytes = sizeof(RASENTRYNAME);
    EXPECT_EQ(RAS_ERROR_BUFFER_TOO_SMALL, RasEnumEntriesA(nullptr, nullptr, &one, &bytes, &count));
    // The failed call leaves the needed size, two entries, in `bytes`, and the next call passes
    // that on unchanged.
    EXPECT_EQ(2 * sizeof(RASENTRYNAME), bytes);
    std::vector<RASENTRYNAME> all(2);
    // Only the first element needs its size set; it tells the function which structure version the
    // caller uses.
    all[0].dwSize = sizeof(RASENTRYNAME);
    EXPECT_EQ(0u, RasEnumEntriesA(nullptr, nullptr, all.data(), &bytes, &count));
    EXPECT_STREQ("Office", all[0].szEntryName);
    EXPECT_STREQ("Home", all[1].szEntryName);
}

TEST_F(RasTest, ConnectProgressAndHangUpThroughTheConfiguredCommands)
{
    ProfileWriteString("DialUp", "Entry1", "Office");
    Configure("Office", 0, "true");
    HRASCONN handle = nullptr;
    ASSERT_EQ(0u, Dial("Office", &handle));
    // Progress comes as several events, so the wait looks at the latest one, and the first is
    // checked afterwards.
    ASSERT_TRUE(
        PumpUntil([] { return !g_events.empty() && g_events.back().first == RASCS_Connected; }, 10000));
    EXPECT_EQ(RASCS_OpenPort, g_events.front().first);
    EXPECT_EQ(0, g_events.back().second);
    EXPECT_EQ("member\ns3cret\n0312345678\n", m_folder.Read("Office.in")) << "credentials on standard input";
    // The password may reach the command's input but must not be stored in the profile.
    EXPECT_EQ(std::string::npos, m_folder.Read("quilvex.ini").find("s3cret"));
    RASCONNSTATUS status{};
    status.dwSize = sizeof status;
    EXPECT_EQ(0u, RasGetConnectStatusA(handle, &status));
    EXPECT_EQ(UINT(RASCS_Connected), status.rasconnstate);
    EXPECT_EQ(0u, RasHangUpA(handle));
    // A hang-up that returned 0 may still be under way, so the handle is polled, with messages
    // pumped, until it is no longer known.
    EXPECT_TRUE(
        PumpUntil([&] { return RasGetConnectStatusA(handle, &status) == RAS_ERROR_INVALID_HANDLE; }, 5000));
}

TEST_F(RasTest, FailuresComeWithTheirCodes)
{
    ProfileWriteString("DialUp", "Entry1", "Bad");
    ProfileWriteString("DialUp", "Entry2", "Missing");
    Configure("Bad", 91); // the command says: user name or password wrong
    ProfileWriteString("DialUp Missing", "Connect", "/no/such/program");
    HRASCONN handle = nullptr;
    EXPECT_EQ(RAS_ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, Dial("Nobody", &handle));
    EXPECT_EQ(nullptr, handle);
    ASSERT_EQ(0u, Dial("Bad", &handle));
    ASSERT_TRUE(PumpUntil([] { return !g_events.empty() && g_events.back().second != 0; }, 10000));
    // The command's exit status 91 arrives as 600 + 91 = 691, the RAS code for a refused user name
    // or password.
    EXPECT_EQ(691, g_events.back().second);
    RasHangUpA(handle);
    // Without this the next wait would end at once on the 691 left by "Bad".
    g_events.clear();
    HRASCONN missing = nullptr;
    const DWORD result = Dial("Missing", &missing);
    // A program that cannot be started may be reported by the call itself or by a later event;
    // both are accepted as long as the code is the same.
    if (result == 0) {
        ASSERT_TRUE(PumpUntil([] { return !g_events.empty() && g_events.back().second != 0; }, 10000));
        EXPECT_EQ(RAS_ERROR_PORT_NOT_AVAILABLE, DWORD(g_events.back().second));
        RasHangUpA(missing);
    } else {
        EXPECT_EQ(RAS_ERROR_PORT_NOT_AVAILABLE, result);
    }
}

TEST_F(RasTest, TheEntryEditorWritesTheProfile)
{
    CDialogResponder responder;
    // The handler is set up first because the call below returns only after the dialog has been
    // closed. Control 100 holds the entry's name, 101 the connect command and 102 the hang-up
    // command.
    responder.OnCaptionPrefix("ダイヤルアップ接続", [](HWND dialog) {
        SetDlgItemText(dialog, 100, "Office");
        SetDlgItemText(dialog, 101, "pon office");
        SetDlgItemText(dialog, 102, "poff office");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(0u, RasCreatePhonebookEntryA(m_window, nullptr));
    EXPECT_EQ(CString("Office"), ProfileGetString("DialUp", "Entry1", ""));
    EXPECT_EQ(CString("pon office"), ProfileGetString("DialUp Office", "Connect", ""));

    responder.OnCaptionPrefix("ダイヤルアップ接続", [](HWND dialog) {
        char text[64];
        GetDlgItemText(dialog, 101, text, sizeof text);
        EXPECT_STREQ("pon office", text) << "the entry's commands are shown";
        // Only the name is changed, so the checks below show that both commands move to the
        // section "DialUp Work" and the old section is emptied.
        SetDlgItemText(dialog, 100, "Work");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(0u, RasEditPhonebookEntryA(m_window, nullptr, "Office"));
    EXPECT_EQ(CString("Work"), ProfileGetString("DialUp", "Entry1", "")) << "renamed in place";
    EXPECT_EQ(CString(""), ProfileGetString("DialUp", "Entry2", ""));
    EXPECT_EQ(CString("poff office"), ProfileGetString("DialUp Work", "HangUp", ""));
    EXPECT_EQ(CString(""), ProfileGetString("DialUp Office", "Connect", ""));
    EXPECT_EQ(RAS_ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, RasEditPhonebookEntryA(m_window, nullptr, "Office"));
}

TEST(ChildProcessTest, CommandLinesSplitWithoutAShell)
{
    // Blanks separate arguments, however many there are, and double quotes group them; characters
    // special to a shell are plain text. A pair of quotes gives one empty argument, while an empty
    // line gives none.
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"pon provider", {"pon", "provider"}},
        {"  a   \"b c\"  d", {"a", "b c", "d"}},
        {"x;rm -rf / $HOME `id`", {"x;rm", "-rf", "/", "$HOME", "`id`"}},
        {"\"\"", {""}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.args, SplitCommandLine(c.line)) << c.line;
}

} // namespace
