// Page 2 of the wizards driven as a person would: the templates of a first run, typed and chosen
// templates with their previews, OK remembering the choices per target, Back and Cancel writing
// nothing, Delete keeping every target's own template, and a damaged index.
#include "editor/UpWizardPage2Dlg.h"

#include "platform/base/CTime.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/UpWizardTestSupport.h"

namespace {

class UpWizardPage2DlgTest : public UpWizardTest {
protected:
    // One run of the page for a target; act drives the dialog.
    INT_PTR Run(const char* area, const char* subArea, int reply, std::function<void(HWND)> act,
                CString* header = nullptr, CString* footer = nullptr, CString* quote = nullptr)
    {
        CUpWizardPage2Dlg page;
        page.SetTexts("ABC12345", area, subArea, reply, "相手", "XYZ98765", "", "00012");
        m_dialogs.OnHelpId(CUpWizardPage2Dlg::IDD, std::move(act));
        const INT_PTR result = page.DoModal();
        if (header)
            *header = page.GetHeaderText();
        if (footer)
            *footer = page.GetFooterText();
        if (quote)
            *quote = page.m_strQuoteMark;
        return result;
    }
};

constexpr int kHeader = 246;
constexpr int kFooter = 247;
constexpr int kHeaderPreview = 252;
constexpr int kFooterPreview = 251;
constexpr int kQuote = 302;
constexpr int kDelete = 137;

} // namespace

TEST_F(UpWizardPage2DlgTest, AFirstRunOffersTheDefaultsAndOkRemembersATypedHeader)
{
    CString header, footer, quote;
    EXPECT_EQ(Run("FORUMX", "ROOM3", 0,
                  [](HWND dialog) {
                      EXPECT_EQ(std::string(WindowText(dialog)), "Ｕｐウィザード（２／２）");
                      EXPECT_EQ(ComboLines(dialog, kHeader),
                                (std::vector<std::string>{"%N さん、こんにちは。", "%N さん、"}));
                      EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、こんにちは。");
                      EXPECT_EQ(ControlText(dialog, kHeaderPreview), "相手 さん、こんにちは。\r\n");
                      EXPECT_EQ(ControlText(dialog, kFooterPreview),
                                std::string(37, ' ') + "04/03/07(日) 15:04 太郎(ABC12345)\r\n");
                      EXPECT_EQ(ControlText(dialog, kQuote), ">");
                      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kHeader));
                      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kDelete)));
                      RetypeInto(dialog, kHeader, "%F#%R %X への%N");
                      EXPECT_EQ(ControlText(dialog, kHeaderPreview), "FORUMX#3 00012 への相手\r\n");
                      TypeInto(dialog, kQuote, "| ");
                      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kDelete)));
                      ClickNow(dialog, IDOK);
                  },
                  &header, &footer, &quote),
              IDOK);
    EXPECT_EQ(header, "FORUMX#3 00012 への相手\r\n");
    EXPECT_EQ(footer.str(), std::string(37, ' ') + "04/03/07(日) 15:04 太郎(ABC12345)\r\n");
    EXPECT_EQ(quote, "| ");
    // The typed header went to the front; the room remembers it and the other ones follow it down.
    CMailWizardData stored;
    ASSERT_TRUE(stored.LoadSave(FALSE));
    ASSERT_EQ(stored.m_Headers.GetSize(), 3);
    EXPECT_EQ(stored.m_Headers[0], "%F#%R %X への%N");
    EXPECT_EQ(stored.m_Headers.m_nCurrent, 0);
    EXPECT_EQ(stored.m_strQuoteMark, "| ");
    ASSERT_EQ(stored.m_Rooms.GetCount(), 1);
    auto* room = static_cast<CMailWizardRoomData*>(stored.m_Rooms.GetHead());
    EXPECT_EQ(room->m_strOwnId, "ABC12345");
    EXPECT_EQ(room->m_strArea, "FORUMX");
    EXPECT_EQ(room->m_strSubArea, "ROOM3");
    EXPECT_EQ(room->m_nReply, 0);
    EXPECT_EQ(room->m_nHeader, 0);
    EXPECT_EQ(room->m_nFooter, 0);
    EXPECT_EQ(room->m_strQuoteMark, "| ");
}

TEST_F(UpWizardPage2DlgTest, EveryTargetOpensWithItsOwnLastChoices)
{
    // Room 3 takes the second default; the mail target then opens with what was confirmed last.
    Run("FORUMX", "ROOM3", 0, [](HWND dialog) {
        SetFocus(GetDlgItem(dialog, kHeader));
        PressKey(VK_DOWN);
        PumpPending();
        EXPECT_EQ(ControlText(dialog, kHeaderPreview), "相手 さん、\r\n");
        ClickNow(dialog, IDOK);
    });
    Run("MAIL", "ABC12345", 1, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、");
        SetFocus(GetDlgItem(dialog, kHeader));
        PressKey(VK_UP);
        PumpPending();
        TypeInto(dialog, kQuote, ">>");
        ClickNow(dialog, IDOK);
    });
    Run("FORUMX", "ROOM3", 0, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、");
        EXPECT_EQ(ControlText(dialog, kQuote), ">");
        ClickNow(dialog, IDOK);
    });
    // A comment in the same room is a target of its own: it starts from the last confirmed choice.
    Run("FORUMX", "ROOM3", 1, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、");
        ClickNow(dialog, 2);
    });
    Run("MAIL", "ABC12345", 1, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、こんにちは。");
        EXPECT_EQ(ControlText(dialog, kQuote), ">>");
        ClickNow(dialog, 2);
    });
}

TEST_F(UpWizardPage2DlgTest, BackAndCancelWriteNothing)
{
    for (int button : {int(CUpWizardPage2Dlg::kBack), IDCANCEL}) {
        EXPECT_EQ(Run("FORUMX", "ROOM3", 0,
                      [button](HWND dialog) {
                          RetypeInto(dialog, kHeader, "typed");
                          ClickNow(dialog, button);
                      }),
                  button);
        EXPECT_FALSE(m_folder.Exists("UPHEADER.DAT")) << button;
    }
}

TEST_F(UpWizardPage2DlgTest, DeleteRemovesTheShownTemplateAndKeepsEveryTargetsOwn)
{
    // Three headers; room 1 uses the third, room 2 the second (the second default).
    Run("FORUMX", "ROOM1", 0, [](HWND dialog) {
        RetypeInto(dialog, kHeader, "third");
        ClickNow(dialog, IDOK);
    }); // headers: third, greeting, salutation; room 1 -> 0
    Run("FORUMX", "ROOM2", 0, [](HWND dialog) {
        SetFocus(GetDlgItem(dialog, kHeader));
        PressKey(VK_DOWN);
        PumpPending();
        ClickNow(dialog, IDOK);
    }); // room 2 -> 1 (greeting)
    Run("FORUMX", "ROOM2", 0, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、こんにちは。");
        // Typed by hand: not in the history, nothing goes; the combo shows the current entry again.
        RetypeInto(dialog, kHeader, "not there");
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ComboLines(dialog, kHeader).size(), 3u);
        EXPECT_EQ(ControlText(dialog, kHeader), "%N さん、こんにちは。");
        // Now the greeting itself.
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ComboLines(dialog, kHeader), (std::vector<std::string>{"third", "%N さん、"}));
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kHeader));
        // The footer's Delete acts on the footer.
        SetFocus(GetDlgItem(dialog, kFooter));
        PumpPending();
        ClickNow(dialog, kDelete);
        EXPECT_TRUE(ComboLines(dialog, kFooter).empty());
        ClickNow(dialog, IDOK);
    });
    CMailWizardData stored;
    ASSERT_TRUE(stored.LoadSave(FALSE));
    std::vector<int> headers;
    for (POSITION pos = stored.m_Rooms.GetHeadPosition(); pos;)
        headers.push_back(static_cast<CMailWizardRoomData*>(stored.m_Rooms.GetNext(pos))->m_nHeader);
    // Room 1 still names "third"; room 2 confirmed what was shown after the removal.
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(stored.m_Headers[headers[0]], "third");
    EXPECT_EQ(stored.m_Headers[headers[1]], stored.m_Headers[stored.m_Headers.m_nCurrent]);
}

TEST_F(UpWizardPage2DlgTest, AnIndexBeyondTheHistoryCountsAsNone)
{
    // One header; the room's entry names header 7 and footer -3.
    CMailWizardData damaged;
    damaged.m_Headers.SelectOrAdd("only");
    damaged.m_Footers.SelectOrAdd("foot");
    damaged.m_strQuoteMark = ">";
    damaged.m_Rooms.SetRoom("ABC12345", "FORUMX", "ROOM3", 0, 7, -3, "#");
    ASSERT_TRUE(damaged.LoadSave(TRUE));
    Run("FORUMX", "ROOM3", 0, [](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, kHeader), "only");
        EXPECT_EQ(ControlText(dialog, kFooter), "foot");
        EXPECT_EQ(ControlText(dialog, kQuote), "#");
        ClickNow(dialog, IDOK);
    });
}

TEST_F(UpWizardPage2DlgTest, AFailedSaveIsReportedAndThePageStillEndsWithItsTexts)
{
    ASSERT_TRUE(m_folder.MakeFolder("UPHEADER.DAT")); // no file can be written there
    m_boxes.OnMessage(IDS_10123, IDOK, CMessageBoxResponder::Repeat::Always);
    CString header;
    EXPECT_EQ(Run("FORUMX", "ROOM3", 0, [](HWND dialog) { ClickNow(dialog, IDOK); }, &header), IDOK);
    EXPECT_EQ(header, "相手 さん、こんにちは。\r\n");
    EXPECT_FALSE(MessageIds(m_boxes).empty());
}
