// The wizards' templates filled: the worked examples, every placeholder, the field markers and
// their edges; and the "TO:" lines of a mail's destination.
#include "editor/WizardTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets only the moment, with zero seconds, and the user's own ID; tests that need handles, a
// partner or an area add them to the result.
CWizardTemplate At(int year, int month, int day, int hour, int minute)
{
    CWizardTemplate values;
    values.m_Moment = CTime(year, month, day, hour, minute, 0);
    values.m_strOwnId = "ABC12345";
    return values;
}

struct Case {
    const char* text;
    const char* expected;
};

// Fills each template from the same values and names the failing template in the message.
void ExpectAll(const CWizardTemplate& values, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(std::string(values.FillTemplate(c.text)), c.expected) << c.text;
}

} // namespace

TEST(WizardTemplateTest, TheWorkedExamples)
{
    // A marker governs the text after it. %10+ right-aligns XY in a field of 10 starting at the
    // current column, giving 8 spaces after AB, while %#10+ makes XY end at column 10 of the line,
    // giving 6. The 8-character ID is too long for %6+ and is neither cut nor padded. %8= centres
    // XY with 3 spaces on each side, and those on the right go at the line's end.
    ExpectAll(At(2004, 3, 7, 15, 4), {
                                         {"%y/%M/%D(%W) %H:%T", "04/03/07(日) 15:04\r\n"},
                                         {"%A%g時%t分", "午後3時4分\r\n"},
                                         {"%G:%T %B", "03:04 PM\r\n"},
                                         {"AB%6+%i", "ABABC12345\r\n"},
                                         {"AB%10+XY", "AB        XY\r\n"},
                                         {"AB%#10+XY", "AB      XY\r\n"},
                                         {"%8=XY%/Z", "   XY\r\nZ\r\n"},
                                     });
}

TEST(WizardTemplateTest, EveryDateAndTimePlaceholder)
{
    ExpectAll(At(2004, 3, 7, 15, 4), {
                                         {"%Y %y %M %m", "2004 04 03 3\r\n"},
                                         {"%p %P %o %O", "Mar MAR March MARCH\r\n"},
                                         {"%D %d %W", "07 7 日\r\n"},
                                         {"%w %v %V %u %U", "Sun Sun SUN Sunday SUNDAY\r\n"},
                                         {"%H %h %G %g", "15 15 03 3\r\n"},
                                         {"%T %t %A %B %a %b", "04 4 午後 PM p.m. pm\r\n"},
                                     });
    // The 12-hour clock runs from 0 to 11, so half past noon is hour 0 with PM, and half past
    // midnight below is hour 0 with a.m.
    ExpectAll(At(2000, 12, 1, 12, 30), {{"%Y %y %G %g %A %B %W %u", "2000 00 00 0 午後 PM 金 Friday\r\n"}});
    ExpectAll(At(2000, 12, 1, 0, 30), {{"%G %h %A %a %b", "00 0 午前 a.m. am\r\n"}});
}

TEST(WizardTemplateTest, PeopleTargetAndNumber)
{
    CWizardTemplate values = At(2004, 3, 7, 15, 4);
    // The trailing blanks, a full-width space among them, and the partner's tab must be gone from
    // the filled text.
    values.m_strOwnHandle = "じぶん　 ";
    values.m_strPartnerHandle = "あいて\t";
    values.m_strPartnerId = "XYZ98765";
    values.m_strSourceNumber = "00012";
    values.m_strArea = "FORUMX";
    values.m_strSubArea = "ROOM007";
    ExpectAll(values, {{"%n(%i) %N(%I) #%X", "じぶん(ABC12345) あいて(XYZ98765) #00012\r\n"},
                       {"[%F %R]", "[FORUMX 7]\r\n"}});
    // Rooms of forums only; no digits give 0.
    for (const char* area : {"MAIL", "KIOSA", "BBS"}) {
        // The sub-area is still ROOM007, so it is the area alone that empties both %F and %R.
        values.m_strArea = area;
        ExpectAll(values, {{"[%F%R]", "[]\r\n"}});
    }
    values.m_strArea = "FORUMX";
    values.m_strSubArea = "ROOM";
    ExpectAll(values, {{"[%F %R]", "[FORUMX 0]\r\n"}});
    // Digits count only directly after ROOM: ROOM007 gives 7, but ROOMx12 gives 0. A sub-area that
    // is not a room, such as LIB3 below, empties %F as well.
    values.m_strSubArea = "ROOMx12";
    ExpectAll(values, {{"[%R]", "[0]\r\n"}});
    values.m_strSubArea = "LIB3";
    ExpectAll(values, {{"[%F%R]", "[]\r\n"}});
}

TEST(WizardTemplateTest, EdgesOfTheMarkersAndPercents)
{
    // Widths stop at 100, so %250+ puts 99 spaces before b. A column already passed adds nothing:
    // after 40 digits, %#30+ sets x directly behind them. Centring gives the odd space to the
    // right: ab in 7 columns has 2 before and 3 after. Spaces at a line's end are dropped, those
    // at its start stay, and a template of spaces alone gives no line at all.
    ExpectAll(At(2004, 3, 7, 15, 4), {
                                         {"", ""},
                                         {"   ", ""},
                                         {"abc%/", "abc\r\n\r\n"},
                                         {"100%%", "100%\r\n"},
                                         {"%z", "z\r\n"},
                                         {"end%", "end\r\n"},
                                         {"%あ", "あ\r\n"},
                                         {"a%250+b", std::string("a" + std::string(99, ' ') + "b\r\n").c_str()},
                                         {"%40-0123456789012345678901234567890123456789%#30+x",
                                          "0123456789012345678901234567890123456789x\r\n"},
                                         {"%7=ab%/", "  ab\r\n\r\n"},
                                         {"%7=ab%-|", "  ab   |\r\n"},
                                         {"%4+x%-y", "   xy\r\n"},
                                         {"%12x%+y", std::string("x" + std::string(11, ' ') + "y\r\n").c_str()},
                                         {"%#/a", "/a\r\n"},
                                         {"a  %/  b  ", "a\r\n  b\r\n"},
                                     });
}

TEST(WizardTemplateTest, BrokenDoubleByteTextStaysInsideTheTemplate)
{
    // A lead byte at the end, and before a "%": the byte after a lead byte is never a marker.
    ExpectAll(At(2004, 3, 7, 15, 4), {{"ab\x82", "ab\x82\r\n"}, {"\x82%/x", "\x82%/x\r\n"}});
}

TEST(WizardTemplateTest, ToLines)
{
    struct ToCase {
        const char* destination;
        // Addresses of three letters and five digits, in either case, are gathered into one list
        // after all the others, which get a TO: line each in their given order. Eight fit on a
        // line; with eleven, the first line ends in a comma and the other three follow without a
        // new TO:. Empty entries are skipped, and a leading space is kept, so " ABC1234" counts as
        // one of the others.
        const char* expected;
    } cases[] = {
        {"", ""},
        {",,", ""},
        {"ABC12345", "TO:ABC12345\r\n"},
        {"ABC12345,DEF67890,INET:a@b.example,xyz",
         "TO:INET:a@b.example\r\nTO:xyz\r\nTO:ABC12345,DEF67890\r\n"},
        {"CCM:1234,F1234567,abc12345,ABCD1234, ABC1234",
         "TO:CCM:1234\r\nTO:F1234567\r\nTO:ABCD1234\r\nTO: ABC1234\r\nTO:abc12345\r\n"},
        {"AAA00001,AAA00002,AAA00003,AAA00004,AAA00005,AAA00006,AAA00007,AAA00008,AAA00009,AAA00010,AAA00011",
         "TO:AAA00001,AAA00002,AAA00003,AAA00004,AAA00005,AAA00006,AAA00007,AAA00008,\r\n"
         "AAA00009,AAA00010,AAA00011\r\n"},
    };
    for (const ToCase& c : cases)
        EXPECT_EQ(std::string(BuildToLines(c.destination)), c.expected) << c.destination;
}

TEST(WizardTemplateTest, PiecesEndAtTheirMarkers)
{
    CWizardTemplate values = At(2004, 3, 7, 15, 4);
    const CString text = "ab%#12+cd%/ef";
    // The cursor points into text, which must stay alive and unchanged while the pieces are read.
    const char* cursor = text.GetString();
    const char* end = cursor + text.GetLength();
    struct Piece {
        const char* text;
        int alignment;
        // Alignment and width come from the marker that ends a piece and so apply to the next one:
        // ab is returned with the right alignment meant for cd. A negative width stands for the #
        // form, here column 12.
        int width;
    } expected[] = {{"ab", kPieceRight, -12}, {"cd", kPieceLineBreak, 0}, {"ef", kPieceEndOfTemplate, 0},
                    {"", kPieceEndOfTemplate, 0}};
    for (const Piece& piece : expected) {
        // Set to -1 anew for each piece, so that an output left unset would show up instead of
        // keeping the previous piece's value.
        int alignment = -1, width = -1;
        EXPECT_EQ(std::string(values.ExpandPiece(cursor, end, alignment, width)), piece.text);
        EXPECT_EQ(alignment, piece.alignment) << piece.text;
        EXPECT_EQ(width, piece.width) << piece.text;
    }
    // Each call moves the cursor past its piece and marker; the fourth, made at the end, gives an
    // empty piece and must not move beyond it.
    EXPECT_EQ(cursor, end);
}
