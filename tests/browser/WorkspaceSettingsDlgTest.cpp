// Dialog 242 and the line-spacing dialog 246, driven as a person would: double clicks on the items,
// the common font and colour dialogs answered, COLORS.DAT as it is afterwards, the default-colour
// buttons, the dialog-colour radios and the validation of the close.
#include "browser/WorkspaceSettingsDlg.h"

#include "app/base/StaticSpecial.h"
#include "browser/LineSpacingDlg.h"
#include "platform/win/CDialog.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <cstring>

namespace {

constexpr UINT kDialog = CWorkspaceSettingsDlg::IDD;
using Kind = CommonDialogKind;

// Pumping after both clicks lets the dialog they open run to its end, so the caller can check the
// item's new text or colour straight afterwards.
void DoubleClick(HWND dialog, int id)
{
    Click(dialog, id);
    Click(dialog, id);
    PumpPending();
}

// FromHandlePermanent finds only a window object already attached to the handle, so the cast
// succeeds only if the dialog has made this control a CStaticSpecial. The fallback has its top
// byte set and so equals no RGB() value.
COLORREF ItemColor(HWND dialog, int id)
{
    auto* item = dynamic_cast<CStaticSpecial*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, id)));
    EXPECT_NE(item, nullptr) << id;
    return item ? item->GetBkColor() : COLORREF(-1);
}

// Fields not passed in stay zero. The face name must fit lfFaceName, which holds 31 bytes and the
// terminator.
LOGFONT Font(const char* face, LONG height, LONG weight, BYTE italic)
{
    LOGFONT font{};
    std::strcpy(font.lfFaceName, face);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    return font;
}

class WorkspaceSettingsDlgTest : public AppDialogTest {
protected:
    WorkspaceSettingsDlgTest()
    {
        // COLORS.DAT is read and written in the data folder, so each test gets a temporary one of
        // its own.
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.TitleFont = CFontSetting("0,90,0,0,ＭＳ ゴシック");
        m_app.TextFont = CFontSetting("0,105,1,0,ＭＳ 明朝");
        m_app.DialogFont = CFontSetting("0,0,0,0,FixedSys");
        // 0.25 is exact in binary, which lets the tests compare spacings with plain equality.
        m_app.TextSpacing = 0.25;
        m_app.TitleColor[1] = RGB(10, 20, 30);
    }
    // Runs the dialog as the menu command does; act answers it, then "閉じる" ends it.
    INT_PTR Run(const std::function<void(HWND)>& act)
    {
        // EditSettings does not return until the dialog closes, so act has to be registered
        // beforehand and runs while the dialog is open. Closing goes through IDCANCEL, yet the
        // changes made in the dialog are expected to remain.
        m_dialogs.OnHelpId(kDialog, [&](HWND dialog) {
            act(dialog);
            ClickNow(dialog, IDCANCEL);
        });
        const INT_PTR result = CWorkspaceSettingsDlg::EditSettings(m_app);
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        return result;
    }

    CTestFolder m_folder;
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
    CCommonDialogResponder m_common;
};

TEST_F(WorkspaceSettingsDlgTest, OpeningShowsEveryItem)
{
    // The second number of a font setting is in tenths of a point: 90 shows as 9pt and 105 as
    // 10.5pt.
    struct Case {
        int id;
        const char* text;
    } cases[] = {{719, "ＭＳ ゴシック 9pt"},
                 {724, "ＭＳ 明朝 10.5pt"},
                 {739, "FixedSys 0pt"},
                 {731, "0.25"},
                 {733, "0.00"},
                 {732, "0.00"}};
    Run([&](HWND dialog) {
        for (const Case& c : cases)
            EXPECT_EQ(ControlText(dialog, c.id), c.text) << c.id;
        // The four colours of a window kind sit on consecutive control ids. 720 is TitleColor[0],
        // so 721 is TitleColor[1], and 744 is 741 + 3, SelectorColor[3].
        EXPECT_EQ(ItemColor(dialog, 721), RGB(10, 20, 30));
        EXPECT_EQ(ItemColor(dialog, 751), m_app.MesChkColor[0]);
        EXPECT_EQ(ItemColor(dialog, 744), m_app.SelectorColor[3]);
    });
}

TEST_F(WorkspaceSettingsDlgTest, AFontChosenIsStoredAtOnce)
{
    // The expected sizes hold at 96 pixels per inch: a height of -14 is 14 * 72 / 96 = 10.5
    // points, stored as 105. The third number is bold, 1 for weights 700 and 800 but 0 for 600,
    // and the fourth is italic.
    struct Case {
        const char* name;
        int item;
        CFontSetting CQuilvexApp::*setting;
        bool chosen;
        LOGFONT answer;
        const char* label;
        const char* stored; // the setting's text form afterwards
        bool restartNotice;
    } cases[] = {
        {"10.5 points, bold", 719, &CQuilvexApp::TitleFont, true, Font("ＭＳ 明朝", -14, 700, 0),
         "ＭＳ 明朝 10.5pt", "0,105,1,0,ＭＳ 明朝", false},
        {"heavier than bold is bold", 734, &CQuilvexApp::TerminalFont, true, Font("Courier", -16, 800, 1),
         "Courier 12pt", "0,120,1,1,Courier", false},
        {"lighter than bold is not", 740, &CQuilvexApp::SelectorFont, true, Font("Courier", -16, 600, 0),
         "Courier 12pt", "0,120,0,0,Courier", false},
        {"cancelled",
         724,
         &CQuilvexApp::TextFont,
         false,
         {},
         "ＭＳ 明朝 10.5pt",
         "0,105,1,0,ＭＳ 明朝",
         false},
        {"the dialog font waits for the next start", 739, &CQuilvexApp::DialogFont, true,
         Font("ＭＳ ゴシック", -12, 400, 0), "ＭＳ ゴシック 9pt", "0,90,0,0,ＭＳ ゴシック", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the dialog runs, so the cancelled case can show that the setting is still
        // the same.
        const CString before = (m_app.*c.setting).Format();
        CCommonDialogResponder fonts;
        fonts.On(Kind::Font, "", [&](CommonDialogRequest& request) {
            // Masked, because only these two flags matter here; both must be set.
            EXPECT_EQ(request.flags & (CF_SCREENFONTS | CF_FIXEDPITCHONLY),
                      CF_SCREENFONTS | CF_FIXEDPITCHONLY);
            LOGFONT initial;
            (m_app.*c.setting).GetLogFont(&initial);
            EXPECT_STREQ(request.font.lfFaceName, initial.lfFaceName);
            EXPECT_EQ(request.font.lfHeight, initial.lfHeight);
            // Set even when the answer is a cancel, so that case also shows that a font left in a
            // cancelled request is ignored.
            request.font = c.answer;
            return c.chosen;
        });
        // A new responder for each case keeps the count of shown boxes to that case. Only the
        // dialog font may bring up the restart notice.
        CMessageBoxResponder boxes;
        if (c.restartNotice)
            boxes.OnMessage(IDS_10319, IDOK);
        Run([&](HWND dialog) {
            DoubleClick(dialog, c.item);
            EXPECT_EQ(ControlText(dialog, c.item), c.label);
        });
        EXPECT_EQ(fonts.UnusedRules(), 0);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(boxes.Shown().size(), c.restartNotice ? 1u : 0u);
        EXPECT_EQ((m_app.*c.setting).Format(), c.chosen ? CString(c.stored) : before);
    }
}

TEST_F(WorkspaceSettingsDlgTest, SpacingOutsideItsRangeIsRefused)
{
    // Answers the one range message that 2.5 must bring up. The second OK, with 0.25, has to pass
    // without another.
    m_boxes.OnHelpId(AFX_IDP_PARSE_REAL_RANGE, IDOK);
    m_dialogs.OnHelpId(CLineSpacingDlg::IDD, [](HWND spacing) {
        EXPECT_EQ(ControlText(spacing, 733), "0");
        TypeInto(spacing, 733, "2.5");
        ClickNow(spacing, IDOK);
        // A refused value must leave the dialog open so that it can be corrected in place.
        ASSERT_TRUE(IsWindow(spacing)) << "2.5 closed the dialog";
        TypeInto(spacing, 733, "0.25");
        ClickNow(spacing, IDOK);
    });
    Run([](HWND dialog) {
        DoubleClick(dialog, 733);
        EXPECT_EQ(ControlText(dialog, 733), "0.25");
    });
    EXPECT_EQ(m_app.MesEditSpacing, 0.25);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);

    // Cancel keeps the spacing.
    m_dialogs.OnHelpId(CLineSpacingDlg::IDD, [](HWND spacing) {
        TypeInto(spacing, 733, "1.5");
        ClickNow(spacing, IDCANCEL);
    });
    // Item 731 stands for the text window's spacing, which began at 0.25, so the 1.5 typed before
    // the cancel would show.
    Run([](HWND dialog) { DoubleClick(dialog, 731); });
    EXPECT_EQ(m_app.TextSpacing, 0.25);
}

TEST_F(WorkspaceSettingsDlgTest, AColourChosenIsStoredAndTheCustomColoursSavedAsSixteen)
{
    // The middle line cannot be read as a colour. It must still take up its slot, which turns
    // white, so that 7,8,9 stays third and does not move up.
    m_folder.Write("COLORS.DAT", "1,2,3\r\nbad\r\n7,8,9\r\n");
    std::vector<COLORREF> custom(16, RGB(255, 255, 255));
    custom[0] = RGB(1, 2, 3);
    custom[2] = RGB(7, 8, 9);
    m_common.On(Kind::Color, "", [&](CommonDialogRequest& request) {
        EXPECT_EQ(request.flags & CC_FULLOPEN, CC_FULLOPEN);
        EXPECT_EQ(request.color, m_app.TextColor[1]);
        EXPECT_EQ(request.customColors, custom);
        // Changes a slot the file did not have, so the saved file must show both this edit and the
        // filling up to sixteen.
        request.customColors[4] = RGB(0, 0, 0);
        request.color = RGB(0, 64, 128);
        return true;
    });
    Run([](HWND dialog) {
        DoubleClick(dialog, 727);
        EXPECT_EQ(ItemColor(dialog, 727), RGB(0, 64, 128));
    });
    EXPECT_EQ(m_app.TextColor[1], RGB(0, 64, 128));
    // Five lines are spelled out, with white where the unreadable line was and black in the fifth
    // slot. The loop adds eleven white ones to make sixteen.
    std::string expected = "1,2,3\r\n255,255,255\r\n7,8,9\r\n255,255,255\r\n0,0,0\r\n";
    for (int i = 5; i < 16; ++i)
        expected += "255,255,255\r\n";
    EXPECT_EQ(m_folder.Read("COLORS.DAT"), expected);
    // The earlier file is kept byte for byte, unreadable line included.
    EXPECT_EQ(m_folder.Read("COLORS.OLD"), "1,2,3\r\nbad\r\n7,8,9\r\n");

    // Cancel changes neither the colour nor the file; black opens as black.
    m_app.TitleColor[0] = RGB(0, 0, 0);
    m_common.On(Kind::Color, "", [](CommonDialogRequest& request) {
        EXPECT_EQ(request.color, RGB(0, 0, 0));
        // Both the colour and a custom slot are altered before the cancel, so either one slipping
        // through would show up in the checks below.
        request.color = RGB(1, 1, 1);
        request.customColors[0] = RGB(2, 2, 2);
        return false;
    });
    Run([](HWND dialog) { DoubleClick(dialog, 720); });
    EXPECT_EQ(m_app.TitleColor[0], RGB(0, 0, 0));
    EXPECT_EQ(m_folder.Read("COLORS.DAT"), expected);
    EXPECT_EQ(m_common.UnusedRules(), 0);
}

TEST_F(WorkspaceSettingsDlgTest, DefaultButtonsSetTheSystemColoursAfterAsking)
{
    // In the order of each colour array: text, background, selected text, selected background.
    const COLORREF system[4] = {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW),
                                GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
    const COLORREF red = RGB(255, 0, 0);
    // Each row ties a button to its colour array and the first of its four items. The IDNO row
    // expects the 5s put there beforehand, and the last row expects red instead of the system
    // colour for both text entries.
    struct Case {
        int button;
        COLORREF (CQuilvexApp::*colors)[4];
        int firstItem;
        int answer;
        COLORREF expected[4];
    } cases[] = {
        {872, &CQuilvexApp::TitleColor, 720, IDYES, {system[0], system[1], system[2], system[3]}},
        {873, &CQuilvexApp::TextColor, 726, IDNO, {5, 5, 5, 5}},
        {874, &CQuilvexApp::TerminalColor, 735, IDYES, {system[0], system[1], system[2], system[3]}},
        {875, &CQuilvexApp::SelectorColor, 741, IDYES, {system[0], system[1], system[2], system[3]}},
        {876, &CQuilvexApp::MesEditColor, 745, IDYES, {system[0], system[1], system[2], system[3]}},
        {877, &CQuilvexApp::MesChkColor, 751, IDYES, {red, system[1], red, system[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starts from a value the test chose, so a refused reset can be told from one that was
        // carried out.
        for (COLORREF& color : m_app.*c.colors)
            color = 5;
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10318, c.answer);
        Run([&](HWND dialog) {
            ClickNow(dialog, c.button);
            // Checked while the dialog is still open: the item must be repainted at once, not just
            // the setting changed.
            EXPECT_EQ(ItemColor(dialog, c.firstItem), c.expected[0]);
        });
        EXPECT_EQ(boxes.UnusedRules(), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((m_app.*c.colors)[i], c.expected[i]) << i;
    }
}

TEST_F(WorkspaceSettingsDlgTest, DialogColourRadiosNoticeEachRealChange)
{
    // A notice is due only when the choice really changes. From 0, clicking 1231 and then 1230
    // changes it twice and ends at 0 again, while clicking 1230 twice changes nothing.
    struct Case {
        const char* name;
        int stored;
        std::vector<int> clicks;
        int notices;
        int result;
    } cases[] = {
        {"gray and back", 0, {1231, 1230}, 2, 0},
        {"gray", 0, {1231}, 1, 1},
        {"system colours clicked again", 0, {1230, 1230}, 0, 0},
        {"from gray to system colours", 1, {1230}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.GrayDialog = c.stored;
        CMessageBoxResponder boxes;
        // The cases need from none to two notices, so the rule repeats and the boxes shown are
        // counted instead of checking for unused rules.
        boxes.OnMessage(IDS_10319, IDOK, CMessageBoxResponder::Repeat::Always);
        Run([&](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, c.stored ? 1231 : 1230), UINT(BST_CHECKED));
            for (int id : c.clicks)
                ClickNow(dialog, id);
        });
        EXPECT_EQ(int(boxes.Shown().size()), c.notices);
        EXPECT_EQ(m_app.GrayDialog, c.result);
    }
}

TEST_F(WorkspaceSettingsDlgTest, ClosingValidatesTheLimits)
{
    // The cases sit on both sides of each limit. Windows run from 1 to 30, so 0 and 31 are
    // refused; items run from 0 to 3000, so -1 and 3001 are refused.
    struct Case {
        const char* maxWindows;
        const char* maxItems;
        bool refused;
    } cases[] = {{"31", "300", true}, {"0", "300", true}, {"5", "3001", true},
                 {"5", "-1", true},   {"30", "0", false}, {"1", "3000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maxWindows) + " " + c.maxItems);
        // Set again for each case, since the previous one stored its own values.
        m_app.MaxWindows = 8;
        m_app.MaxWSItems = 300;
        m_app.RestoreWS = 1;
        CMessageBoxResponder boxes;
        if (c.refused)
            boxes.OnHelpId(AFX_IDP_PARSE_INT_RANGE, IDOK);
        // Run is not used here because it closes the dialog by itself, while these cases test the
        // close and may need a second one.
        m_dialogs.OnHelpId(kDialog, [&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, 710), "8");
            EXPECT_EQ(ControlText(dialog, 851), "300");
            TypeInto(dialog, 710, c.maxWindows);
            TypeInto(dialog, 851, c.maxItems);
            // Clears the restore setting, which started at 1. It must come out as 0 in every case,
            // including those whose first close is refused.
            ClickNow(dialog, 711);
            // Escape stands for the close here and must go through the same validation as the
            // button.
            PressKey(VK_ESCAPE);
            PumpPending();
            // An accepted close has already ended the dialog, so its controls must not be touched
            // any more.
            if (!c.refused)
                return;
            ASSERT_TRUE(IsWindow(dialog));
            // Valid values let the second close succeed, so the refused cases end with 2 and 20
            // rather than the numbers first typed.
            TypeInto(dialog, 710, "2");
            TypeInto(dialog, 851, "20");
            ClickNow(dialog, IDCANCEL);
        });
        EXPECT_EQ(CWorkspaceSettingsDlg::EditSettings(m_app), IDOK);
        EXPECT_EQ(boxes.UnusedRules(), 0);
        EXPECT_EQ(m_app.MaxWindows, c.refused ? 2 : std::atoi(c.maxWindows));
        EXPECT_EQ(m_app.MaxWSItems, c.refused ? 20 : std::atoi(c.maxItems));
        EXPECT_EQ(m_app.RestoreWS, 0);
    }
}

} // namespace
