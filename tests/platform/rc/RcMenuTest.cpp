// Menu templates: the two-WORD header, then each level's items, popups followed by their own
// items and the last item of every level marked MF_END (0x80).
#include "tests/platform/rc/RcScripts.h"

using namespace rctest;

// Nests popups two deep so that the end mark is checked on three levels, including a popup that is
// itself the last item. Its mark stands in its own flags, ahead of its children.
TEST(RcMenu, TemplateBytesWithEndOfEveryLevel)
{
    RcResource menu = CompileOne("200 MENU DISCARDABLE\n"
                                 "BEGIN\n"
                                 "    POPUP \"\\x1eF\"\n"
                                 "    BEGIN\n"
                                 "        MENUITEM \"O\", 1, CHECKED\n"
                                 "        MENUITEM SEPARATOR\n"
                                 "        POPUP \"S\", GRAYED\n"
                                 "        BEGIN\n"
                                 "            MENUITEM \"x\", 2\n"
                                 "        END\n"
                                 "    END\n"
                                 "    MENUITEM \"H\", 3, HELP MENUBARBREAK\n"
                                 "END\n",
                                 kRcTypeMenu);
    EXPECT_EQ(menu.id, 200u);
    // A popup has flags and text but no id, unlike an item. Flags add up: the popup "S" is 0x10 +
    // 0x01 + 0x80 = 0x91, and "H" is 0x4000 + 0x20 + 0x80 = 0x40A0, stored low byte first. The
    // separator is an item with flags, id and text all zero.
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x00, 0x00,                         // MENUHEADER
        0x10, 0x00, 0x1E, 0x00, 0x46, 0x00, 0x00, 0x00, // POPUP "\x1eF"
        0x08, 0x00, 0x01, 0x00, 0x4F, 0x00, 0x00, 0x00, //   "O" 1 CHECKED
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             //   separator
        0x91, 0x00, 0x53, 0x00, 0x00, 0x00,             //   POPUP "S" GRAYED, last of its level
        0x80, 0x00, 0x02, 0x00, 0x78, 0x00, 0x00, 0x00, //     "x" 2, the only item
        0xA0, 0x40, 0x03, 0x00, 0x48, 0x00, 0x00, 0x00, // "H" 3 HELP MENUBARBREAK, last
    };
    EXPECT_EQ(menu.data, expected);
}

TEST(RcMenu, OptionsAndTexts)
{
    // Options may be joined by commas or blanks and written in either case. GRAYED with CHECKED
    // gives 0x01 + 0x08, and the end mark makes it 0x89.
    struct Case {
        const char* options;
        std::uint16_t flags; // with MF_END: the item is the only one
    } cases[] = {
        {"", 0x0080},          {", GRAYED", 0x0081},          {", INACTIVE", 0x0082},
        {", CHECKED", 0x0088}, {", MENUBREAK", 0x00C0},       {", MENUBARBREAK", 0x00A0},
        {", HELP", 0x4080},    {", GRAYED, CHECKED", 0x0089}, {", grayed checked", 0x0089},
    };
    for (const Case& c : cases) {
        RcResource menu =
            CompileOne("1 MENU BEGIN MENUITEM \"a\", 7" + std::string(c.options) + " END", kRcTypeMenu);
        EXPECT_EQ(menu.data, Bytes().W(0).W(0).W(c.flags).W(7).Z(u"a").data) << c.options;
    }
    // Texts are UTF-16 with the mnemonic marks 0x1E and 0x1F, tabs and Japanese kept.
    RcResource menu = CompileOne(Utf8(u8"MAIN MENU\nBEGIN\n"
                                      u8"  POPUP \"ﾌｧｲﾙ(\\x1eF\\x1fﾌ)\"\n  BEGIN\n"
                                      u8"    MENUITEM \"開く(\\x1eO)...\\tCtrl+O\", 57601\n"
                                      u8"    MENUITEM SEPARATOR\n"
                                      u8"  END\n"
                                      u8"END\n"),
                                 kRcTypeMenu);
    EXPECT_EQ(menu.name, "MAIN");
    Bytes expected;
    // The literal is split after \x1e because C++ would take the following F as another hex digit.
    // The popup is alone on the top level, so its flags are 0x10 + 0x80.
    expected.W(0).W(0).W(0x0090).Z(u"ﾌｧｲﾙ(\x1e"
                                   u"F\x1fﾌ)");
    // Ids are unsigned WORDs: 57601 is above the signed 16-bit range and must be stored unchanged.
    expected.W(0).W(57601).Z(u"開く(\x1eO)...\tCtrl+O");
    // A separator can end a level too, and then it carries the end mark like an item.
    expected.W(0x0080).W(0).Z(u"");
    EXPECT_EQ(menu.data, expected.data);
}

TEST(RcMenu, FaultsNameTheLine)
{
    struct Case {
        const char* script;
        const char* fault;
    } cases[] = {
        {"1 MENU\nBEGIN\n  MENUITEM \"a\" 100\nEND\n",
         "res/test.rc:3: ',' expected after the menu item text, found '100'"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND\n",
         "res/test.rc:3: menu option expected, found 'BOLD'"},
        {"1 MENU\nBEGIN\n  ITEM \"a\", 1\nEND\n", "res/test.rc:3: MENUITEM or POPUP expected, found 'ITEM'"},
        {"1 MENU\nBEGIN\n  MENUITEM 5, 1\nEND\n", "res/test.rc:3: menu item text expected, found '5'"},
        {"1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n  END\nEND\n", "res/test.rc:3: POPUP without items"},
        {"1 MENU\nBEGIN\n  POPUP \"a\"\n  MENUITEM \"b\", 1\nEND\n",
         "res/test.rc:4: BEGIN expected after POPUP, found 'MENUITEM'"},
        {"1 MENU\nBEGIN\nEND\n", "res/test.rc:2: MENU without items"},
        {"1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n    MENUITEM \"b\", 1\n  END\n",
         "res/test.rc:7: END missing"},
        {"1 MENUEX\nBEGIN\nEND\n", "res/test.rc:1: unsupported resource type MENUEX"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaultOf(c.script), c.fault) << c.script;
}
