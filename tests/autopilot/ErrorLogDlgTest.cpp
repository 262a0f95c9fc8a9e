// The error-log viewer: the log's end cut at its first whole line with the note before it, the
// caret after the last byte when it opens, and the clearing refused during an access.
#include "autopilot/ErrorLogDlg.h"

#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <string>

namespace {

// Checks what the error-log viewer shows, where it opens and when it lets the log be cleared.
// Shown() loads the tail into a dialog that is never opened, which suits the exact comparisons of
// text; Run() opens the dialog modally and lets a callback act on its window. Both read
// ERRORLOG.TXT from the temporary folder the application points to, so a test writes the file
// first. This text is what the viewer puts before a log it has cut.
const char kNote[] = "=== これより前はerrorlog.txtをテキストエディタで開いてお読みください。\r\n";

// Lets a test decide the answer to IsBusy(), on which the dialog's clearing depends.
class BusyApp : public CQuilvexApp {
public:
    BOOL IsBusy() override { return m_bBusy; }
    BOOL m_bBusy = FALSE;
};

class ErrorLogDlgTest : public ::testing::Test {
protected:
    ErrorLogDlgTest() { m_app.m_strDataFolder = m_folder.Root().c_str(); }
    void TearDown() override { DiscardPendingMessages(); }
    std::string Shown()
    {
        CErrorLogDlg dialog;
        dialog.LoadTail();
        return std::string(dialog.Text());
    }
    // The callback has to close the dialog, since DoModal() returns only then. UnusedRules() being
    // 0 proves that the dialog really opened and the callback ran.
    int Run(const std::function<void(HWND)>& act)
    {
        CDialogResponder dialogs;
        dialogs.OnHelpId(IDD_ERROR_LOG, [&](HWND hwnd) { act(hwnd); });
        CErrorLogDlg dialog;
        const int result = int(dialog.DoModal());
        EXPECT_EQ(dialogs.UnusedRules(), 0);
        return result;
    }

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    BusyApp m_app;
    CLoopClockDriver m_driver{60000};
    CTestFolder m_folder;
};

TEST_F(ErrorLogDlgTest, TheTailAsATableOfSizes)
{
    // The boundary is 30720 bytes: a log of exactly that size is shown whole, one byte more is
    // cut.
    const std::string line = "2024/03/05 07:08:09 ログインできませんでした\r\n"; // 45 bytes
    struct Case {
        size_t size;
        bool cut;
    } cases[] = {{0, false}, {100, false}, {30720, false}, {30721, true}, {100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string log;
        while (log.size() < c.size)
            log += line;
        // May cut the last line short, so the table also covers a log that does not end in a line
        // feed.
        log.resize(c.size);
        m_folder.Write("ERRORLOG.TXT", log);
        std::string expected = log;
        if (c.cut) {
            // For 30721 bytes the tail starts at byte 1, inside the first line; that remnant is
            // dropped through its line feed, and the text starts at the second line.
            const std::string tail = log.substr(log.size() - 30720);
            expected = kNote + tail.substr(tail.find('\n') + 1);
        }
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(ErrorLogDlgTest, AMissingLogOrATailWithoutLineFeedShowsNothing)
{
    EXPECT_EQ(Shown(), "");
    m_folder.Write("ERRORLOG.TXT", std::string(40000, 'x'));
    EXPECT_EQ(Shown(), "");
    // The only line feed lies just before the last 30720 bytes, so the tail holds no start of a
    // line and not even the note is shown.
    m_folder.Write("ERRORLOG.TXT", std::string(20000, 'x') + "\n" + std::string(30720, 'y'));
    EXPECT_EQ(Shown(), "");
    m_folder.Write("ERRORLOG.TXT", std::string(40000, 'x') + "\r\nlast");
    EXPECT_EQ(Shown(), std::string(kNote) + "last");
}

TEST_F(ErrorLogDlgTest, ItOpensWithTheCaretAfterTheLastByte)
{
    const std::string log = "first\r\nsecond\r\nthird\r\n";
    m_folder.Write("ERRORLOG.TXT", log);
    EXPECT_EQ(Run([&](HWND hwnd) {
        EXPECT_EQ(ControlText(hwnd, IDC_ERRORLOG_TEXT), log);
        DWORD start = 0, end = 0;
        SendDlgItemMessage(hwnd, IDC_ERRORLOG_TEXT, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        // Equal ends mean a caret without a selection: 7 + 8 + 7 bytes put it at 22.
        EXPECT_EQ(start, log.size());
        EXPECT_EQ(end, log.size());
        ClickNow(hwnd, IDCANCEL);
    }), IDCANCEL);
}

TEST_F(ErrorLogDlgTest, ALongLogOpensScrolledToItsLastLines)
{
    std::string log;
    for (int line = 0; line < 200; ++line)
        log += "entry " + std::to_string(line) + "\r\n";
    m_folder.Write("ERRORLOG.TXT", log);
    EXPECT_EQ(Run([&](HWND hwnd) {
        HWND text = GetDlgItem(hwnd, IDC_ERRORLOG_TEXT);
        const LRESULT lines = SendMessage(text, EM_GETLINECOUNT, 0, 0);
        const LRESULT top = SendMessage(text, EM_GETFIRSTVISIBLELINE, 0, 0);
        RECT client;
        GetClientRect(text, &client);
        EXPECT_GT(top, 0);
        // Dividing by 16 turns the box's height in pixels into a number of lines. The final line
        // break adds an empty last line, whose index is lines - 1.
        EXPECT_GE(top + (client.bottom - client.top) / 16, lines - 1) << "the caret's last line shows";
        ClickNow(hwnd, IDCANCEL);
    }), IDCANCEL);
}

TEST_F(ErrorLogDlgTest, ClearingAsATable)
{
    struct Case {
        bool busy;
        int answer; // 0: no question
        std::vector<UINT> messages;
        bool kept, closed;
    } cases[] = {
        {true, 0, {IDS_10079}, true, false},
        {false, IDNO, {IDS_10267}, true, false},
        {false, IDYES, {IDS_10267}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_folder.Write("ERRORLOG.TXT", "entry\r\n");
        m_app.m_bBusy = c.busy;
        CMessageBoxResponder boxes;
        // Only the box the row expects gets an answer: the busy refusal is acknowledged, the
        // question gets IDNO or IDYES.
        boxes.OnMessage(c.busy ? IDS_10079 : IDS_10267, c.busy ? IDOK : c.answer);
        bool closed = true;
        Run([&](HWND hwnd) {
            ClickNow(hwnd, IDC_ERRORLOG_CLEAR);
            closed = !IsWindowVisible(hwnd);
            // After a refusal or IDNO the text must be untouched, and the dialog has to be
            // cancelled here or DoModal() would not return.
            if (!closed) {
                EXPECT_EQ(ControlText(hwnd, IDC_ERRORLOG_TEXT), "entry\r\n");
                ClickNow(hwnd, IDCANCEL);
            }
        });
        EXPECT_EQ(MessageIds(boxes), c.messages);
        EXPECT_EQ(m_folder.Exists("ERRORLOG.TXT"), c.kept);
        EXPECT_EQ(closed, c.closed);
    }
}

} // namespace
