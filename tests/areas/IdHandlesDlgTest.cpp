// Dialogs 287 and 288 as a person uses them: the pairs that Fill binds (the reading ID checked, IDs
// no longer configured cleared, configured ones filling empty pairs), the buttons enabled per pair
// and area, a handle set through dialog 288 (16 bytes at most) and reserved, a read reserved after
// 10353, and a home party's handles changed only in its record.
#include "areas/HandleDlg.h"
#include "areas/IdHandlesDlg.h"

#include "autopilot/ToDoItem.h"
#include "res/resource.h"
#include "tests/app/AppDialogTestSupport.h"

#include <memory>
#include <vector>

namespace {

// Checks a dialog that edits three pairs of ID and handle held by its caller. Fill comes first: it
// checks and corrects the pairs and ties the dialog to the caller's strings, and DoModal then
// shows them and writes changes back. Scripts queued before DoModal press the buttons, which may
// open the handle dialog inside the first one. Work the dialog would reserve is caught by an
// override, so the tests can inspect each item.
constexpr int kIdStatics[] = {884, 885, 888};
constexpr int kHandleStatics[] = {886, 887, 889};
// The four tables run in step: index i is the same pair in each, so button 879 changes the handle
// shown in 887 for the ID in 885.
constexpr int kSetButtons[] = {876, 879, 882};
constexpr int kGetButtons[] = {877, 880, 883};

// Japanese text reaches an edit as an input method's commit does: one replacement of the selection.
void CommitInto(HWND dialog, int id, const char* text)
{
    HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    // Selecting everything makes the new text replace the old handle instead of joining it. The
    // edit's length limit applies to this replacement, whereas WM_SETTEXT would bypass it.
    SendMessage(control, EM_SETSEL, 0, -1);
    SendMessage(control, EM_REPLACESEL, TRUE, LPARAM(text));
    PumpPending();
}

class CKeepingIdHandlesDlg : public CIdHandlesDlg {
public:
    std::vector<std::unique_ptr<CToDoItem>> reserved;

protected:
    // Takes ownership of the item, which stays readable after DoModal and is freed with the
    // dialog.
    void Reserve(CToDoItem* item) override { reserved.emplace_back(item); }
};

// The caller's side of the pairs, with index 0 as the reading ID. The dialog writes into these
// strings while it runs, so a Pairs must outlive the dialog filled from it; the tests declare it
// first.
struct Pairs {
    CString id[3];
    CString handle[3];
};

class IdHandlesDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.TavixID = "QVX00001";
        m_app.TavixID2 = "QVX00002";
        m_app.TavixID3 = "QVX00003";
    }
    BOOL Fill(CIdHandlesDlg& dialog, const char* area, const char* key, Pairs& p)
    {
        return dialog.Fill(area, key, p.id[0], p.handle[0], p.id[1], p.handle[1], p.id[2], p.handle[2]);
    }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

} // namespace

TEST_F(IdHandlesDlgTest, FillBindsTheConfiguredIds)
{
    // An ID that is cleared takes its handle with it. In the second row QVX00009 is not
    // configured, so it goes together with "x", and the unused QVX00002 and QVX00003 then fill
    // pairs 2 and 3 in order. In the third row QVX00001 is already taken by pair 2, so the empty
    // reading ID gets QVX00003 and loses "z". In the last row the refusal leaves every string as
    // given, though QVX00002 was free.
    struct Case {
        const char* name;
        const char* configured[3];
        Pairs given;
        BOOL result;
        Pairs bound;
    } cases[] = {
        {"as they are", {"QVX00001", "QVX00002", "QVX00003"},
         {{"QVX00002", "QVX00001", "QVX00003"}, {"b", "a", "c"}}, TRUE,
         {{"QVX00002", "QVX00001", "QVX00003"}, {"b", "a", "c"}}},
        {"gone other ID cleared, configured one fills it", {"QVX00001", "QVX00002", "QVX00003"},
         {{"QVX00001", "QVX00009", ""}, {"a", "x", "y"}}, TRUE,
         {{"QVX00001", "QVX00002", "QVX00003"}, {"a", "", ""}}},
        {"empty reading ID takes the first left", {"QVX00001", "", "QVX00003"},
         {{"", "QVX00001", ""}, {"z", "a", ""}}, TRUE,
         {{"QVX00003", "QVX00001", ""}, {"", "a", ""}}},
        {"a twice-named other ID is cleared", {"QVX00001", "QVX00002", ""},
         {{"QVX00001", "QVX00001", "QVX00002"}, {"a", "b", "c"}}, TRUE,
         {{"QVX00001", "", "QVX00002"}, {"a", "", "c"}}},
        {"reading ID not configured", {"QVX00001", "QVX00002", ""},
         {{"QVX00007", "QVX00001", ""}, {"a", "b", ""}}, FALSE,
         {{"QVX00007", "QVX00001", ""}, {"a", "b", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.TavixID = c.configured[0];
        m_app.TavixID2 = c.configured[1];
        m_app.TavixID3 = c.configured[2];
        // A new responder for each case keeps the message IDs of one case out of the next.
        CMessageBoxResponder boxes;
        if (!c.result)
            boxes.OnMessage(IDS_10196, IDOK);
        // Fill changes the strings it is given, so it works on a copy of the table's row.
        Pairs p = c.given;
        CIdHandlesDlg dialog;
        EXPECT_EQ(Fill(dialog, "FCOMPU", "", p), c.result);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.id[i], c.bound.id[i]) << i;
            EXPECT_EQ(p.handle[i], c.bound.handle[i]) << i;
        }
        EXPECT_EQ(MessageIds(boxes), c.result ? std::vector<UINT>{} : std::vector<UINT>{IDS_10196});
    }
}

// A forum with two pairs: the third has no ID, so neither of its buttons works.
TEST_F(IdHandlesDlgTest, TheButtonsFollowTheIdsAndTheArea)
{
    m_app.TavixID3.Empty();
    for (const char* area : {"FCOMPU", "KIOSA", "HP"}) {
        SCOPED_TRACE(area);
        Pairs p{{"QVX00001", "QVX00002", ""}, {"太郎", "", ""}};
        CKeepingIdHandlesDlg dialog;
        ASSERT_TRUE(Fill(dialog, area, "", p));
        const bool home = std::string(area) == "HP";
        m_dialogs.OnHelpId(CIdHandlesDlg::IDD, [&](HWND hwnd) {
            EXPECT_EQ(std::string(WindowText(hwnd)), "ハンドル");
            EXPECT_EQ(ControlText(hwnd, kIdStatics[0]), "QVX00001");
            EXPECT_EQ(ControlText(hwnd, kHandleStatics[0]), "太郎");
            EXPECT_EQ(ControlText(hwnd, kIdStatics[1]), "QVX00002");
            EXPECT_EQ(ControlText(hwnd, kIdStatics[2]), "");
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(ControlText(hwnd, kSetButtons[i]), "設定する...");
                EXPECT_EQ(ControlText(hwnd, kGetButtons[i]), "読み取る");
                EXPECT_EQ(Enabled(hwnd, kSetButtons[i]), i < 2) << i;
                // A home party offers no reading at all, even for the two pairs that have an ID.
                EXPECT_EQ(Enabled(hwnd, kGetButtons[i]), i < 2 && !home) << i;
            }
            ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Opening and leaving the dialog must not reserve work by itself.
        EXPECT_TRUE(dialog.reserved.empty());
    }
}

// "Set": dialog 288 with the pair's handle, at most 16 bytes typed; OK stores it, shows it and, but
// for a home party, reserves its change; Cancel changes nothing. "Get" asks 10353 and reserves a
// read (empty handle) on OK only.
TEST_F(IdHandlesDlgTest, SetAndGetReserveTheHandleWork)
{
    struct Case {
        const char* area;
        const char* key;
        bool reserves;
    } cases[] = {{"FCOMPU", "", true}, {"KIOSA", "GROUP7", true}, {"HP", "HP0001", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        Pairs p{{"QVX00001", "QVX00002", "QVX00003"}, {"", "花子", ""}};
        CKeepingIdHandlesDlg dialog;
        ASSERT_TRUE(Fill(dialog, c.area, c.key, p));
        std::string shown;
        // Two scripts wait for the same dialog and are used in order: this one for the first click
        // on the set button, the next for the second click.
        m_dialogs.OnHelpId(CHandleDlg::IDD, [](HWND hwnd) {
            EXPECT_EQ(std::string(WindowText(hwnd)), "ハンドル設定");
            EXPECT_EQ(ControlText(hwnd, 181), "花子");
            // Fourteen characters of two bytes each make 28 bytes, of which the first eight
            // characters, 16 bytes, are kept.
            CommitInto(hwnd, 181, "とても長いハンドルの名前です");
            EXPECT_EQ(ControlText(hwnd, 181), "とても長いハンド") << "16 bytes";
            ClickNow(hwnd, IDOK);
        });
        m_dialogs.OnHelpId(CHandleDlg::IDD, [](HWND hwnd) {
            CommitInto(hwnd, 181, "没");
            ClickNow(hwnd, IDCANCEL);
        });
        m_dialogs.OnHelpId(CIdHandlesDlg::IDD, [&](HWND hwnd) {
            ClickNow(hwnd, kSetButtons[1]);
            // Read between the two clicks, so it shows the result of OK alone; the check of
            // p.handle[1] after DoModal then shows that the cancelled second edit changed nothing.
            shown = ControlText(hwnd, kHandleStatics[1]);
            ClickNow(hwnd, kSetButtons[1]);
            if (c.reserves) {
                // Each answer is registered just before its click: the first question is declined
                // and must reserve nothing, the second is accepted.
                m_boxes.OnMessage(IDS_10353, IDCANCEL);
                ClickNow(hwnd, kGetButtons[2]);
                m_boxes.OnMessage(IDS_10353, IDOK);
                ClickNow(hwnd, kGetButtons[2]);
            }
            ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        EXPECT_EQ(shown, "とても長いハンド");
        // The outer dialog was left with Cancel, yet the handle stays changed: OK in the handle
        // dialog stores it at once.
        EXPECT_EQ(p.handle[1], CString("とても長いハンド"));
        if (!c.reserves) {
            EXPECT_TRUE(dialog.reserved.empty());
            continue;
        }
        // One item comes from the accepted handle and one from the accepted read, in the order of
        // the clicks.
        ASSERT_EQ(dialog.reserved.size(), 2u);
        const struct {
            const char* id;
            const char* handle;
        } expected[] = {{"QVX00002", "とても長いハンド"}, {"QVX00003", ""}};
        for (int i = 0; i < 2; ++i) {
            const CToDoItem& item = *dialog.reserved[size_t(i)];
            EXPECT_EQ(item.m_strUserID, expected[i].id);
            EXPECT_EQ(item.m_strArea, c.area);
            EXPECT_EQ(item.m_strSecondKey, c.key);
            EXPECT_EQ(item.m_strSubArea, c.key);
            // Setting and reading share one operation code; only the handle in the first parameter
            // tells them apart, and an empty one means read.
            EXPECT_EQ(item.m_nOpCode, 0x300);
            EXPECT_EQ(item.m_strParam[0], expected[i].handle);
        }
    }
    // The responder serves all three passes: two questions each for FCOMPU and KIOSA, none for HP.
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10353, IDS_10353, IDS_10353, IDS_10353}));
}
