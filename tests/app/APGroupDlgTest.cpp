// The access-point group dialog driven as a person drives it: the simple set-up's group kept out
// and put back last, drags into the group list (moves, Ctrl copies, drops outside), the dial
// count, the last group deleted, a point deleted from every group, the sorts, the greyed menu
// items, and Cancel leaving the application's lists as they were.
#include "app/APGroupDlg.h"

#include "autopilot/APGroupNameDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "platform/base/Resources.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/testing/PopupMenuResponder.h"
#include "tests/app/AppDialogTestSupport.h"

#include <functional>
#include <memory>

namespace {

// Each test starts from four user points and one group, 東京, that lists them by ID. A test alters
// m_app's lists, lets Run play a callback inside the modal dialog, then reads the same lists to
// see what OK or Cancel left there.
class APGroupDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        // Names, numbers, networks and methods each in another order.
        const struct {
            const char* id;
            const char* name;
            const char* number;
            const char* network;
            // The four columns sort differently, so a sort by the wrong column shows. By number
            // the order is Bravo, Delta, Alpha, Charlie; by network it is Charlie, Delta, Alpha,
            // Bravo.
            const char* method;
        } points[] = {
            {"!*1", "Alpha", "0300000003", "ZOND7", "ZOND7 PIAFS"},
            {"!*2", "Bravo", "0300000001", "telnet", "telnet"},
            {"!*3", "Charlie", "0300000004", "Torvanzia", "Torvanzia"},
            {"!*4", "Delta", "0300000002", "ZOND2", "電話/低速(ZOND2)"},
        };
        for (const auto& p : points) {
            auto* point = new CAPData;
            point->m_strId = p.id;
            point->m_strName = p.name;
            point->m_strNumber = p.number;
            point->m_strNetwork = p.network;
            point->m_strMethod = p.method;
            point->m_bUseLocation = FALSE;
            m_app.m_pAccessPoints->m_userPoints.Add(point);
        }
        AddGroup("東京", {"!*1", "!*2", "!*3", "!*4"});
    }
    // Appends at the tail, so the index for Group follows the order of the calls, with 東京 at 0.
    // The IDs are not checked against the user points, and one may be given twice.
    CAPGroup* AddGroup(const char* name, std::initializer_list<const char*> ids)
    {
        auto* group = new CAPGroup;
        group->m_strName = name;
        for (const char* id : ids)
            group->Add(id);
        m_app.m_pAccessPoints->m_groups.AddTail(group);
        return group;
    }
    // DoModal returns only once the dialog has closed, so act has to end with a click on OK or
    // Cancel. Rules for dialogs opened from this one must be in m_dialogs before the call.
    int Run(const std::function<void(HWND)>& act)
    {
        m_dialogs.OnHelpId(IDD_AP_GROUP, [&](HWND hwnd) { act(hwnd); });
        CAPGroupDlg dialog;
        const int answer = int(dialog.DoModal());
        // Also fails when a nested dialog that the test set a rule for never appeared.
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        return answer;
    }
    // Copies the IDs in dialling-list order, duplicates included, so that a whole group can be
    // compared in one expectation.
    static std::vector<std::string> Ids(const CAPGroup& group)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < group.GetSize(); ++i)
            ids.emplace_back(group.GetAt(i));
        return ids;
    }
    // Reads what the list control itself shows, from top to bottom. The closing row, such as the
    // new-point row or the end-of-list row, is included, so expected lists must name it or drop
    // it.
    static std::vector<std::string> Column(HWND hwnd, int id, int column)
    {
        std::vector<std::string> texts;
        const int count = int(SendDlgItemMessage(hwnd, id, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            // Zeroed for each row, so a fetch that writes nothing gives an empty string rather
            // than the text of the row before.
            char text[128] = {};
            LVITEM item;
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendDlgItemMessage(hwnd, id, LVM_GETITEMTEXT, WPARAM(row), LPARAM(&item));
            texts.emplace_back(text);
        }
        return texts;
    }
    // A row's middle in the list's client area: the header is 20 high, rows 16.
    static POINT Row(int row) { return POINT{20, 20 + row * 16 + 8}; }
    // Both points are in the client coordinates of their own window, so a drag can end in another
    // control. The pumps between the steps let the dialog handle each one before the next arrives.
    static void Drag(HWND from, POINT start, HWND to, POINT end, bool control)
    {
        ButtonDown(from, start);
        // A small first step starts the drag without leaving the row: Row(1) is (20, 44), the step
        // ends at (28, 50), and the row reaches down to 52.
        MoveMouse(from, POINT{start.x + 8, start.y + 6});
        PumpPending();
        // Ctrl goes down only after the drag has begun. Held during the press, it would make a
        // Ctrl+click, which toggles a list view's selection.
        if (control)
            KeyDown(VK_CONTROL);
        MoveMouse(to, end);
        PumpPending();
        ButtonUp(to, end);
        PumpPending();
        // Ctrl stays down until the drop has been handled, since the drop has to see it to copy
        // instead of move.
        if (control)
            KeyUp(VK_CONTROL);
        PumpPending();
    }
    // Looks the group up through m_app at each call, so after Run it gives the application's
    // current group and not one remembered from before. The index must exist, as the result is
    // dereferenced unchecked.
    CAPGroup& Group(int index) { return *m_app.m_pAccessPoints->GetGroup(index); }

    // Holds the rules for the group dialog and for the dialogs opened from it. Run adds one rule
    // per call, so a test can open the dialog several times.
    CDialogResponder m_dialogs;
};

TEST_F(APGroupDlgTest, TheSimpleSetUpGroupStaysOutAndComesBackLastOnOk)
{
    auto* simple = new CAPData;
    simple->m_strId = "!*9";
    simple->m_strName = "簡易設定";
    // The point goes in at the front, and its group at the head below, so finding both last after
    // OK proves that they were taken out and put back rather than left in place.
    m_app.m_pAccessPoints->m_userPoints.InsertAt(0, simple);
    CAPGroup* held = new CAPGroup;
    held->m_strName = CAPGroupNameDlg::kSimpleSetupGroup;
    held->Add("!*9");
    m_app.m_pAccessPoints->m_groups.AddHead(held);
    AddGroup("大阪", {"!*2"});
    EXPECT_EQ(Run([](HWND hwnd) {
                  EXPECT_EQ(TabTexts(hwnd, IDC_APG_GROUP_TABS),
                            (std::vector<std::string>{"東京", "大阪", "新しいｸﾞﾙｰﾌﾟ"}));
                  // Column 0 holds the names. The point must be missing here as well as its group
                  // from the tabs.
                  const std::vector<std::string> names = Column(hwnd, IDC_APG_POINTS, 0);
                  EXPECT_EQ(std::count(names.begin(), names.end(), "簡易設定"), 0);
                  ClickNow(hwnd, IDOK);
              }),
              IDOK);
    CAPSet& set = *m_app.m_pAccessPoints;
    // Stops the test before Group(2) is dereferenced if the held-back group did not return.
    ASSERT_EQ(set.m_groups.GetCount(), 3);
    EXPECT_EQ(Group(0).m_strName, "東京");
    EXPECT_EQ(Group(2).m_strName, "簡易設定");
    EXPECT_EQ(Ids(Group(2)), std::vector<std::string>{"!*9"});
    EXPECT_EQ(set.m_userPoints.GetPoint(int(set.m_userPoints.GetSize()) - 1)->m_strId, "!*9");
}

// Bravo and the held-back point both use the method "*Mine". The method is renamed by way of
// Bravo's properties, four dialogs deep, and the point that the dialog does not list has to take
// the new name too.
TEST_F(APGroupDlgTest, TheSimpleSetUpsPointFollowsARenameOfItsMethod)
{
    auto* mine = new CAccessMethod;
    mine->m_strName = "*Mine";
    mine->m_nType = kMethodTelnet;
    ASSERT_TRUE(m_app.m_pAccessMethods->AddSorted(mine));
    for (const char* id : {"!*2", "!*9"}) {
        // Bravo's point is already in the fixture and is only looked up; "!*9" is made here and
        // put in front of the others.
        CAPData* point = id == std::string("!*2") ? m_app.m_pAccessPoints->m_userPoints.Find(id) : new CAPData;
        if (id == std::string("!*9")) {
            point->m_strId = id;
            point->m_strNetwork = "telnet";
            m_app.m_pAccessPoints->m_userPoints.InsertAt(0, point);
        }
        point->m_strMethod = "*Mine";
    }
    auto* held = new CAPGroup;
    held->m_strName = CAPGroupNameDlg::kSimpleSetupGroup;
    held->Add("!*9");
    m_app.m_pAccessPoints->m_groups.AddHead(held);
    // ClickNow returns only when the dialog it opened has closed, so each rule's OK is clicked
    // after the inner dialogs are done. The chain closes from the inside out.
    m_dialogs.OnHelpId(IDD_ACCESS_POINT, [](HWND hwnd) {
        ClickNow(hwnd, IDC_AP_METHOD_SETUP);
        ClickNow(hwnd, IDOK);
    });
    m_dialogs.OnHelpId(IDD_ACCESS_METHOD, [](HWND hwnd) {
        ClickNow(hwnd, IDC_AM_RENAME);
        ClickNow(hwnd, IDOK);
    });
    m_dialogs.OnHelpId(354, [](HWND hwnd) {
        // Typed without the star; the points end up with "*Other", so the star is put back in
        // front of the typed name.
        SetDlgItemText(hwnd, 264, "Other");
        ClickNow(hwnd, IDOK);
    });
    Run([](HWND hwnd) {
        // The user list by name: Alpha, Bravo (on "*Mine"), Charlie, Delta; the simple point is not listed.
        EXPECT_EQ(Column(hwnd, IDC_APG_POINTS, 0),
                  (std::vector<std::string>{"Alpha", "Bravo", "Charlie", "Delta", "新しいｱｸｾｽﾎﾟｲﾝﾄ"}));
        // The properties button works on the selected row, so Bravo has to be clicked first.
        Click(GetDlgItem(hwnd, IDC_APG_POINTS), Row(1));
        PumpPending();
        ClickNow(hwnd, IDC_APG_POINT_PROPERTIES);
        ClickNow(hwnd, IDOK);
    });
    CAPArray& users = m_app.m_pAccessPoints->m_userPoints;
    EXPECT_EQ(users.Find("!*2")->m_strMethod, "*Other");
    EXPECT_EQ(users.Find("!*9")->m_strMethod, "*Other") << "the held-back point follows too";
    // The point was inserted at index 0 and has moved to the end, and its group from the head to
    // index 1, just as after an OK without a rename.
    EXPECT_EQ(users.GetPoint(int(users.GetSize()) - 1)->m_strId, "!*9");
    EXPECT_EQ(m_app.m_pAccessPoints->GetGroup(1)->m_strName, CAPGroupNameDlg::kSimpleSetupGroup);
}

// A moved entry takes the target row's index after it has been removed from its old place. Moving
// the second onto row 3 takes !*2 out, leaving three entries, so it lands last; moving it onto row
// 0 puts it first. A copy removes nothing, so the new !*2 goes in at index 3, before !*4.
TEST_F(APGroupDlgTest, DragsIntoTheGroupListMoveCopyOrDoNothing)
{
    struct Case {
        const char* what;
        bool fromPoints; // a drag from the access-point list (sorted by name: !*1..!*4)
        int from;
        int onto; // -1: outside the list
        bool control;
        // The group's IDs after OK. The copy and the access-point cases expect an ID twice, as a
        // group may hold duplicates.
        std::vector<std::string> after;
    } cases[] = {
        {"the second onto the fourth row: last", false, 1, 3, false, {"!*1", "!*3", "!*4", "!*2"}},
        {"the second onto the first row: first", false, 1, 0, false, {"!*2", "!*1", "!*3", "!*4"}},
        {"onto the end row", false, 0, 4, false, {"!*2", "!*3", "!*4", "!*1"}},
        {"with Ctrl: a copy", false, 1, 3, true, {"!*1", "!*2", "!*3", "!*2", "!*4"}},
        {"released outside: nothing", false, 1, -1, false, {"!*1", "!*2", "!*3", "!*4"}},
        {"an access point onto the first row", true, 2, 0, false, {"!*3", "!*1", "!*2", "!*3", "!*4"}},
    };
    for (const Case& c : cases) {
        // The case before was confirmed with OK and changed the group, so each case rebuilds the
        // four entries first.
        Group(0).RemoveAll();
        for (const char* id : {"!*1", "!*2", "!*3", "!*4"})
            Group(0).Add(id);
        EXPECT_EQ(Run([&](HWND hwnd) {
                      HWND entries = GetDlgItem(hwnd, IDC_APG_ENTRIES);
                      HWND source = c.fromPoints ? GetDlgItem(hwnd, IDC_APG_POINTS) : entries;
                      // The dial count field serves as the place outside: it belongs to the same
                      // dialog but is not the group list.
                      HWND target = c.onto < 0 ? GetDlgItem(hwnd, IDC_APG_DIAL_COUNT) : entries;
                      Drag(source, Row(c.from), target, c.onto < 0 ? POINT{5, 5} : Row(c.onto), c.control);
                      // However the drag ended, the mouse must be released and the arrow restored,
                      // also after a drop outside the list.
                      EXPECT_EQ(GetCapture(), nullptr) << c.what;
                      EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << c.what;
                      ClickNow(hwnd, IDOK);
                  }),
                  IDOK);
        EXPECT_EQ(Ids(Group(0)), c.after) << c.what;
    }
}

TEST_F(APGroupDlgTest, TheDragCursorTellsMoveCopyAndNoDrop)
{
    Run([](HWND hwnd) {
        HWND entries = GetDlgItem(hwnd, IDC_APG_ENTRIES);
        // LoadCursor gives the same shared handle each time for the same resource, which is why
        // the handles can be compared with GetCursor below.
        const HCURSOR move = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_APG_MOVE_CURSOR));
        const HCURSOR copy = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_APG_COPY_CURSOR));
        const HCURSOR noDrop = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(30982));
        // A cursor that failed to load would be null and could match a null GetCursor by accident.
        ASSERT_NE(move, nullptr);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(noDrop, nullptr);
        ButtonDown(entries, Row(1));
        MoveMouse(entries, Row(2));
        PumpPending();
        // The dialog, not the list, holds the capture, so it keeps receiving the mouse when the
        // pointer leaves the list.
        EXPECT_EQ(GetCapture(), hwnd);
        EXPECT_EQ(GetCursor(), move);
        // The mouse stays still while Ctrl changes, so the new cursor cannot come from a mouse
        // move.
        KeyDown(VK_CONTROL);
        PumpFor(150); // the timer follows the Ctrl key
        EXPECT_EQ(GetCursor(), copy);
        KeyUp(VK_CONTROL);
        PumpFor(150);
        EXPECT_EQ(GetCursor(), move);
        // A button of the dialog is no drop target, though the drag itself goes on.
        MoveMouse(GetDlgItem(hwnd, IDC_APG_RENAME), POINT{3, 3});
        PumpPending();
        EXPECT_EQ(GetCursor(), noDrop);
        // Ends the drag before Cancel, so the dialog does not close with the mouse still captured.
        ButtonUp(GetDlgItem(hwnd, IDC_APG_RENAME), POINT{3, 3});
        PumpPending();
        ClickNow(hwnd, IDCANCEL);
    });
}

TEST_F(APGroupDlgTest, TheDialCountIsReadAsANumberInSixteenBits)
{
    struct Case {
        // 70000 is kept modulo 65536: 70000 - 65536 = 4464. Text without digits and an empty field
        // both give 0.
        const char* typed;
        LONG stored;
    } cases[] = {{"70000", 4464}, {"x", 0}, {"20", 20}, {"", 0}};
    // Each run opens on the count stored by the one before. "x" giving 0 after 4464 therefore also
    // shows that the typing replaced the old text.
    for (const Case& c : cases) {
        Run([&](HWND hwnd) {
            TypeInto(hwnd, IDC_APG_DIAL_COUNT, c.typed);
            ClickNow(hwnd, IDOK);
        });
        EXPECT_EQ(Group(0).m_nDialCount, c.stored) << c.typed;
    }
}

// The dialog does not go on without a group. After the deletion is confirmed it asks for a name;
// cancelling that brings a message and then the name dialog again, until a name is accepted.
TEST_F(APGroupDlgTest, DeletingTheLastGroupAsksForANewOneUntilOneIsNamed)
{
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10413, IDYES);
    boxes.OnMessage(IDS_10414, IDOK);
    std::vector<std::string> offered;
    // Two rules for the same dialog are used in the order they were added: the first showing is
    // cancelled, the second accepted with the name it offers.
    m_dialogs.OnHelpId(IDD_AP_GROUP_NAME, [&](HWND hwnd) {
        offered.push_back(ControlText(hwnd, IDC_AP_GROUP_NAME_EDIT));
        ClickNow(hwnd, IDCANCEL);
    });
    m_dialogs.OnHelpId(IDD_AP_GROUP_NAME, [&](HWND hwnd) {
        offered.push_back(ControlText(hwnd, IDC_AP_GROUP_NAME_EDIT));
        ClickNow(hwnd, IDOK);
    });
    Run([](HWND hwnd) {
        ClickNow(hwnd, IDC_APG_DELETE_GROUP);
        // Can be read straight after the click, because the message boxes and both name dialogs
        // have run by the time ClickNow returns.
        EXPECT_EQ(TabTexts(hwnd, IDC_APG_GROUP_TABS), (std::vector<std::string>{"グループ1", "新しいｸﾞﾙｰﾌﾟ"}));
        EXPECT_EQ(Column(hwnd, IDC_APG_ENTRIES, 0), std::vector<std::string>{"-ﾘｽﾄの終わり-"});
        ClickNow(hwnd, IDOK);
    });
    // The cancelled attempt did not use up the name: the same one is offered again.
    EXPECT_EQ(offered, (std::vector<std::string>{"グループ1", "グループ1"}));
    ASSERT_EQ(m_app.m_pAccessPoints->m_groups.GetCount(), 1);
    EXPECT_EQ(Group(0).m_strName, "グループ1");
    EXPECT_EQ(Group(0).GetSize(), 0);
}

TEST_F(APGroupDlgTest, APointInThreeGroupsLeavesAllThreeWhenDeleted)
{
    // !*3 stands here twice, so removing only the first match would leave one behind. !W30 is not
    // the ID of any user point and has to survive.
    AddGroup("大阪", {"!*3", "!W30", "!*3"});
    AddGroup("名古屋", {"!*1", "!*3"});
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10415, IDYES);
    Run([](HWND hwnd) {
        // The user list by name: Alpha, Bravo, Charlie, Delta, then the new-point row.
        Click(GetDlgItem(hwnd, IDC_APG_POINTS), Row(2));
        PumpPending();
        // The deletion acts on the selected point, Charlie with the ID !*3, and takes effect in
        // the groups only when confirmed and closed with OK.
        ClickNow(hwnd, IDC_APG_DELETE_POINT);
        EXPECT_EQ(Column(hwnd, IDC_APG_POINTS, 0),
                  (std::vector<std::string>{"Alpha", "Bravo", "Delta", "新しいｱｸｾｽﾎﾟｲﾝﾄ"}));
        ClickNow(hwnd, IDOK);
    });
    EXPECT_EQ(Ids(Group(0)), (std::vector<std::string>{"!*1", "!*2", "!*4"}));
    EXPECT_EQ(Ids(Group(1)), std::vector<std::string>{"!W30"});
    EXPECT_EQ(Ids(Group(2)), std::vector<std::string>{"!*1"});
    // The point itself has gone too, not just the entries that referred to it.
    EXPECT_EQ(m_app.m_pAccessPoints->FindAccessPoint("!*3"), nullptr);
}

TEST_F(APGroupDlgTest, EachColumnSortsTheAccessPoints)
{
    struct Case {
        int column;
        // The list opens sorted by name, so column 0 comes last, when a click on it has an order
        // to change. Text compares with capitals before small letters: in column 2 Torvanzia and
        // the ZOND names precede telnet.
        std::vector<std::string> names;
    } cases[] = {
        {1, {"Bravo", "Delta", "Alpha", "Charlie"}}, {2, {"Charlie", "Delta", "Alpha", "Bravo"}},
        {3, {"Charlie", "Alpha", "Bravo", "Delta"}}, {0, {"Alpha", "Bravo", "Charlie", "Delta"}},
    };
    Run([&](HWND hwnd) {
        HWND points = GetDlgItem(hwnd, IDC_APG_POINTS);
        for (const Case& c : cases) {
            // The widths of the columns before it add up to this column's left edge. The click
            // falls 3 pixels inside that edge and at height 6, within the 20-pixel header.
            int left = 0;
            for (int i = 0; i < c.column; ++i)
                left += int(SendMessage(points, LVM_GETCOLUMNWIDTH, WPARAM(i), 0));
            // Puts a second between the header clicks, so that two of them are not taken for a
            // double click.
            m_clock.Advance(1000);
            Click(points, POINT{left + 3, 6});
            PumpPending();
            std::vector<std::string> names = Column(hwnd, IDC_APG_POINTS, 0);
            names.pop_back(); // the new-point row
            EXPECT_EQ(names, c.names) << c.column;
        }
        ClickNow(hwnd, IDCANCEL);
    });
}

TEST_F(APGroupDlgTest, TheContextMenusGreyWhatCannotBeDone)
{
    // One record for each menu shown, in order. A non-zero field means greyed.
    struct Seen {
        UINT insertWait, deleteEntry, newPoint, deletePoint;
    };
    std::vector<Seen> seen;
    CPopupMenuResponder menus;
    auto record = [&](const PopupMenuRequest& request) -> UINT {
        // GetMenuState returns all bits set for an ID the menu does not have, so a missing item
        // also reads as greyed. The checks below therefore look only at items belonging to the
        // list that was clicked.
        auto grey = [&](UINT id) { return GetMenuState(request.menu, id, MF_BYCOMMAND) & MF_GRAYED; };
        seen.push_back({grey(IDC_APG_INSERT_WAIT), grey(IDC_APG_DELETE_ENTRY), grey(IDC_APG_NEW_POINT),
                        grey(IDC_APG_DELETE_POINT)});
        // Zero stands for no choice, so the menu closes without carrying out a command and the
        // lists stay as they are for the next click.
        return 0;
    };
    // The two menus are told apart by their first item. Each is opened twice, so the rules must
    // repeat.
    menus.OnFirstItem(IDC_APG_INSERT_WAIT, record, CPopupMenuResponder::Repeat::Always);
    menus.OnFirstItem(IDC_APG_ADD_TO_GROUP, record, CPopupMenuResponder::Repeat::Always);
    Run([](HWND hwnd) {
        HWND entries = GetDlgItem(hwnd, IDC_APG_ENTRIES);
        RightClick(entries, Row(4)); // the end row: no entry
        PumpPending();
        RightClick(entries, Row(1));
        PumpPending();
        HWND tabs = GetDlgItem(hwnd, IDC_APG_LIST_TABS);
        // Ctrl+Tab is pressed with the focus in the list, not on the tabs, and has to switch the
        // tab all the same.
        SetFocus(GetDlgItem(hwnd, IDC_APG_POINTS));
        PressKey(VK_TAB, kControl); // to the JAPAN.PHN tab
        PumpPending();
        EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
        RightClick(GetDlgItem(hwnd, IDC_APG_POINTS), Row(0));
        PumpPending();
        PressKey(VK_TAB, kControl); // back to the user's points
        PumpPending();
        RightClick(GetDlgItem(hwnd, IDC_APG_POINTS), Row(0));
        PumpPending();
        ClickNow(hwnd, IDCANCEL);
    });
    // Four right clicks give four records: the end row, an entry, a JAPAN.PHN point and a user's
    // point.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].insertWait) << "the end row is a row";
    EXPECT_TRUE(seen[0].deleteEntry) << "but no entry";
    EXPECT_FALSE(seen[1].deleteEntry);
    EXPECT_TRUE(seen[2].newPoint) << "no new point on the JAPAN.PHN tab";
    EXPECT_TRUE(seen[2].deletePoint);
    EXPECT_FALSE(seen[3].newPoint);
    EXPECT_FALSE(seen[3].deletePoint);
}

// Shift+F10 and the context-menu key show a list's menu at the list's centre, greyed as for a click.
TEST_F(APGroupDlgTest, TheContextMenusComeFromTheKeyboardAtTheListsCentre)
{
    struct Seen {
        HWND owner;
        // In screen coordinates, as it is compared with rectangles from GetWindowRect.
        POINT pt;
        UINT deleteEntry, deletePoint;
    };
    std::vector<Seen> seen;
    CPopupMenuResponder menus;
    auto record = [&](const PopupMenuRequest& request) -> UINT {
        auto grey = [&](UINT id) { return GetMenuState(request.menu, id, MF_BYCOMMAND) & MF_GRAYED; };
        seen.push_back({request.owner, request.pt, grey(IDC_APG_DELETE_ENTRY), grey(IDC_APG_DELETE_POINT)});
        return 0;
    };
    menus.OnFirstItem(IDC_APG_INSERT_WAIT, record, CPopupMenuResponder::Repeat::Always);
    menus.OnFirstItem(IDC_APG_ADD_TO_GROUP, record, CPopupMenuResponder::Repeat::Always);
    // Filled inside the callback, while the windows exist, and used after Run, when the dialog is
    // gone.
    RECT entriesArea{}, pointsArea{};
    HWND dialog = nullptr;
    Run([&](HWND hwnd) {
        dialog = hwnd;
        HWND entries = GetDlgItem(hwnd, IDC_APG_ENTRIES);
        HWND points = GetDlgItem(hwnd, IDC_APG_POINTS);
        GetWindowRect(entries, &entriesArea);
        GetWindowRect(points, &pointsArea);
        // A menu asked for by key has no click position to pick a row, so the selection made here
        // decides what is greyed.
        Click(entries, Row(4)); // the end row: no entry
        PumpPending();
        PressKey(VK_F10, kShift);
        PumpPending();
        Click(entries, Row(1));
        PumpPending();
        PressKey(VK_APPS);
        PumpPending();
        m_clock.Advance(1000);
        Click(points, Row(0));
        PumpPending();
        PressKey(VK_F10, kShift);
        PumpPending();
        PressKey(VK_F10); // the menu bar's key alone asks for no context menu
        PumpPending();
        ClickNow(hwnd, IDCANCEL);
    });
    // Three menus from four key presses: the plain F10 at the end added none.
    ASSERT_EQ(seen.size(), 3u);
    // The centre of the whole list window, header included, whichever row is selected.
    const POINT entriesCentre{(entriesArea.left + entriesArea.right) / 2,
                              (entriesArea.top + entriesArea.bottom) / 2};
    const POINT pointsCentre{(pointsArea.left + pointsArea.right) / 2,
                             (pointsArea.top + pointsArea.bottom) / 2};
    for (const Seen& s : seen)
        EXPECT_EQ(s.owner, dialog);
    EXPECT_EQ(seen[0].pt.x, entriesCentre.x);
    EXPECT_EQ(seen[0].pt.y, entriesCentre.y);
    EXPECT_TRUE(seen[0].deleteEntry) << "the end row is no entry";
    EXPECT_FALSE(seen[1].deleteEntry);
    EXPECT_EQ(seen[1].pt.x, entriesCentre.x);
    EXPECT_EQ(seen[2].pt.x, pointsCentre.x);
    EXPECT_EQ(seen[2].pt.y, pointsCentre.y);
    EXPECT_FALSE(seen[2].deletePoint);
}

TEST_F(APGroupDlgTest, AJapanPhnThatCouldNotBeReadShowsTheNoteInsteadOfTheList)
{
    // Setting the error text by hand puts the list in the state of a failed read; no file is
    // needed. It is set before Run so that the dialog opens with it.
    m_app.m_pAccessPoints->m_listPoints.m_strError = "JAPAN.PHN";
    Run([](HWND hwnd) {
        // The error concerns the second tab only, so the user's points are shown as usual at
        // first.
        EXPECT_TRUE(IsShown(hwnd, IDC_APG_POINTS));
        EXPECT_FALSE(IsShown(hwnd, IDC_APG_PHN_NOTE));
        SetFocus(GetDlgItem(hwnd, IDC_APG_LIST_TABS));
        PressKey(VK_TAB, kControl);
        PumpPending();
        EXPECT_FALSE(IsShown(hwnd, IDC_APG_POINTS));
        EXPECT_TRUE(IsShown(hwnd, IDC_APG_PHN_NOTE));
        // Going back must undo both changes: the list returns and the note is hidden again.
        PressKey(VK_TAB, kControl | kShift); // back round to the user's points
        PumpPending();
        EXPECT_TRUE(IsShown(hwnd, IDC_APG_POINTS));
        EXPECT_FALSE(IsShown(hwnd, IDC_APG_PHN_NOTE));
        ClickNow(hwnd, IDCANCEL);
    });
}

TEST_F(APGroupDlgTest, CancelLeavesTheApplicationsListsAsTheyWere)
{
    // With a second group left over, deleting 東京 does not lead to the name dialog, for which this
    // test has no rule.
    AddGroup("大阪", {"!*2"});
    // Kept only to compare addresses after the run: Cancel must leave the very same objects in
    // place, not equal copies.
    const CAPSet* set = m_app.m_pAccessPoints.get();
    const CAccessMethodList* methods = m_app.m_pAccessMethods.get();
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10413, IDYES);
    Run([](HWND hwnd) {
        // Changes the count, uses the down button and deletes the group, so that Cancel has
        // several edits to drop at once.
        TypeInto(hwnd, IDC_APG_DIAL_COUNT, "3");
        ClickNow(hwnd, IDC_APG_DOWN);
        ClickNow(hwnd, IDC_APG_DELETE_GROUP);
        ClickNow(hwnd, IDCANCEL);
    });
    EXPECT_EQ(m_app.m_pAccessPoints.get(), set);
    EXPECT_EQ(m_app.m_pAccessMethods.get(), methods);
    EXPECT_EQ(Ids(Group(0)), (std::vector<std::string>{"!*1", "!*2", "!*3", "!*4"}));
    // AddGroup sets no dial count, so 15 is what a new group starts with; the typed 3 has not
    // reached it.
    EXPECT_EQ(Group(0).m_nDialCount, 15);
    EXPECT_EQ(m_app.m_pAccessPoints->m_groups.GetCount(), 2);
}

} // namespace
