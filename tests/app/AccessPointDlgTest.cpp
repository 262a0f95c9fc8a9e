// The access-point dialog driven as a person drives it: the networks offered from the script files,
// the methods each network allows, the telephone block of a telnet method, the dialled number, the
// refusals of OK, and the method dialog's renames reaching the points only with this dialog's OK.
#include "app/AccessPointDlg.h"

#include "app/AccessMethodDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Tests run the dialog on a point, either one of the set or a copy, and then look at the point,
// the set and the method list. The data folder is a test folder of its own, so the script networks
// offered are just those a test writes there.
class AccessPointDlgTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        auto* mine = new CAccessMethod;
        mine->m_strName = "*Mine";
        mine->m_nType = kMethodTelnet;
        // Without dial-up this method needs no telephone number, which sets it apart from the
        // built-in "telnet" and lets a test switch the telephone block on by changing the method
        // alone.
        mine->m_bFullAutoDialUp = FALSE;
        ASSERT_TRUE(m_app.m_pAccessMethods->AddSorted(mine));
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        // Two points share the method, so a rename can also be checked on the one that is not
        // being edited.
        for (const char* id : {"U1", "U2"}) {
            auto* point = new CAPData;
            point->m_strId = id;
            point->m_strName = id;
            point->m_strNetwork = "telnet";
            point->m_strMethod = "*Mine";
            point->m_strNumber = "0311112222";
            m_app.m_pAccessPoints->m_userPoints.Add(point);
        }
    }
    CAPData& Point(int index) { return *m_app.m_pAccessPoints->m_userPoints.GetPoint(index); }
    // Opens the dialog on the given point, has act work in it and close it, and returns the
    // button. OK writes into that very object, so a test that has to keep the set unchanged passes
    // a copy. Rules queued for dialogs opened from this one must be used up as well.
    int Run(CAPData& point, const std::function<void(HWND)>& act, BOOL readOnly = FALSE)
    {
        m_dialogs.OnHelpId(IDD_ACCESS_POINT, [&](HWND hwnd) { act(hwnd); });
        CAccessPointDlg dialog(m_app.m_pAccessPoints.get(), &m_app.m_pAccessMethods, &point, readOnly);
        const int answer = int(dialog.DoModal());
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        return answer;
    }

    CTestFolder m_folder;
    CDialogResponder m_dialogs;
};

// Just the files ending in .LSC become networks, with a star in front and only the last extension
// removed: "XY.Z.LSC" gives "*XY.Z". The text file is left out, and so is the name with a
// backslash in it.
TEST_F(AccessPointDlgTest, TheScriptFilesOfTheDataFolderAreOfferedAfterTheBuiltInNetworks)
{
    for (const char* name : {"ABC.LSC", "XY.Z.LSC", "A\\B.LSC", "NOTE.TXT"})
        m_folder.Write(name, "");
    Run(Point(0), [](HWND hwnd) {
        std::vector<std::string> items = ComboLines(hwnd, IDC_AP_NETWORK);
        // Seven built-in networks and two scripts. The check stops the callback before the
        // iterators below step past the end of a shorter list.
        ASSERT_EQ(items.size(), 9u);
        const std::vector<std::string> builtIn(items.begin(), items.begin() + 7);
        EXPECT_EQ(builtIn, (std::vector<std::string>{"ZOND2", "ZOND3", "ZOND4", "ZOND5", "ZOND7", "Torvanzia", "telnet"}));
        std::vector<std::string> scripts(items.begin() + 7, items.end());
        // Sorted because the order in which a folder lists its files is not fixed.
        std::sort(scripts.begin(), scripts.end());
        EXPECT_EQ(scripts, (std::vector<std::string>{"*ABC", "*XY.Z"}));
        EXPECT_EQ(ChosenComboLine(hwnd, IDC_AP_NETWORK), "telnet");
        ClickNow(hwnd, IDCANCEL);
    });
}

// The expected methods are not written out but asked of CAPData, in the order of the method list,
// so the test holds the dialog to the same rule of compatibility that the point itself applies.
TEST_F(AccessPointDlgTest, ANetworkTakesItsDefaultMethodAndOffersTheMethodsItAllows)
{
    for (const char* network : {"ZOND2", "ZOND7", "Torvanzia", "telnet"}) {
        CAPData probe;
        probe.m_strNetwork = network;
        std::vector<std::string> allowed;
        for (POSITION pos = m_app.m_pAccessMethods->GetHeadPosition(); pos;) {
            const auto* method = static_cast<const CAccessMethod*>(m_app.m_pAccessMethods->GetNext(pos));
            if (probe.IsMethodCompatible(method))
                allowed.emplace_back(method->m_strName);
        }
        const std::string expected = static_cast<const char*>(probe.GetDefaultMethodName());
        // A copy, so that OK does not change the set and each network is chosen from the same
        // starting point, "telnet" with "*Mine".
        CAPData point = Point(0);
        EXPECT_EQ(Run(point,
                      [&](HWND hwnd) {
                          ChooseComboLine(hwnd, IDC_AP_NETWORK, network);
                          EXPECT_EQ(ComboLines(hwnd, IDC_AP_METHOD), allowed) << network;
                          EXPECT_EQ(ChosenComboLine(hwnd, IDC_AP_METHOD), expected) << network;
                          ClickNow(hwnd, IDOK);
                      }),
                  IDOK);
        EXPECT_EQ(point.m_strNetwork, network);
        EXPECT_EQ(std::string(point.m_strMethod), expected) << network;
    }
}

// Goes through the block step by step in one run: hidden without dial-up, shown when the method
// dials first, and extended by country and area once the location is used. The flag is cleared
// beforehand, so the one click on it turns it on.
TEST_F(AccessPointDlgTest, TheTelephoneBlockFollowsTheMethodAndTheLocationFlag)
{
    Point(0).m_bUseLocation = FALSE;
    Run(Point(0), [](HWND hwnd) {
        // "*Mine": telnet without dial-up
        for (int id : {IDC_AP_PHONE_GROUP, IDC_AP_USE_LOCATION, IDC_AP_NUMBER, IDC_AP_DIALED, IDC_AP_COUNTRY,
                       IDC_AP_DIALUP_NOTE})
            EXPECT_FALSE(IsShown(hwnd, id)) << id;
        ChooseComboLine(hwnd, IDC_AP_METHOD, "telnet"); // the built-in one dials up first
        EXPECT_TRUE(IsShown(hwnd, IDC_AP_NUMBER));
        EXPECT_TRUE(IsShown(hwnd, IDC_AP_DIALUP_NOTE));
        EXPECT_FALSE(IsShown(hwnd, IDC_AP_COUNTRY));
        EXPECT_EQ(ControlText(hwnd, IDC_AP_DIALED), "0311112222") << "without location, the number as typed";
        TypeInto(hwnd, IDC_AP_NUMBER, "0355556666");
        // The dialled number follows each edit at once, without OK or a change of focus.
        EXPECT_EQ(ControlText(hwnd, IDC_AP_DIALED), "0355556666");
        ClickNow(hwnd, IDC_AP_USE_LOCATION);
        EXPECT_TRUE(IsShown(hwnd, IDC_AP_COUNTRY));
        EXPECT_TRUE(IsShown(hwnd, IDC_AP_AREA));
        EXPECT_EQ(ComboLines(hwnd, IDC_AP_COUNTRY).empty(), false);
        ClickNow(hwnd, IDCANCEL);
    });
    EXPECT_EQ(Point(0).m_strNumber, "0311112222") << "Cancel keeps the point";
}

// The point takes the built-in "telnet" so that the telephone controls are in play. Edit fields
// are made read-only, which still lets their text be selected and copied; lists and the check box
// have no such style for this and are disabled.
TEST_F(AccessPointDlgTest, AReadOnlyPointCanBeLookedAtOnly)
{
    Point(0).m_strMethod = "telnet";
    Run(
        Point(0),
        [](HWND hwnd) {
            for (int id : {IDC_AP_NAME, IDC_AP_NUMBER, IDC_AP_AREA})
                EXPECT_TRUE(GetWindowLong(GetDlgItem(hwnd, id), GWL_STYLE) & ES_READONLY) << id;
            for (int id : {IDC_AP_NETWORK, IDC_AP_METHOD, IDC_AP_USE_LOCATION, IDC_AP_COUNTRY})
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, id))) << id;
            ClickNow(hwnd, IDCANCEL);
        },
        TRUE);
}

// OK without a network or without a method brings its message and leaves the dialog open, which
// the Cancel afterwards proves by being the answer.
TEST_F(AccessPointDlgTest, OkRefusesAPointWithoutNetworkOrMethod)
{
    struct Case {
        const char* network;
        bool methods; // false: no method to choose
        UINT message;
    } cases[] = {{"", true, IDS_10427}, {"telnet", false, IDS_10428}};
    for (const Case& c : cases) {
        // Replaces the list with an empty one and does not put it back, so the case without
        // methods has to stay the last.
        if (!c.methods)
            m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        CAPData point;
        point.m_strNetwork = c.network;
        CMessageBoxResponder boxes;
        boxes.OnMessage(c.message, IDOK);
        EXPECT_EQ(Run(point,
                      [](HWND hwnd) {
                          ClickNow(hwnd, IDOK);
                          ClickNow(hwnd, IDCANCEL);
                      }),
                  IDCANCEL);
        EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{c.message});
    }
}

// The method dialog opens on top of this one and is closed with OK in both passes, so its OK alone
// is not enough. If this dialog is cancelled, the method list and both points still have the old
// name. Cancel comes first because the second pass needs "*Mine" again.
TEST_F(AccessPointDlgTest, TheMethodDialogsRenameReachesThePointsOnlyWithThisDialogsOk)
{
    for (int answer : {IDCANCEL, IDOK}) {
        // Both rules are queued anew in each pass, since a pass uses each of them once.
        m_dialogs.OnHelpId(IDD_ACCESS_METHOD, [](HWND hwnd) {
            ClickNow(hwnd, IDC_AM_RENAME);
            ClickNow(hwnd, IDOK);
        });
        m_dialogs.OnHelpId(354, [](HWND hwnd) {
            SetDlgItemText(hwnd, 264, "Other");
            ClickNow(hwnd, IDOK);
        });
        EXPECT_EQ(Run(Point(0),
                      [&](HWND hwnd) {
                          ClickNow(hwnd, IDC_AP_METHOD_SETUP);
                          // The new name is already offered and chosen here, before this dialog's
                          // own button decides whether it is kept.
                          EXPECT_EQ(ChosenComboLine(hwnd, IDC_AP_METHOD), "*Other");
                          ClickNow(hwnd, answer);
                      }),
                  answer);
        const char* expected = answer == IDOK ? "*Other" : "*Mine";
        EXPECT_EQ(Point(0).m_strMethod, expected);
        EXPECT_EQ(Point(1).m_strMethod, expected) << "the other point follows the rename too";
        EXPECT_NE(m_app.m_pAccessMethods->Find(expected), nullptr);
        // The other name has to be absent, which shows that the method was renamed and not copied.
        EXPECT_EQ(m_app.m_pAccessMethods->Find(answer == IDOK ? "*Mine" : "*Other"), nullptr);
    }
}

} // namespace
