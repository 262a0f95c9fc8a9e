// The main program's command line: the data folder tokens, /A with each of its letters, /E, /T and
// the bad-option lines of the start-up message.
#include "app/QuilvexApp.h"
#include "platform/base/CFile.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each complaint is this text, the token as it was typed, and a line end.
constexpr char kBad[] = "コマンドラインオプションが不正です - ";

// The initial values are what an empty command line must produce. Several switches start TRUE, and
// their letters turn them off.
struct Parsed {
    BOOL autoAccess = FALSE;
    // Digit n sets bit n: /A1 gives 0x02, /A2 gives 0x04, and /A12 gives both, 0x06.
    UINT ids = 0;
    CString group;
    BOOL mail = TRUE, reservations = TRUE, walk = TRUE, hangUp = TRUE, clearNewMarks = TRUE;
    BOOL releaseHolds = FALSE, quit = FALSE, probe = TRUE, controls3d = FALSE;
    CString messages;
};

// Uses a new application object for each line, so nothing carries over from one case to the next.
// A field added to Parsed must be copied here and compared in the test, or it goes unchecked.
Parsed Parse(const char* line)
{
    CQuilvexApp app;
    app.ParseCommandLine(line);
    Parsed p;
    p.autoAccess = app.m_bAutoAccess;
    // The pending flag must start out equal to the request itself, with or without /A.
    EXPECT_EQ(app.m_bAutoAccessPending, app.m_bAutoAccess);
    p.ids = app.m_nAutoAccessIDs;
    p.group = app.m_strAutoAccessGroup;
    p.mail = app.m_bAutoMail;
    p.reservations = app.m_bAutoReservations;
    p.walk = app.m_bAutoWalk;
    p.hangUp = app.m_bAutoHangUp;
    p.clearNewMarks = app.m_bAutoClearNewMarks;
    p.releaseHolds = app.m_bAutoReleaseHolds;
    p.quit = app.m_bQuitWhenDone;
    p.probe = app.m_bProbeRunningCopy;
    p.controls3d = app.m_b3dControls;
    p.messages = app.m_strStartupMessages;
    return p;
}

TEST(CommandLineTest, EachOptionAndLetter)
{
    // Each case changes one thing from the defaults (and /A itself).
    struct Case {
        // Option letters count in either case, and /E is recognised by its first letter alone:
        // /EXTRA does the same and brings no complaint.
        const char* line;
        // Edits a Parsed that holds the defaults, so each row states only what its line changes
        // and every other field is checked to have stayed put.
        void (*expect)(Parsed&);
    } cases[] = {
        {"", [](Parsed&) {}},
        {"/A", [](Parsed& p) { p.autoAccess = TRUE; }},
        {"/a1", [](Parsed& p) { p.autoAccess = TRUE, p.ids = 0x02; }},
        {"/A2", [](Parsed& p) { p.autoAccess = TRUE, p.ids = 0x04; }},
        {"/A3", [](Parsed& p) { p.autoAccess = TRUE, p.ids = 0x08; }},
        {"/AC", [](Parsed& p) { p.autoAccess = TRUE, p.clearNewMarks = FALSE; }},
        {"/Ad", [](Parsed& p) { p.autoAccess = TRUE, p.hangUp = FALSE; }},
        {"/AM", [](Parsed& p) { p.autoAccess = TRUE, p.mail = FALSE; }},
        {"/Ap", [](Parsed& p) { p.autoAccess = TRUE, p.walk = FALSE; }},
        {"/AR", [](Parsed& p) { p.autoAccess = TRUE, p.reservations = FALSE; }},
        {"/Aq", [](Parsed& p) { p.autoAccess = TRUE, p.quit = TRUE; }},
        {"/AT", [](Parsed& p) { p.autoAccess = TRUE, p.releaseHolds = TRUE; }},
        // Letters after the colon are the group's name, not letters.
        {"/A12:NightQ", [](Parsed& p) { p.autoAccess = TRUE, p.ids = 0x06, p.group = "NightQ"; }},
        {"/A:", [](Parsed& p) { p.autoAccess = TRUE; }},
        {"/Ax", [](Parsed& p) { p.autoAccess = TRUE, p.messages = CString(kBad) + "/Ax\r\n"; }},
        {"/Axy1",
         [](Parsed& p) {
             // Both x and y are unknown, so the whole token is reported twice, once for each
             // letter. Parsing still goes on to the 1, which sets 0x02.
             p.autoAccess = TRUE, p.ids = 0x02, p.messages = CString(kBad) + "/Axy1\r\n" + kBad + "/Axy1\r\n";
         }},
        {"/EXTRA", [](Parsed& p) { p.probe = FALSE; }},
        {"/t", [](Parsed& p) { p.controls3d = TRUE; }},
        {"/?", [](Parsed& p) { p.messages = CString(kBad) + "/?\r\n"; }},
        // An empty quoted token ends the parse.
        {"/T \"\" /A /E", [](Parsed& p) { p.controls3d = TRUE; }},
        {"\t/E   /AM", [](Parsed& p) { p.probe = FALSE, p.autoAccess = TRUE, p.mail = FALSE; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Parsed expected;
        c.expect(expected);
        const Parsed got = Parse(c.line);
        EXPECT_EQ(got.autoAccess, expected.autoAccess);
        EXPECT_EQ(got.ids, expected.ids);
        EXPECT_EQ(got.group, expected.group);
        EXPECT_EQ(got.mail, expected.mail);
        EXPECT_EQ(got.reservations, expected.reservations);
        EXPECT_EQ(got.walk, expected.walk);
        EXPECT_EQ(got.hangUp, expected.hangUp);
        EXPECT_EQ(got.clearNewMarks, expected.clearNewMarks);
        EXPECT_EQ(got.releaseHolds, expected.releaseHolds);
        EXPECT_EQ(got.quit, expected.quit);
        EXPECT_EQ(got.probe, expected.probe);
        EXPECT_EQ(got.controls3d, expected.controls3d);
        // Compared as a whole, so a stray complaint fails even the rows that expect none.
        EXPECT_EQ(got.messages, expected.messages);
    }
}

TEST(CommandLineTest, FolderTokens)
{
    CTestFolder folder;
    ASSERT_TRUE(folder.MakeFolder("one"));
    ASSERT_TRUE(folder.MakeFolder("two words"));
    const CString one = folder.Path("one").c_str();
    const CString two = folder.Path("two words").c_str();
    // Read before parsing, as this is what the data folder must be when the line names none.
    const CString current = GetCurrentDirectoryString();

    CQuilvexApp app;
    app.ParseCommandLine("");
    EXPECT_EQ(app.m_strDataFolder, current);

    // The last folder wins; an absolute folder begins with "/" and still is no option.
    CQuilvexApp twice;
    // The second folder has a space in its name and needs the quotes to stay one token. The option
    // between the folders is still carried out.
    twice.ParseCommandLine(one + " /A1 \"" + two + "\"");
    EXPECT_EQ(twice.m_strDataFolder, two);
    EXPECT_TRUE(twice.m_bAutoAccess);
    // Empty although both paths begin with "/": a token that names an existing folder is not taken
    // for a bad option.
    EXPECT_TRUE(twice.m_strStartupMessages.IsEmpty());

    // A relative folder is taken from the current one.
    const CString saved = GetCurrentDirectoryString();
    // The current folder belongs to the whole process, so it is put back at the end; otherwise
    // later tests would run inside a temporary folder.
    ASSERT_TRUE(SetCurrentDirectory(folder.Root().c_str()));
    CQuilvexApp relative;
    relative.ParseCommandLine("one");
    // The relative name is stored as a full path, so a later change of the current folder does not
    // affect it.
    EXPECT_EQ(relative.m_strDataFolder, one);
    // A folder that is not there is reported and the current folder stays the data folder.
    CQuilvexApp missing;
    missing.ParseCommandLine("absent");
    EXPECT_EQ(missing.m_strDataFolder, CString(folder.Root().c_str()));
    // A name without "/" that is no folder gets the same complaint as an unknown option.
    EXPECT_EQ(missing.m_strStartupMessages, CString(kBad) + "absent\r\n");
    ASSERT_TRUE(SetCurrentDirectory(saved));
}

} // namespace
