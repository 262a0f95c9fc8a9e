// The context menus' items: labels cut from the main menu's texts as a table of edge cases, the
// separators, a command the main menu lacks, an empty list, and the item buffer's length.
#include "browser/ContextMenuBuilder.h"

#include "app/QuilvexApp.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CMenu.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ContextMenuBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main = new CFrameWnd; // deletes itself with its window
        ASSERT_TRUE(m_main->Create(nullptr, "main"));
        m_app.m_pMainWnd = m_main;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        m_main->DestroyWindow();
    }
    // A main menu of one popup holding the texts under the ids 1000, 1001, ...
    void SetMainMenu(const std::vector<std::string>& texts)
    {
        CMenu bar;
        CMenu popup;
        ASSERT_TRUE(bar.CreateMenu());
        ASSERT_TRUE(popup.CreatePopupMenu());
        for (size_t i = 0; i < texts.size(); ++i)
            popup.AppendMenu(MF_STRING, UINT(1000 + i), texts[i].c_str());
        bar.AppendMenu(MF_POPUP, UINT_PTR(popup.Detach()),
                       "編集(\x1e"
                       "E)");
        ::SetMenu(m_main->m_hWnd, bar.Detach());
    }
    static std::string TextAt(CMenu& menu, UINT position)
    {
        CString text;
        menu.GetMenuString(position, text, MF_BYPOSITION);
        return std::string(text);
    }

    CQuilvexApp m_app;
    CFrameWnd* m_main = nullptr;
};

TEST_F(ContextMenuBuilderTest, LabelsAreCutFromTheMainMenusTexts)
{
    struct Case {
        const char* menuText;
        const char* label;
    } cases[] = {
        {"削除(\x1e"
         "D\x1f"
         "ｻ)\tDel",
         "削除"},
        {"ab(x)cd", "abcd"},
        {"ab)cd", "abcd"},    // an unmatched ")" is dropped, copying goes on
        {"a(b(c)d)e", "ade"}, // no nesting: the first ")" resumes copying
        {"ab(cd", "ab"},
        {"（全角）", "（全角）"}, // full-width parentheses are characters like any other
        {"\x81(x", "\x81(x"},     // a second byte that reads as "(" is not one
        {"\x81)(y)z", "\x81)z"},
        {"\x81\tq", "\x81\tq"}, // nor does a second byte of TAB end the label
        {"開く\tEnter", "開く"},
        {"\tCtrl+C", ""},
        {"", ""},
    };
    std::vector<std::string> texts;
    std::vector<UINT> ids;
    for (const Case& c : cases) {
        ids.push_back(UINT(1000 + texts.size()));
        texts.push_back(c.menuText);
    }
    SetMainMenu(texts);
    CMenu menu;
    ASSERT_TRUE(BuildContextMenu(&menu, ids.data(), int(ids.size())));
    ASSERT_EQ(menu.GetMenuItemCount(), UINT(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(TextAt(menu, UINT(i)), cases[i].label) << cases[i].menuText;
        EXPECT_EQ(menu.GetMenuItemID(int(i)), ids[i]);
        EXPECT_EQ(std::string(ContextMenuLabel(cases[i].menuText)), cases[i].label) << cases[i].menuText;
    }
}

TEST_F(ContextMenuBuilderTest, SeparatorsAndCommandsTheMainMenuLacks)
{
    SetMainMenu({"コピー(\x1e"
                 "C)\tCtrl+C"});
    const UINT ids[] = {0, 1000, 0, 4242};
    CMenu menu;
    ASSERT_TRUE(BuildContextMenu(&menu, ids, int(std::size(ids))));
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(TextAt(menu, 1), "コピー");
    EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(menu.GetMenuItemID(3), 4242u);
    EXPECT_EQ(TextAt(menu, 3), "");
}

TEST_F(ContextMenuBuilderTest, AnEmptyListGivesAnEmptyPopup)
{
    CMenu menu;
    ASSERT_TRUE(BuildContextMenu(&menu, nullptr, 0));
    EXPECT_NE(menu.m_hMenu, nullptr);
    EXPECT_EQ(menu.GetMenuItemCount(), 0u);
}

TEST_F(ContextMenuBuilderTest, WithoutAMainWindowEveryItemIsEmpty)
{
    m_app.m_pMainWnd = nullptr;
    const UINT ids[] = {57632};
    CMenu menu;
    ASSERT_TRUE(BuildContextMenu(&menu, ids, 1));
    EXPECT_EQ(TextAt(menu, 0), "");
    m_app.m_pMainWnd = m_main;
}

TEST_F(ContextMenuBuilderTest, ALabelIsReadThroughTheItemBuffer)
{
    // The buffer takes at most 126 bytes of text before its end; a longer text is cut at a whole
    // character.
    SetMainMenu({std::string(200, 'a'), std::string(125, 'b') + "漢字"});
    const UINT ids[] = {1000, 1001};
    CMenu menu;
    ASSERT_TRUE(BuildContextMenu(&menu, ids, 2));
    EXPECT_EQ(TextAt(menu, 0), std::string(126, 'a'));
    EXPECT_EQ(TextAt(menu, 1), std::string(125, 'b'));
}

} // namespace
