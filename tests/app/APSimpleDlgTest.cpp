// The simple set-up dialog driven as a person drives it, over the profile's TAPI modem: the first
// use, the waits and dial counts it takes or refuses (digits only), a simple group it cannot
// handle, the built-in method switched to TAPI, the deletion of the simple set-up and Cancel.
#include "app/APSimpleDlg.h"

#include "autopilot/APGroupNameDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/TapiApi.h"
#include "platform/os/DebugOutput.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <memory>

namespace {

// These tests run CAPSimpleDlg modally while a callback plays the user, then read the outcome from
// the application's access-point set and method list. SetUp gives the application one group, 東京,
// the default methods and a profile with one modem. Run answers the dialog by its help ID and
// hands back what DoModal returned, and Fill types a complete set of entries and clicks OK. A
// refusal or a Cancel shows as an unchanged set pointer, while an accepted set-up shows as a new
// group at index 0 with an access point in it.
const char kHighSpeed[] = "電話/高速(ZOND4～7)";

class APSimpleDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        // QUILVEX_PROFILE already names this path, because the members are built before SetUp
        // runs. The file itself is written here, ahead of TapiInitialize, and the tests later
        // choose its modem by the name Test Modem.
        m_folder.Write("quilvex.ini", "[Modems]\r\nModem1=Test Modem\r\n[Modem Test Modem]\r\nPort=COM3\r\n");
        m_app.m_strDataFolder = m_folder.Root().c_str();
        ASSERT_TRUE(TapiInitialize(nullptr));
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        // This group makes the place of the simple group visible: 東京 is at index 0 until a simple
        // set-up is made in front of it.
        auto* other = new CAPGroup;
        other->m_strName = "東京";
        m_app.m_pAccessPoints->m_groups.AddTail(other);
    }
    void TearDown() override
    {
        TapiShutdown();
        // The handler that was in force before the fixture silenced the output is put back, so
        // later tests get their debug output again.
        SetDebugOutputHandler(std::move(m_previousOutput));
        AppDialogTest::TearDown();
    }
    int Run(const std::function<void(HWND)>& act)
    {
        // The rule is added anew for each Run, and the check for unused rules below proves that
        // the dialog really opened.
        m_dialogs.OnHelpId(IDD_AP_SIMPLE, [&](HWND hwnd) { act(hwnd); });
        // The dialog gets the addresses of the owning pointers, not of the objects, so it can put
        // another set or list in their place. Read both through m_app again after Run; a reference
        // taken earlier may be stale.
        CAPSimpleDlg dialog(&m_app.m_pAccessPoints, &m_app.m_pAccessMethods);
        const int answer = int(dialog.DoModal());
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        return answer;
    }
    // The modem chosen, the number typed, the wait and the dial count as given, then OK.
    static void Fill(HWND hwnd, const char* wait, const char* dialCount)
    {
        // Fill ends with OK. When the entries are refused the dialog stays open, and the caller
        // has to click Cancel or DoModal does not return.
        ChooseComboLine(hwnd, IDC_APS_MODEM, "Test Modem");
        TypeInto(hwnd, IDC_APS_NUMBER, "0312345678");
        TypeInto(hwnd, IDC_APS_WAIT, wait);
        TypeInto(hwnd, IDC_APS_DIAL_COUNT, dialCount);
        ClickNow(hwnd, IDOK);
    }
    CAPGroup& Group(int index) { return *m_app.m_pAccessPoints->GetGroup(index); }
    // The entries are copied out in group order: the access point's ID first, then waits such as
    // "!W30".
    static std::vector<std::string> Ids(const CAPGroup& group)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < group.GetSize(); ++i)
            ids.emplace_back(group.GetAt(i));
        return ids;
    }

    DebugOutputHandler m_previousOutput = SetDebugOutputHandler([](const char*) {});
    CTestFolder m_folder;
    // Must stay declared after m_folder, whose path it uses while the members are being built.
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    CDialogResponder m_dialogs;
};

TEST_F(APSimpleDlgTest, TheFirstUseMakesTheSimpleGroupFirstWithANewAccessPoint)
{
    EXPECT_EQ(Run([](HWND hwnd) {
                  // With no simple group yet, the dialog opens on its defaults: type ZOND7, a dial
                  // count of 15 and no wait. The modem can be chosen and the connection cannot.
                  EXPECT_EQ(ChosenComboLine(hwnd, IDC_APS_TYPE), "ZOND7");
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDC_APS_MODEM)));
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_APS_CONNECTION)));
                  EXPECT_EQ(ControlText(hwnd, IDC_APS_DIAL_COUNT), "15");
                  EXPECT_EQ(ControlText(hwnd, IDC_APS_WAIT), "0");
                  Fill(hwnd, "0", "15");
              }),
              IDOK);
    CAPSet& set = *m_app.m_pAccessPoints;
    ASSERT_EQ(set.m_groups.GetCount(), 2);
    // The new group goes in front of 東京, so it is found at index 0 and not at the tail.
    EXPECT_EQ(Group(0).m_strName, CAPGroupNameDlg::kSimpleSetupGroup);
    ASSERT_EQ(Group(0).GetSize(), 1);
    const CAPData* point = set.FindAccessPoint(Group(0).GetAt(0));
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(CAPSet::IsUserId(point->m_strId));
    EXPECT_EQ(point->m_strName, "簡易設定");
    EXPECT_EQ(point->m_strNetwork, "ZOND7");
    EXPECT_EQ(point->m_strMethod, kHighSpeed);
    EXPECT_EQ(point->m_strNumber, "0312345678");
    // The chosen modem is kept in the access method, not in the access point, which refers to the
    // method by its name.
    EXPECT_EQ(m_app.m_pAccessMethods->Find(kHighSpeed)->m_strTapiLine, "Test Modem");
}

TEST_F(APSimpleDlgTest, WaitsAndDialCountsAreDigitsOnly)
{
    struct Case {
        const char* what;
        const char* wait;
        const char* dialCount;
        bool refused;
        // A wait becomes an entry of its own, so "30" gives "!W30", while "0" and an empty field
        // give no entry at all.
        std::vector<std::string> waits; // the group's entries after the point
        LONG dialed;
    } cases[] = {
        {"no wait", "0", "3", false, {}, 3},
        {"a wait of 30 seconds", "30", "0", false, {"!W30"}, 0},
        {"an empty dial count is unlimited", "", "", false, {}, 0},
        {"a sign in the wait", "-5", "3", true, {}, 0},
        {"a letter after the count", "0", "15x", true, {}, 0},
        {"more than a number holds", "99999999999", "3", true, {}, 0},
    };
    for (const Case& c : cases) {
        CMessageBoxResponder boxes;
        // The rule is set for the accepted cases too. One unused rule afterwards proves that no
        // message came, none unused that the refusal was shown.
        boxes.OnMessage(IDS_10387, IDOK);
        // Kept for comparing addresses and never followed, since an accepted dialog may have
        // replaced the set.
        const CAPSet* before = m_app.m_pAccessPoints.get();
        const int answer = Run([&](HWND hwnd) {
            Fill(hwnd, c.wait, c.dialCount);
            if (c.refused)
                ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(answer, c.refused ? IDCANCEL : IDOK) << c.what;
        EXPECT_EQ(boxes.UnusedRules(), c.refused ? 0 : 1) << c.what;
        if (c.refused) {
            EXPECT_EQ(m_app.m_pAccessPoints.get(), before) << c.what;
            continue;
        }
        std::vector<std::string> ids = Ids(Group(0));
        ASSERT_FALSE(ids.empty()) << c.what;
        // The first entry is the access point, so the waits start at the second. The check for an
        // empty list above keeps begin() + 1 valid.
        EXPECT_EQ(std::vector<std::string>(ids.begin() + 1, ids.end()), c.waits) << c.what;
        EXPECT_EQ(Group(0).m_nDialCount, c.dialed) << c.what;
    }
}

TEST_F(APSimpleDlgTest, ASimpleGroupWithMoreThanItMakesIsRefusedAndStartedAfresh)
{
    auto* point = new CAPData;
    point->m_strId = "!*1";
    point->m_strNetwork = "ZOND2";
    point->m_strMethod = "電話/低速(ZOND2)";
    point->m_strNumber = "0399998888";
    m_app.m_pAccessPoints->m_userPoints.Add(point);
    // The point above was given number 1 by hand, so the counter is moved on to 2 to match.
    m_app.m_pAccessPoints->m_userPoints.m_nNextUserId = 2;
    struct Case {
        const char* what;
        // The dialog takes a point alone or a point with one wait above 0. "!W0" is refused
        // although it means no wait, and "!*7" is refused because no point has that ID.
        std::vector<const char*> entries;
        bool refused;
        const char* type;
        const char* wait;
    } cases[] = {
        {"a point and a wait", {"!*1", "!W20"}, false, "ZOND2", "20"},
        {"a point alone", {"!*1"}, false, "ZOND2", "0"},
        {"a wait of 0 after it", {"!*1", "!W0"}, true, "ZOND7", "0"},
        {"three entries", {"!*1", "!W20", "!*1"}, true, "ZOND7", "0"},
        {"a point that is not there", {"!*7"}, true, "ZOND7", "0"},
    };
    for (const Case& c : cases) {
        auto* group = new CAPGroup;
        group->m_strName = CAPGroupNameDlg::kSimpleSetupGroup;
        for (const char* id : c.entries)
            group->Add(id);
        // The group is added behind 東京, so these cases also show that it need not be at index 0 to
        // be found.
        m_app.m_pAccessPoints->m_groups.AddTail(group);
        CMessageBoxResponder boxes;
        if (c.refused)
            boxes.OnMessage(IDS_10433, IDOK);
        Run([&](HWND hwnd) {
            EXPECT_EQ(ChosenComboLine(hwnd, IDC_APS_TYPE), c.type) << c.what;
            EXPECT_EQ(ControlText(hwnd, IDC_APS_WAIT), c.wait) << c.what;
            // A refused group leaves the number empty and the type at ZOND7: nothing of the old
            // point is carried over.
            EXPECT_EQ(ControlText(hwnd, IDC_APS_NUMBER), c.refused ? "" : "0399998888") << c.what;
            ClickNow(hwnd, IDCANCEL);
        });
        EXPECT_EQ(boxes.UnusedRules(), 0) << c.what;
        // Cancel left the set as it was, so the tail is still this case's group. It is taken out
        // before it is deleted, and the next case starts without a simple group.
        m_app.m_pAccessPoints->m_groups.RemoveTail();
        delete group;
    }
}

TEST_F(APSimpleDlgTest, ATelephoneTypeSwitchesItsBuiltInMethodToTapi)
{
    // The method is set to the COM port first, otherwise the switch to TAPI on OK would not show.
    m_app.m_pAccessMethods->Find("ZOND3 INS-C")->m_nType = kMethodComPort;
    Run([](HWND hwnd) {
        // Torvanzia64 turns the modem off and the connection on. Going back to a telephone type
        // has to turn the modem on again, since Fill chooses one.
        ChooseComboLine(hwnd, IDC_APS_TYPE, "Torvanzia64");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_APS_MODEM)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hwnd, IDC_APS_CONNECTION)));
        ChooseComboLine(hwnd, IDC_APS_TYPE, "ZOND3 INS-C");
        Fill(hwnd, "0", "2");
    });
    EXPECT_EQ(m_app.m_pAccessMethods->Find("ZOND3 INS-C")->m_nType, kMethodTapi);
    const CAPData* point = m_app.m_pAccessPoints->FindAccessPoint(Group(0).GetAt(0));
    ASSERT_NE(point, nullptr);
    // The type's line in the dialog and the stored network differ: "ZOND3 INS-C" is the method,
    // and its network is plain "ZOND3".
    EXPECT_EQ(point->m_strNetwork, "ZOND3");
    EXPECT_EQ(point->m_strMethod, "ZOND3 INS-C");
}

TEST_F(APSimpleDlgTest, OkWantsAModemAndANumber)
{
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10434, IDOK);
    boxes.OnMessage(IDS_10436, IDOK);
    boxes.OnMessage(IDS_10435, IDOK);
    // The modem is asked for before the number: the first OK has neither and brings 10434, the
    // second has a modem and brings 10436. After the change to Torvanzia the third OK brings
    // 10435.
    EXPECT_EQ(Run([](HWND hwnd) {
                  ClickNow(hwnd, IDOK);
                  ChooseComboLine(hwnd, IDC_APS_MODEM, "Test Modem");
                  ClickNow(hwnd, IDOK);
                  ChooseComboLine(hwnd, IDC_APS_TYPE, "Torvanzia");
                  ClickNow(hwnd, IDOK);
                  ClickNow(hwnd, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_EQ(MessageIds(boxes), (std::vector<UINT>{IDS_10434, IDS_10436, IDS_10435}));
}

TEST_F(APSimpleDlgTest, DeletingTheSimpleSetUpKeepsTheMethodsAndCancelKeepsEverything)
{
    Run([](HWND hwnd) { Fill(hwnd, "10", "5"); });
    ASSERT_EQ(m_app.m_pAccessPoints->m_groups.GetCount(), 2);
    // Copied as a string, because the group it comes from is gone by the time the ID is looked up
    // at the end.
    const CString id = Group(0).GetAt(0);

    const CAPSet* set = m_app.m_pAccessPoints.get();
    const CAccessMethodList* methods = m_app.m_pAccessMethods.get();
    Run([](HWND hwnd) {
        // The second opening reads the stored group back: the entry "!W10" shows as 10, and the
        // dial count as 5.
        EXPECT_EQ(ControlText(hwnd, IDC_APS_WAIT), "10");
        EXPECT_EQ(ControlText(hwnd, IDC_APS_DIAL_COUNT), "5");
        ChooseComboLine(hwnd, IDC_APS_TYPE, "ZOND5");
        TypeInto(hwnd, IDC_APS_NUMBER, "0");
        ClickNow(hwnd, IDCANCEL);
    });
    // The changed type and number were dropped with Cancel: both objects are the same ones as
    // before, and the point still has ZOND7.
    EXPECT_EQ(m_app.m_pAccessPoints.get(), set);
    EXPECT_EQ(m_app.m_pAccessMethods.get(), methods);
    EXPECT_EQ(m_app.m_pAccessPoints->FindAccessPoint(id)->m_strNetwork, "ZOND7");

    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10441, IDYES);
    // Deleting closes the dialog with IDOK once the question is answered Yes, so no further click
    // is needed.
    EXPECT_EQ(Run([](HWND hwnd) { ClickNow(hwnd, IDC_APS_DELETE); }), IDOK);
    EXPECT_EQ(m_app.m_pAccessMethods.get(), methods);
    ASSERT_EQ(m_app.m_pAccessPoints->m_groups.GetCount(), 1);
    EXPECT_EQ(Group(0).m_strName, "東京");
    // The access point goes together with its group; it does not stay behind in the set without a
    // group.
    EXPECT_EQ(m_app.m_pAccessPoints->FindAccessPoint(id), nullptr);
}

} // namespace
