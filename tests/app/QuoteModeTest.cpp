// The quote mode a reply starts with, and what choosing one remembers.
#include "app/QuilvexApp.h"

#include <gtest/gtest.h>

namespace {

TEST(QuoteModeTest, StartsWithTheDefaultOrTheModeLastUsed)
{
    struct Case {
        int defaultSel;
        int defaultNosel;
        int origMes;
        int origMes2;
        const char* selection;
        int expected;
    } cases[] = {
        {1, 3, 2, 2, "text", 1},
        {0, 3, 2, 2, "text", 0},
        {2, 3, 1, 2, "text", 2},
        {5, 3, 1, 2, "text", 1}, // outside 0..2: the mode last used with a selection
        {-1, 3, 0, 2, "text", 0},
        {3, 3, 2, 0, "text", 2},
        {1, 3, 2, 2, "", 2}, // no selection: the mode last used without one
        {1, 3, 2, 0, "", 0},
        {1, 3, 2, 1, "", 0}, // a remembered "selection" starts with no quote
        {1, 1, 2, 2, "", 0}, // and so does a default of "selection"
        {1, 2, 0, 0, "", 2},
        {1, 0, 2, 2, nullptr, 0},
        {1, -5, 2, 2, nullptr, 2},
    };
    CQuilvexApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.defaultSel << "," << c.defaultNosel << "," << c.origMes << "," << c.origMes2 << " ["
                     << (c.selection ? c.selection : "null") << "]");
        app.IncludeDefaultSel = c.defaultSel;
        app.IncludeDefaultNosel = c.defaultNosel;
        app.IncludeOrigMes = c.origMes;
        app.IncludeOrigMes2 = c.origMes2;
        EXPECT_EQ(app.GetQuoteMode(c.selection), c.expected);
    }
}

TEST(QuoteModeTest, RemembersTheChosenMode)
{
    struct Case {
        int mode;
        int origMes;
        int origMes2;
    } cases[] = {
        {1, 1, 0},                        // only the memory for a reply with a selection
        {0, 0, 0},  {2, 2, 2}, {3, 2, 0}, // not a mode: nothing changes
        {-1, 2, 0},
    };
    CQuilvexApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        app.IncludeOrigMes = 2;
        app.IncludeOrigMes2 = 0;
        app.SetQuoteMode(c.mode);
        EXPECT_EQ(app.IncludeOrigMes, c.origMes);
        EXPECT_EQ(app.IncludeOrigMes2, c.origMes2);
    }
}

TEST(QuoteModeTest, ChoosingTheSelectionKeepsTheMemoryWithoutOne)
{
    CQuilvexApp app;
    app.IncludeDefaultNosel = 3;
    app.SetQuoteMode(0);
    app.SetQuoteMode(1);
    EXPECT_EQ(app.GetQuoteMode(""), 0);
    app.SetQuoteMode(2);
    app.SetQuoteMode(1);
    EXPECT_EQ(app.GetQuoteMode(""), 2);
    EXPECT_EQ(app.GetQuoteMode("x"), 1);
}

} // namespace
