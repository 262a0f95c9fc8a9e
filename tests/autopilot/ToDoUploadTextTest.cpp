// The upload texts of reservations: today's names after the last one, and the line flags beside
// the text.
#include "autopilot/UploadText.h"

#include "tests/support/AccessFileBytes.h"
#include "platform/base/CTime.h"
#include "platform/os/Clock.h"
#include <sys/stat.h>
#include <utime.h>

namespace {

// Holds the clock at noon on 21 December 2026, so new names begin with 261221, and gives each test
// an UPLOAD folder. One test feeds a last name in through m_app.LastStxName, which
// MakeUploadTextPath both reads and rewrites. The other saves lines with their flags, then loads
// them back while varying the flags file.
class ToDoUploadTextTest : public AccessFileTest {
protected:
    ToDoUploadTextTest() : m_clock(0, CTime(2026, 12, 21, 12, 0, 0).GetTime()), m_scoped(m_clock)
    {
        mkdir(m_folder.Path("UPLOAD").c_str(), 0700);
    }
    std::string Upload(const std::string& name) const { return m_folder.Path("UPLOAD/" + name); }

    // Declared before m_scoped: members are built in this order, and m_scoped is built from the
    // clock.
    CManualClock m_clock;
    CScopedClock m_scoped;
};

TEST_F(ToDoUploadTextTest, NamesFollowTheLastNameOfTheDay)
{
    // The two characters after the date count up: 0Z carries to 10, ZZ goes on to 0ｱ, and ﾝﾝ
    // returns to 00. In the last row a .ST$ file alone is enough for AC to be skipped.
    struct Case {
        const char* last;
        const char* taken; // a file present beforehand, or null
        const char* expected;
    } cases[] = {
        {"", nullptr, "26122100.STX"},
        {"/x/UPLOAD/2612210Z.STX", nullptr, "26122110.STX"},
        {"/x/UPLOAD/261221ZZ.STX", nullptr, "2612210ｱ.STX"},
        {"/x/UPLOAD/261221ﾝﾝ.STX", nullptr, "26122100.STX"},
        {"/x/UPLOAD/2612200Z.STX", nullptr, "26122100.STX"}, // another day starts over
        {"/x/UPLOAD/261221!!.STX", nullptr, "26122100.STX"}, // no code
        {"/x/UPLOAD/261221AB.STX", "261221AC.ST$", "261221AD.STX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        if (c.taken)
            m_folder.Write("UPLOAD/" + std::string(c.taken), "");
        // Set afresh each round, since the call stores its own result here.
        m_app.LastStxName = c.last;
        const CString path = MakeUploadTextPath();
        EXPECT_EQ(path, Upload(c.expected).c_str());
        EXPECT_EQ(m_app.LastStxName, path);
        EXPECT_TRUE(IsUploadTextPath(path));
    }
    // None of these three files exists, so the path alone decides.
    EXPECT_FALSE(IsUploadTextPath(Upload("sub/261221AA.STX").c_str()));
    EXPECT_FALSE(IsUploadTextPath(m_folder.Path("261221AA.STX").c_str()));
    EXPECT_TRUE(IsUploadTextPath(Upload("261221aa.stx").c_str()));
}

TEST_F(ToDoUploadTextTest, LineFlagsTravelWithTheText)
{
    const std::string path = Upload("261221AA.STX");
    CStringArray lines;
    lines.Add("一行目の続き");
    lines.Add("は");
    lines.Add("end");
    CByteArray flags;
    // One flag for three lines: saving fills the other two with 0.
    flags.Add(kLineFlagSoftBreak);
    ASSERT_TRUE(SaveUploadText(path.c_str(), lines, flags));
    EXPECT_EQ(m_folder.Read("UPLOAD/261221AA.STX"), "一行目の続き\r\nは\r\nend\r\n");
    EXPECT_EQ(m_folder.Read("UPLOAD/261221AA.ST$"), std::string("\x01\x00\x00", 3));

    struct Case {
        const char* name;
        int flagsAge; // seconds the flags file is older than the text
        std::string flagBytes;
        std::vector<int> expected;
    } cases[] = {
        {"as saved", 0, std::string("\x01\x00\x00", 3), {1, 0, 0}},
        {"short flags file", 0, std::string("\x00\x01", 2), {0, 1, 0}},
        {"flags older than the text", 10, std::string("\x01\x01\x01", 3), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Write("UPLOAD/261221AA.ST$", c.flagBytes);
        // The times are set after the write, which stamps the file itself. Equal times keep the
        // flags; ten seconds older turns them to 0, although the bytes are all 1.
        const utimbuf text{1800000000, 1800000000};
        const utimbuf older{1800000000 - c.flagsAge, 1800000000 - c.flagsAge};
        utime(path.c_str(), &text);
        utime(Upload("261221AA.ST$").c_str(), &older);
        CStringArray read;
        CByteArray readFlags;
        ASSERT_TRUE(LoadUploadText(path.c_str(), read, readFlags));
        ASSERT_EQ(read.GetSize(), 3);
        EXPECT_EQ(read[0], "一行目の続き");
        std::vector<int> got;
        for (int i = 0; i < readFlags.GetSize(); ++i)
            got.push_back(readFlags[i]);
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
