// ERRORLOG.TXT byte for byte: section headers, entries and their detail lines, and what a run of the
// terminal document writes there.
#include "autopilot/ErrorLog.h"
#include "core/AreaCodes.h"
#include "platform/base/CTime.h"
#include "platform/base/Resources.h"
#include "res/resource.h"
#include "tests/support/TerminalDocFixture.h"
#include <string>

namespace {

// Compares ERRORLOG.TXT byte for byte after direct calls to ErrorLogStart() and ErrorLog(), and
// after short runs of the terminal document. SetUp() fixes the wall clock, so that the time stamps
// can be written into the expected text. Message texts and area names are fetched from the
// program's own resources and functions, which leaves the layout as the thing under test. The
// application's m_bErrorsLogged ties the two halves together: an entry sets it, and the end of a
// run acts on it.
class ErrorLogTest : public TerminalDocFixture {
protected:
    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_clock.SetWallSeconds(CTime(2024, 3, 5, 10, 20, 30).GetTime());
    }
    static std::string Message(UINT id) { return std::string(LoadStringResource(id)); }
};

TEST_F(ErrorLogTest, SectionHeaderAndEntriesInTheirLayout)
{
    m_app.m_strCurrentID = "ABC12345";
    const std::string room = std::string(GetAreaDisplayName("FORUMX", "ROOM03", 0));
    const std::string mail = std::string(GetAreaDisplayName("MAIL", "", 0));
    ErrorLogStart();
    // Opening a section is not an error, so the flag stays off until the first entry.
    EXPECT_FALSE(m_app.m_bErrorsLogged);
    ErrorLog(IDS_10210);
    // With the second name left out, the first is printed as it stands, "  MAIL". The later call
    // that passes "" instead gets the user ID and the area's display name.
    ErrorLog(IDS_10219, "MAIL");
    ErrorLog(IDS_10220, "FORUMX", "ROOM03", "detail one", "detail two");
    // A null detail is skipped and leaves no blank line, so the second detail follows the area
    // line directly.
    ErrorLog(IDS_10218, "MAIL", "", nullptr, "only second");
    // Null names leave out the area line altogether; the detail comes straight after the message.
    ErrorLog(IDS_10248, nullptr, nullptr, "no area");
    EXPECT_TRUE(m_app.m_bErrorsLogged);

    const std::string expected = "--- 開始 : 2024/03/05 10:20:30\r\n"
                                 "10:20:30 " +
                                 Message(IDS_10210) +
                                 "\r\n"
                                 "10:20:30 " +
                                 Message(IDS_10219) +
                                 "\r\n"
                                 "  MAIL\r\n"
                                 "10:20:30 " +
                                 Message(IDS_10220) +
                                 "\r\n"
                                 "  ABC12345 " +
                                 room +
                                 "\r\n"
                                 "  detail one\r\n"
                                 "  detail two\r\n"
                                 "10:20:30 " +
                                 Message(IDS_10218) +
                                 "\r\n"
                                 "  ABC12345 " +
                                 mail +
                                 "\r\n"
                                 "  only second\r\n"
                                 "10:20:30 " +
                                 Message(IDS_10248) +
                                 "\r\n"
                                 "  no area\r\n";
    EXPECT_EQ(ErrorLogText(), expected);
}

TEST_F(ErrorLogTest, NoLoginYetLeavesTheIdEmpty)
{
    const std::string room = std::string(GetAreaDisplayName("FORUMX", "ROOM03", 0));
    ErrorLog(IDS_10220, "FORUMX", "ROOM03");
    // The three spaces are the indent of two, the empty ID and the space that separates it from
    // the area name.
    EXPECT_EQ(ErrorLogText(), "10:20:30 " + Message(IDS_10220) + "\r\n   " + room + "\r\n");
}

TEST_F(ErrorLogTest, EntryFollowsTheLastLineNotTheEofByte)
{
    // 0x1A is the old DOS end-of-file mark. The header must take its place, because a reader that
    // stops at the mark would not see text written after it.
    m_folder.Write("ERRORLOG.TXT", "earlier\r\n\x1a");
    ErrorLogStart();
    EXPECT_EQ(ErrorLogText(), "earlier\r\n--- 開始 : 2024/03/05 10:20:30\r\n");
}

TEST_F(ErrorLogTest, UnwritableLogStillSetsTheFlag)
{
    // The log cannot be created in a folder that does not exist. The entry is lost, but the flag
    // is still set and the folder is not made as a side effect.
    m_app.m_strDataFolder = m_folder.Path("missing-folder").c_str();
    ErrorLog(IDS_10210);
    EXPECT_TRUE(m_app.m_bErrorsLogged);
    EXPECT_FALSE(m_folder.Exists("missing-folder"));
}

// A run begun with no line opens a section; one begun on an open line goes on with the current one.
TEST_F(ErrorLogTest, RunsStartSectionsOnlyWithoutALine)
{
    // The first run has no line and writes the header; the second starts on the attached line and
    // adds nothing, so a single header is expected.
    StartRecorder();
    m_doc->StopAutoPilot();
    AttachLine();
    StartRecorder();
    m_doc->StopAutoPilot();
    EXPECT_EQ(ErrorLogText(), "--- 開始 : 2024/03/05 10:20:30\r\n");
}

// A run the user started that logged anything asks for the error-log window when it ends.
TEST_F(ErrorLogTest, LoggedRunQueuesTheErrorLogWindow)
{
    struct Case {
        BOOL unattended;
        BOOL logs;
        BOOL flagAfter;
    } cases[] = {
        {FALSE, TRUE, FALSE},
        {TRUE, TRUE, TRUE},
        {FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unattended << c.logs);
        auto* ap = new CRecordingAP;
        // Aborting in the first step makes the run end within a single Pump(), with or without an
        // entry.
        ap->onStep = [&](CRecordingAP&) {
            if (c.logs)
                ErrorLog(IDS_10210);
            return AP_ABORT;
        };
        // The queue is not emptied between rows, so only its growth is compared.
        const INT_PTR queued = m_app.m_Notifications.GetCount();
        m_doc->StartAutoPilot(ap, c.unattended);
        Pump();
        EXPECT_EQ(m_app.m_Notifications.GetCount() - queued, c.logs && !c.unattended ? 1 : 0);
        EXPECT_EQ(m_doc->GetAutoPilot(), nullptr);
        // Queuing the window clears the flag, as in the first row; after an unattended run nothing
        // is queued and the flag stays set.
        EXPECT_EQ(m_app.m_bErrorsLogged, c.flagAfter);
        // The unattended row leaves the flag on, which would make the following run look as if it
        // had logged something.
        m_app.m_bErrorsLogged = FALSE;
    }
}

} // namespace
