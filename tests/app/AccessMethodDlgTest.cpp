// The access-method dialog driven as a person drives it: the controls each kind of method shows
// and enables, the numeric checks of the visible fields, a new method, a rename the access points
// follow only on OK, the deletion refused while a point uses the method (also under its new name),
// and Cancel leaving the lists as they were.
#include "app/AccessMethodDlg.h"

#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "tests/app/AppDialogTestSupport.h"

#include <functional>
#include <memory>

namespace {

// Each test opens the real dialog through Run, whose callback plays the user and has to close the
// dialog itself, since DoModal returns only after that. The lists live in m_app for the whole
// test, so what one case confirms with OK is what the next case starts from, while a cancelled
// case leaves them for the next.
class AccessMethodDlgTest : public AppDialogTest {
protected:
    // Sets up one own method that is in use and one that is not: the point "Home" names "*Mine",
    // and nothing names "*Spare". Both are COM-port methods, and the deletion, rename and Ctrl+Tab
    // tests rely on "*Spare" having the tab right after "*Mine".
    void SetUp() override
    {
        m_app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
        m_app.m_pAccessMethods->AddDefaultMethods();
        for (const char* name : {"*Mine", "*Spare"}) {
            auto* method = new CAccessMethod;
            method->m_strName = name;
            method->m_nType = kMethodComPort;
            ASSERT_TRUE(m_app.m_pAccessMethods->AddSorted(method));
        }
        m_app.m_pAccessPoints = std::make_unique<CAPSet>();
        auto* point = new CAPData;
        point->m_strId = "U1";
        point->m_strName = "Home";
        // A point refers to its method by name and not by pointer, so a rename has to be carried
        // over to the points or they would name a method that no longer exists.
        point->m_strMethod = "*Mine";
        m_app.m_pAccessPoints->m_userPoints.Add(point);
    }
    // Opens the dialog on the method named by initial (nullptr starts on the first tab), lets act
    // work in it and returns the button that closed it. Name answers queued with AnswerName have
    // to be queued before this call.
    int Run(const char* initial, const std::function<void(HWND)>& act, CString* result = nullptr)
    {
        m_dialogs.OnHelpId(IDD_ACCESS_METHOD, [&](HWND hwnd) { act(hwnd); });
        // The dialog gets the address of the owning pointer and so can put another list in its
        // place. After a run, look methods up again with Find instead of keeping a pointer from
        // before it.
        CAccessMethodDlg dialog(&m_app.m_pAccessMethods, initial, m_app.m_pAccessPoints.get());
        const int answer = int(dialog.DoModal());
        // Catches a rule that was never used: the method dialog that did not open, or a queued
        // name that nothing asked for. A test therefore queues only the names that the coming run
        // will use up.
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
        if (result)
            *result = dialog.m_strResultName;
        return answer;
    }
    // Dialog 354 answered with a name (nullptr: cancelled) when it opens.
    void AnswerName(const char* name)
    {
        // Queued names are used in the order they were queued, one for each opening of the name
        // dialog. They are given without the star: "Net" typed here comes back as the tab "*Net".
        m_dialogs.OnHelpId(354, [name](HWND hwnd) {
            if (name) {
                SetDlgItemText(hwnd, 264, name);
                ClickNow(hwnd, IDOK);
            } else {
                ClickNow(hwnd, IDCANCEL);
            }
        });
    }
    static int Tab(HWND hwnd) { return int(SendDlgItemMessage(hwnd, IDC_AM_TABS, TCM_GETCURSEL, 0, 0)); }
    static std::string TabText(HWND hwnd, int index) { return TabTexts(hwnd, IDC_AM_TABS).at(size_t(index)); }
    // Presses Ctrl+Tab, or Ctrl+Shift+Tab with kShift, and handles the pending messages before
    // returning, so that the caller can read the new tab at once.
    static void CtrlTab(UINT more = 0)
    {
        PressKey(VK_TAB, kControl | more);
        PumpPending();
    }
    // Packs visibility and enabling into one letter: 's' shown and enabled, 'd' shown but
    // disabled, 'h' hidden and disabled. The '?' of a hidden control that is still enabled occurs
    // in no expected string, so hiding a control without disabling it fails the test.
    static char State(HWND hwnd, int id)
    {
        HWND control = GetDlgItem(hwnd, id);
        if (!IsWindowVisible(control))
            return IsWindowEnabled(control) ? '?' : 'h';
        return IsWindowEnabled(control) ? 's' : 'd';
    }
    // Gives the stored form of an object, so that two states can be compared without naming their
    // fields.
    static std::string Bytes(CObject& object)
    {
        CMemFile file;
        {
            // The archive buffers what it writes and passes the rest on when it is destroyed. The
            // inner block ends its life before the file's length is taken; otherwise the end of
            // the data could be missing.
            CArchive ar(&file, CArchive::store);
            object.Serialize(ar);
        }
        std::string bytes(size_t(file.GetLength()), '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), UINT(bytes.size()));
        return bytes;
    }

    // Every field of every method (the stored password is enciphered afresh at each save).
    static std::string Fields(const CAccessMethodList& list)
    {
        std::string fields;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const auto* m = static_cast<const CAccessMethod*>(list.GetNext(pos));
            CString line;
            // One line per method, in list order, so a changed order shows as well as a changed
            // value. The arguments go by position: a new field needs its format and its argument
            // at the same place. The strings are cast because a variable argument list does not
            // convert them, and the device configuration enters by its size.
            line.Format("%s|%d|%s|%s|%lu|%d|%d|%d|%s|%d|%s|%s|%s|%s|%s|%d|%d|%d|%s|%zu\n", static_cast<const char*>(m->m_strName),
                        m->m_nType, static_cast<const char*>(m->m_strTapiLine),
                        static_cast<const char*>(m->m_strComPort), static_cast<unsigned long>(m->m_dwRate),
                        m->m_nLineType, m->m_nStartupWait, m->m_nResponseWait,
                        static_cast<const char*>(m->m_strInitCommand), m->m_bFullAutoDialUp,
                        static_cast<const char*>(m->m_strDialUpConnection),
                        static_cast<const char*>(m->m_strDialUpLogin),
                        static_cast<const char*>(m->m_strDialUpPassword),
                        static_cast<const char*>(m->m_strTelnetHost), static_cast<const char*>(m->m_strTelnetPort),
                        m->m_nDialSuffixMode, m->m_nRedialCount, 0, static_cast<const char*>(m->m_strSuffixText),
                        m->m_deviceConfig.size());
            fields += static_cast<const char*>(line);
        }
        return fields;
    }

    // Held by the fixture and not by Run, because AnswerName adds its rules before the dialog is
    // opened.
    CDialogResponder m_dialogs;
};

// Compares the whole set of controls in one string for each kind of method. In case A,
// "sdshhhhhhhhd" reads: TAPI can be chosen, telnet is greyed, the modem is shown, port to protocol
// port are hidden, and delete is greyed because the method is built in.
TEST_F(AccessMethodDlgTest, EachKindShowsAndEnablesItsControls)
{
    // Controls in order: TAPI, telnet, modem, port, rate, dial-up check, connection, login,
    // password button, host, protocol port, delete.
    const int ids[] = {IDC_AM_TAPI,       IDC_AM_TELNET,     IDC_AM_MODEM,    IDC_AM_PORT,
                       IDC_AM_RATE,       IDC_AM_DIALUP,     IDC_AM_CONNECTION, IDC_AM_LOGIN,
                       IDC_AM_PASSWORD,   IDC_AM_HOST,       IDC_AM_PROTOCOL_PORT, IDC_AM_DELETE};
    struct Case {
        const char* what;
        const char* method;
        int click; // the type button clicked; 0 none
        BOOL dialUp;
        // One letter from State for each entry of ids, in the same order, so a control added to
        // ids needs a letter at the same place in each of these strings.
        const char* states;
    } cases[] = {
        {"A: built-in telephone on TAPI", "電話/高速(ZOND4～7)", IDC_AM_TAPI, TRUE, "sdshhhhhhhhd"},
        {"B: built-in telephone on a COM port", "電話/高速(ZOND4～7)", IDC_AM_COMPORT, TRUE, "sdhsshhhhhhd"},
        {"C: INS-C on TAPI", "ZOND3 INS-C", IDC_AM_TAPI, TRUE, "sdshhhhhhhhd"},
        {"D: INS-C on a COM port", "ZOND3 INS-C", IDC_AM_COMPORT, TRUE, "sdhsshhhhhhd"},
        {"E: Torvanzia", "Torvanzia", 0, TRUE, "dshhhdshhsdd"},
        {"F: telnet with dial-up", "telnet", 0, TRUE, "dshhhssssssd"},
        {"F: telnet without dial-up", "telnet", 0, FALSE, "dshhhshhhssd"},
        {"G: own method on TAPI", "*Mine", IDC_AM_TAPI, TRUE, "ssshhhhhhhhs"},
        {"H: own method on a COM port", "*Mine", IDC_AM_COMPORT, TRUE, "sshsshhhhhhs"},
        {"I: own telnet with dial-up", "*Mine", IDC_AM_TELNET, TRUE, "sshhhssssss" "s"},
        {"I: own telnet without dial-up", "*Mine", IDC_AM_TELNET, FALSE, "sshhhshhhsss"},
    };
    for (const Case& c : cases) {
        CAccessMethod* method = m_app.m_pAccessMethods->Find(c.method);
        ASSERT_NE(method, nullptr) << c.what;
        // Written straight into the list before the dialog opens, so Cancel does not take it back.
        // Each case sets it anew and does not depend on the one before.
        method->m_bFullAutoDialUp = c.dialUp;
        EXPECT_EQ(Run(c.method,
                      [&](HWND hwnd) {
                          if (c.click)
                              ClickNow(hwnd, c.click);
                          std::string states;
                          for (int id : ids)
                              states += State(hwnd, id);
                          EXPECT_EQ(states, c.states) << c.what;
                          // Cancel drops the type just clicked, so the next case for the same
                          // method again starts from the type stored in the list.
                          ClickNow(hwnd, IDCANCEL);
                      }),
                  IDCANCEL);
    }
}

// The host is an address typed by the user, and it has to appear as it is stored. The method
// starts without dial-up, so the single click on the check box turns it on, and the connection
// controls have to appear before any OK.
TEST_F(AccessMethodDlgTest, ATelnetMethodShowsItsOwnHostAndTheCheckBoxShowsItsDialUpControlsAtOnce)
{
    m_app.m_pAccessMethods->Find("*Mine")->m_nType = kMethodTelnet;
    m_app.m_pAccessMethods->Find("*Mine")->m_bFullAutoDialUp = FALSE;
    m_app.m_pAccessMethods->Find("*Mine")->m_strTelnetHost = "127.0.0.1";
    m_app.m_pAccessMethods->Find("*Mine")->m_strTelnetPort = "2323";
    Run("*Mine", [](HWND hwnd) {
        EXPECT_EQ(ControlText(hwnd, IDC_AM_HOST), "127.0.0.1") << "a host of the user's, not of the list";
        EXPECT_EQ(ControlText(hwnd, IDC_AM_PROTOCOL_PORT), "2323");
        EXPECT_FALSE(IsShown(hwnd, IDC_AM_CONNECTION));
        ClickNow(hwnd, IDC_AM_DIALUP);
        EXPECT_TRUE(IsShown(hwnd, IDC_AM_CONNECTION));
        EXPECT_TRUE(IsShown(hwnd, IDC_AM_PASSWORD));
        ClickNow(hwnd, IDCANCEL);
    });
}

// The same field is read in two ways. While it is visible, anything but digits is refused, both on
// leaving the tab and on OK; while TAPI hides it, the leading digits are taken and the rest is
// ignored, so "7a" gives 7.
TEST_F(AccessMethodDlgTest, OnlyVisibleNumericFieldsAreChecked)
{
    struct Case {
        const char* what;
        int type;
        const char* startup;
        bool refused;
        int taken; // the start-up wait after OK
    } cases[] = {
        {"a letter in a visible field", kMethodComPort, "3a", true, 0},
        {"a sign in a visible field", kMethodComPort, "-5", true, 0},
        {"empty is 0", kMethodComPort, "", false, 0},
        {"digits", kMethodComPort, "12", false, 12},
        {"hidden under TAPI: read as far as it goes", kMethodTapi, "7a", false, 7},
    };
    for (const Case& c : cases) {
        // Looked up again for each case, since an accepted case ends with OK. The type decides
        // whether the start-up wait is visible: it is for a COM port and is not for TAPI.
        m_app.m_pAccessMethods->Find("*Mine")->m_nType = c.type;
        CMessageBoxResponder boxes;
        // The rule may serve any number of times, because a refused case brings the message twice
        // and an accepted one not at all. The number is checked after the run through MessageIds.
        boxes.OnMessage(IDS_10387, IDOK, CMessageBoxResponder::Repeat::Always);
        const int answer = Run("*Mine", [&](HWND hwnd) {
            const int tab = Tab(hwnd);
            SetDlgItemText(hwnd, IDC_AM_STARTUP_WAIT, c.startup);
            CtrlTab();
            if (c.refused) {
                // A refusal keeps the tab and puts the focus in the field at fault, so the user
                // can correct it there.
                EXPECT_EQ(Tab(hwnd), tab) << c.what;
                EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, IDC_AM_STARTUP_WAIT)) << c.what;
                // The dialog has to stay open after this click; the Cancel that follows then
                // supplies the answer IDCANCEL expected below.
                ClickNow(hwnd, IDOK); // refused too
                ClickNow(hwnd, IDCANCEL);
                return;
            }
            // The next tab is "*Spare". Were it the new-method tab, the move would open the name
            // dialog, for which this test has queued no answer.
            EXPECT_EQ(Tab(hwnd), tab + 1) << c.what;
            CtrlTab(kShift);
            EXPECT_EQ(Tab(hwnd), tab) << c.what;
            ClickNow(hwnd, IDOK);
        });
        // Two messages for a refused case: the first from Ctrl+Tab, the second from OK.
        const std::vector<UINT> expected = c.refused ? std::vector<UINT>{IDS_10387, IDS_10387} : std::vector<UINT>{};
        EXPECT_EQ(MessageIds(boxes), expected) << c.what;
        EXPECT_EQ(answer, c.refused ? IDCANCEL : IDOK) << c.what;
        if (!c.refused) {
            EXPECT_EQ(m_app.m_pAccessMethods->Find("*Mine")->m_nStartupWait, c.taken) << c.what;
        }
    }
}

TEST_F(AccessMethodDlgTest, CtrlTabGoesRoundTheTabsBothWays)
{
    Run(nullptr, [](HWND hwnd) {
        const int count = int(SendDlgItemMessage(hwnd, IDC_AM_TABS, TCM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(count, 11); // eight built-in methods, two own, the new-method tab
        EXPECT_EQ(TabText(hwnd, count - 1), "新しいｱｸｾｽ方法");
        EXPECT_EQ(Tab(hwnd), 0);
        // The focus starts in a control of the page and not on the tabs, which shows that Ctrl+Tab
        // works from inside the page too.
        SetFocus(GetDlgItem(hwnd, IDC_AM_SUFFIX));
        CtrlTab();
        EXPECT_EQ(Tab(hwnd), 1);
        ClickNow(hwnd, IDCANCEL);
    });
    // Queued only after the first run, which never reaches the new-method tab and would report
    // this answer as unused.
    AnswerName(nullptr);
    Run(nullptr, [](HWND hwnd) {
        // Going back from tab 0 wraps to the last tab, 10, which asks for a name. Without a name
        // there is no method to show, so the selection returns to tab 0.
        CtrlTab(kShift); // before the first: the new-method tab, whose name is cancelled
        EXPECT_EQ(Tab(hwnd), 0);
        ClickNow(hwnd, IDCANCEL);
    });
}

// Two names are given in one run. "Net" makes a new method; "Mine" becomes "*Mine", which exists,
// so a message appears and that method is shown instead of a second one being made.
TEST_F(AccessMethodDlgTest, ANewMethodGetsAStarAndTheDefaultsAndAnExistingNameIsShownInstead)
{
    AnswerName("Net");
    AnswerName("Mine");
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10407, IDOK);
    CString result;
    EXPECT_EQ(Run(
                  nullptr,
                  [](HWND hwnd) {
                      CtrlTab(kShift);
                      EXPECT_EQ(TabText(hwnd, Tab(hwnd)), "*Net");
                      EXPECT_EQ(IsDlgButtonChecked(hwnd, IDC_AM_TAPI), BST_CHECKED);
                      // The host box is hidden while TAPI is chosen but is filled all the same, so
                      // the default is there as soon as the user turns to telnet.
                      EXPECT_EQ(ControlText(hwnd, IDC_AM_HOST), kTelnetGatewayHost);
                      const int count = int(SendDlgItemMessage(hwnd, IDC_AM_TABS, TCM_GETITEMCOUNT, 0, 0));
                      // The 11 tabs and "*Net". It is sorted in before "*Spare", so the order at
                      // the end is "*Net" 9, "*Spare" 10, new method 11, and two steps from "*Net"
                      // reach the new-method tab.
                      EXPECT_EQ(count, 12);
                      SetFocus(GetDlgItem(hwnd, IDC_AM_TABS));
                      CtrlTab();
                      CtrlTab(); // past "*Spare" to the new tab again: "*Mine" stands already
                      EXPECT_EQ(TabText(hwnd, Tab(hwnd)), "*Mine");
                      ClickNow(hwnd, IDOK);
                  },
                  &result),
              IDOK);
    // The result is the method on show at OK, not the one made in this run; "*Net" is kept in the
    // list nevertheless.
    EXPECT_EQ(result, "*Mine");
    EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{IDS_10407});
    const CAccessMethod* fresh = m_app.m_pAccessMethods->Find("*Net");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_strComPort, "COM2");
    EXPECT_EQ(fresh->m_dwRate, 38400u);
    EXPECT_EQ(fresh->m_strInitCommand, "AT&F");
    EXPECT_EQ(fresh->m_strTelnetPort, "telnet");
}

TEST_F(AccessMethodDlgTest, ARenameReachesTheAccessPointsOnlyOnOk)
{
    // Cancel has to come first: it leaves "*Mine" in place for the second pass, whereas after OK
    // no method of that name would be left to open.
    for (int answer : {IDCANCEL, IDOK}) {
        AnswerName("Other");
        EXPECT_EQ(Run("*Mine",
                      [&](HWND hwnd) {
                          ClickNow(hwnd, IDC_AM_RENAME);
                          // The tab takes the new name at once, before either button decides
                          // whether it is kept.
                          EXPECT_EQ(TabText(hwnd, Tab(hwnd)), "*Other");
                          ClickNow(hwnd, answer);
                      }),
                  answer);
        const char* expected = answer == IDOK ? "*Other" : "*Mine";
        EXPECT_EQ(m_app.m_pAccessPoints->m_userPoints.GetPoint(0)->m_strMethod, expected);
        EXPECT_NE(m_app.m_pAccessMethods->Find(expected), nullptr);
    }
    // A name another method has changes nothing.
    AnswerName("Spare");
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10407, IDOK);
    Run("*Other", [](HWND hwnd) {
        ClickNow(hwnd, IDC_AM_RENAME);
        ClickNow(hwnd, IDOK);
    });
    EXPECT_EQ(m_app.m_pAccessPoints->m_userPoints.GetPoint(0)->m_strMethod, "*Other");
    EXPECT_NE(m_app.m_pAccessMethods->Find("*Other"), nullptr);
}

// The cases build on each other. The refused deletion leaves "*Mine" for the second case, which
// renames it to "*Moved" and tries to delete it in the same run. The use has to be recognised
// although no OK has yet confirmed the new name.
TEST_F(AccessMethodDlgTest, AMethodInUseIsNotDeletedEvenUnderTheNameGivenInThisRun)
{
    struct Case {
        const char* what;
        const char* method;
        const char* renameTo; // nullptr: no rename first
        bool deleted;
    } cases[] = {
        {"used by a point", "*Mine", nullptr, false},
        {"renamed, then deleted", "*Mine", "Moved", false},
        {"unused", "*Spare", nullptr, true},
    };
    for (const Case& c : cases) {
        if (c.renameTo)
            AnswerName(c.renameTo);
        CMessageBoxResponder boxes;
        // The question is answered Yes in each case, so it is the use by a point that stops the
        // deletion, not the user. A method in use brings the second message as well, and the check
        // for unused rules proves that both appeared.
        boxes.OnMessage(IDS_10408, IDYES);
        if (!c.deleted)
            boxes.OnMessage(IDS_10426, IDOK);
        Run(c.method, [&](HWND hwnd) {
            if (c.renameTo)
                ClickNow(hwnd, IDC_AM_RENAME);
            ClickNow(hwnd, IDC_AM_DELETE);
            // OK, not Cancel, because only then do the rename and the deletion reach the lists
            // examined below.
            ClickNow(hwnd, IDOK);
        });
        EXPECT_EQ(boxes.UnusedRules(), 0) << c.what;
        const CString name = c.renameTo ? CString("*") + c.renameTo : CString(c.method);
        EXPECT_EQ(m_app.m_pAccessMethods->Find(name) != nullptr, !c.deleted) << c.what;
        if (!c.deleted) {
            EXPECT_EQ(m_app.m_pAccessPoints->m_userPoints.GetPoint(0)->m_strMethod, name) << c.what;
        }
    }
}

TEST_F(AccessMethodDlgTest, BuiltInMethodsCannotBeDeletedOrRenamed)
{
    Run("telnet", [](HWND hwnd) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_AM_DELETE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, IDC_AM_RENAME)));
        ClickNow(hwnd, IDCANCEL);
    });
}

// Changes the type, login, suffix and name, then adds and deletes a method, all in one run, and
// compares the lists with copies taken before. The methods are compared through Fields, the points
// through their stored bytes.
TEST_F(AccessMethodDlgTest, CancelAfterSeveralEditsLeavesTheMethodsAndThePointsAsTheyWere)
{
    const std::string methods = Fields(*m_app.m_pAccessMethods);
    const std::string points = Bytes(*m_app.m_pAccessPoints);
    const CAccessMethodList* before = m_app.m_pAccessMethods.get();
    // The order matters: the rename button asks first, the new-method tab second.
    AnswerName("Renamed");
    AnswerName("Added");
    CMessageBoxResponder boxes;
    boxes.OnMessage(IDS_10408, IDYES);
    EXPECT_EQ(Run("*Mine",
                  [](HWND hwnd) {
                      ClickNow(hwnd, IDC_AM_TELNET);
                      TypeInto(hwnd, IDC_AM_LOGIN, "someone");
                      SendDlgItemMessage(hwnd, IDC_AM_SUFFIX, CB_SETCURSEL, 2, 0);
                      // CB_SETCURSEL does not notify the parent window, so the message a user's
                      // choice would cause is sent by hand. Without it the dialog would not react
                      // to the new suffix mode.
                      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_AM_SUFFIX, CBN_SELCHANGE),
                                  LPARAM(GetDlgItem(hwnd, IDC_AM_SUFFIX)));
                      TypeInto(hwnd, IDC_AM_SUFFIX_EDIT, "99");
                      ClickNow(hwnd, IDC_AM_RENAME);
                      SetFocus(GetDlgItem(hwnd, IDC_AM_TABS));
                      CtrlTab();
                      CtrlTab(); // past "*Spare" to the new tab
                      EXPECT_EQ(TabText(hwnd, Tab(hwnd)), "*Added");
                      ClickNow(hwnd, IDC_AM_DELETE);
                      ClickNow(hwnd, IDCANCEL);
                  }),
              IDCANCEL);
    // Just the question: no point uses "*Added", so its deletion is not refused.
    EXPECT_EQ(MessageIds(boxes), std::vector<UINT>{IDS_10408});
    // The list has to be the same object as before, not an equal one put in its place.
    EXPECT_EQ(m_app.m_pAccessMethods.get(), before);
    EXPECT_EQ(Fields(*m_app.m_pAccessMethods), methods);
    EXPECT_EQ(Bytes(*m_app.m_pAccessPoints), points);
}

// Choosing the first mode after the initial one reveals the edit field and its redial label, with
// 3 already filled in. The count keeps its low sixteen bits: 70000 - 65536 = 4464 is what OK
// stores.
TEST_F(AccessMethodDlgTest, TheSuffixModeShowsItsFieldAndKeepsTheRedialCountInSixteenBits)
{
    Run("*Mine", [](HWND hwnd) {
        EXPECT_FALSE(IsShown(hwnd, IDC_AM_SUFFIX_EDIT));
        SendDlgItemMessage(hwnd, IDC_AM_SUFFIX, CB_SETCURSEL, 1, 0);
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_AM_SUFFIX, CBN_SELCHANGE), LPARAM(GetDlgItem(hwnd, IDC_AM_SUFFIX)));
        EXPECT_TRUE(IsShown(hwnd, IDC_AM_SUFFIX_EDIT));
        EXPECT_TRUE(IsShown(hwnd, IDC_AM_REDIAL_LABEL));
        EXPECT_EQ(ControlText(hwnd, IDC_AM_SUFFIX_EDIT), "3");
        TypeInto(hwnd, IDC_AM_SUFFIX_EDIT, "70000");
        ClickNow(hwnd, IDOK);
    });
    const CAccessMethod* method = m_app.m_pAccessMethods->Find("*Mine");
    EXPECT_EQ(method->m_nDialSuffixMode, kSuffixDigit);
    EXPECT_EQ(method->m_nRedialCount, 70000 & 0xFFFF);
}

} // namespace
