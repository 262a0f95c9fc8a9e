// The access-point group name dialog: the names it refuses and keeps open on, and the one it accepts.
#include "autopilot/APGroupNameDlg.h"

#include "autopilot/AccessPoint.h"
#include "tests/app/AppDialogTestSupport.h"

namespace {

class APGroupNameDlgTest : public AppDialogTest {
protected:
    // CObList holds bare pointers and does not delete them, so the groups are freed here; GetNext
    // moves pos on before its group is deleted.
    ~APGroupNameDlgTest() override
    {
        for (POSITION pos = m_groups.GetHeadPosition(); pos;)
            delete m_groups.GetNext(pos);
    }
    void Add(const char* name)
    {
        auto* group = new CAPGroup;
        group->m_strName = name;
        m_groups.AddTail(group);
    }
    CObList m_groups;
};

// An empty name gives IDS_10410, a taken one IDS_10411. A group may keep its own name: 東京 to 東京
// passes, 東京 to 大阪 does not. 簡易設定 is refused although it is not in the list, unless the group
// already has that name.
TEST_F(APGroupNameDlgTest, TheNamesAsATable)
{
    Add("東京");
    Add("大阪");
    struct Case {
        const char* present; // null: a new group
        const char* typed;
        UINT message; // 0: accepted
    } cases[] = {
        {nullptr, "", IDS_10410},
        {nullptr, "大阪", IDS_10411},
        {"東京", "大阪", IDS_10411},
        {"東京", "東京", 0},      // its own unchanged name
        {nullptr, "名古屋", 0},
        {nullptr, "簡易設定", IDS_10411}, // the simple set-up's group: refused, not closed
        {"東京", "簡易設定", IDS_10411},
        {"簡易設定", "簡易設定", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.present ? c.present : "(new)") + " -> " + c.typed);
        CMessageBoxResponder boxes;
        if (c.message)
            boxes.OnMessage(c.message, IDOK);
        CDialogResponder dialogs;
        bool stayedOpen = false;
        // Runs while DoModal blocks below. A refused OK leaves the dialog visible, and it must
        // then be cancelled here or DoModal would not return; that is why refused rows end with
        // IDCANCEL.
        dialogs.OnHelpId(IDD_AP_GROUP_NAME, [&](HWND hwnd) {
            SetDlgItemText(hwnd, IDC_AP_GROUP_NAME_EDIT, c.typed);
            ClickNow(hwnd, IDOK);
            stayedOpen = IsWindowVisible(hwnd) != FALSE;
            if (stayedOpen)
                ClickNow(hwnd, IDCANCEL);
        });
        // The old name is passed twice: to the constructor, where null marks a new group, and in
        // m_strName, the text the edit field starts with.
        CAPGroupNameDlg dialog(&m_groups, c.present);
        dialog.m_strName = c.present ? c.present : "";
        const int result = int(dialog.DoModal());
        EXPECT_EQ(result, c.message ? IDCANCEL : IDOK);
        EXPECT_EQ(stayedOpen, c.message != 0);
        const std::vector<UINT> expected = c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{};
        // The whole list is compared, so an accepted name must raise no message box at all.
        EXPECT_EQ(MessageIds(boxes), expected);
        if (!c.message) {
            EXPECT_EQ(dialog.m_strName, c.typed);
        }
    }
}

TEST_F(APGroupNameDlgTest, ThePresetNameIsShown)
{
    CDialogResponder dialogs;
    // The field is read while the dialog is open; Cancel then lets DoModal return.
    dialogs.OnHelpId(IDD_AP_GROUP_NAME, [](HWND hwnd) {
        EXPECT_EQ(ControlText(hwnd, IDC_AP_GROUP_NAME_EDIT), "グループ1");
        ClickNow(hwnd, IDCANCEL);
    });
    CAPGroupNameDlg dialog(&m_groups, "グループ1");
    dialog.m_strName = "グループ1";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
