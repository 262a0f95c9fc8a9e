// Menu texts as Qt shows them: the program's mnemonic mark (0x1E and a letter) becomes Qt's "&", the
// kana key mark 0x1F is dropped, and a text's own "&" stays a character.
#include "platform/win/qt/QtMenus.h"
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

// This file is UTF-8 like the backend; the window system's texts are CP932.
namespace {

TEST(QtMenusTest, MenuTextsKeepTheirOwnAmpersands)
{
    struct Case {
        const char* utf8; // the menu text before CP932
        const char* shown;
    } cases[] = {
        {"A&B", "A&&B"},
        {"メール A&B(\x1E" "1)", "メール A&&B(&1)"},
        {"ﾌｧｲﾙ(\x1E" "F\x1F" "ﾌ)", "ﾌｧｲﾙ(&Fﾌ)"},
        {"R&D - 会議室&", "R&&D - 会議室&&"},
        {"&&", "&&&&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtMenuText(Utf8ToCp932(c.utf8)).toStdString(), c.shown) << c.utf8;
}

} // namespace
