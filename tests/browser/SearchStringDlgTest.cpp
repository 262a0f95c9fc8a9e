// The string search driven as a person would: dialog 252 answered by the responder, the search run
// over announcement areas of a test data folder, the found marks, the found list and the reports.
#include "browser/SearchStringDlg.h"

#include "app/AppServices.h"
#include "browser/SearchProgressDlg.h"
#include "core/AreaCodes.h"
#include "platform/base/Resources.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "res/resource.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "tests/browser/SearchTestSupport.h"

#include <functional>
#include <string>

namespace {

std::string Text(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id)).str();
}

bool Visible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id));
}

// Reads an item from a list box, or from a combo box when message is CB_GETLBTEXT, which takes the
// same parameters. The buffer starts zeroed, so an item that does not exist reads as an empty
// string.
std::string ListItem(HWND dialog, int id, int item, UINT message = LB_GETTEXT)
{
    char buffer[256] = {};
    SendDlgItemMessage(dialog, id, message, WPARAM(item), LPARAM(buffer));
    return buffer;
}

// CB_SETCURSEL sends no CBN_SELCHANGE to the parent. The notification is sent by hand, since
// otherwise the dialog would not learn of the new scope and would keep showing the controls of the
// old one.
void ChooseScope(HWND dialog, int item)
{
    SendDlgItemMessage(dialog, IDC_SEARCH_SCOPE, CB_SETCURSEL, WPARAM(item), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_SEARCH_SCOPE, CBN_SELCHANGE),
                LPARAM(GetDlgItem(dialog, IDC_SEARCH_SCOPE)));
}

// Makes the selection of a multiple-selection list box exactly these items. Index -1 addresses the
// whole list, so the first message clears what was chosen before; an empty items list leaves
// nothing selected.
void Select(HWND dialog, int id, std::initializer_list<int> items)
{
    SendDlgItemMessage(dialog, id, LB_SETSEL, FALSE, -1);
    for (int item : items)
        SendDlgItemMessage(dialog, id, LB_SETSEL, TRUE, item);
}

// Pumps after the click, so that what it sets off has happened before the caller looks at the
// dialog.
void Press(HWND dialog, int id)
{
    Click(dialog, id);
    PumpPending();
}

// The text typed into the string box, then OK.
void Search(HWND dialog, const char* text)
{
    SetDlgItemText(dialog, IDC_SEARCH_STRING, text);
    Click(dialog, IDOK);
}

// Runs the dialog against three forums of announcements. Run() is modal, so a test first registers
// how the dialog and the message boxes are to be answered, then calls it, and afterwards reads the
// marks through FoundFlags() and the found list through Found().
class SearchStringDlgTest : public SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // A title's place here is its digit in FoundFlags(). The word "apple" fits articles 1 and
        // 3 of FORUM1, 1 of FORUM2 and 2 of FORUM3, the last only when full-width letters count as
        // plain ones: four hits in all.
        MakeAnnouncements("FORUM1", {"apple pie", "banana bread", "Apple juice"});
        MakeAnnouncements("FORUM2", {"apple tart", "cherry"});
        MakeAnnouncements("FORUM3", {"grape", "ＡＰＰＬＥ pie"});
        // ORIGIN gets announcements but is not added to the forum list, so a search over all
        // forums passes it by.
        MakeAnnouncements("ORIGIN", {"where the command came from"});
        for (const char* forum : {"FORUM1", "FORUM2", "FORUM3"})
            AddForum(forum);
    }

    // The result box: the text it showed.
    void ExpectReport(const std::string& text)
    {
        // The rule runs later, while the search is reporting, so text is captured by value. Each
        // report answered this way is also noted in m_reportsSeen; boxes answered by a plain IDOK
        // rule are not.
        m_boxes.OnHelpId(IDS_10151, [this, text](const MessageBoxRequest& request) {
            EXPECT_EQ(request.text.str(), text);
            m_reportsSeen.push_back(text);
            return IDOK;
        });
    }

    // A search over all three forums' announcements for text.
    // inspect looks at the dialog as it opens.
    void SearchAllForums(const char* text, int mode = 0, std::function<void(HWND)> inspect = nullptr)
    {
        // mode is 0 for a new search, 1 to add to the last result, 2 to narrow it and 3 to exclude
        // from it.
        m_dialogs.OnHelpId(CSearchStringDlg::IDD, [text, mode, inspect](HWND dialog) {
            if (inspect)
                inspect(dialog);
            // Run() is called without an area below, so the forums are the only scope and stand at
            // index 0.
            ChooseScope(dialog, 0);
            Press(dialog, IDC_SEARCH_SELECTALL);
            Select(dialog, IDC_SEARCH_KINDS, {0});
            if (mode) {
                // Setting the radio button does not tell the dialog about it; the Press() that
                // follows does, and the dialog then adapts its controls.
                CheckRadioButton(dialog, IDC_SEARCH_MODENEW, IDC_SEARCH_MODEEXCLUDE,
                                 mode == 1   ? IDC_SEARCH_MODEOR
                                 : mode == 2 ? IDC_SEARCH_MODEAND
                                             : IDC_SEARCH_MODEEXCLUDE);
                Press(dialog, mode == 1   ? IDC_SEARCH_MODEOR
                              : mode == 2 ? IDC_SEARCH_MODEAND
                                          : IDC_SEARCH_MODEEXCLUDE);
            }
            Search(dialog, text);
        });
        // IDOK says that the dialog was accepted, not that anything was found; a search without a
        // hit returns it too.
        EXPECT_EQ(CSearchStringDlg::Run(nullptr, "", "", "", FALSE), IDOK);
    }

    std::vector<std::pair<std::string, std::string>> Found()
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        CString area, subArea;
        // GetNext() both fetches a pair and reports whether there was one, so the loop also ends
        // at once on an empty list. The pairs keep the order in which the areas will be walked.
        for (POSITION pos = m_found.GetHeadPosition(); m_found.GetNext(pos, area, subArea);)
            pairs.push_back({area.str(), subArea.str()});
        return pairs;
    }

    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
    std::vector<std::string> m_reportsSeen;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST_F(SearchStringDlgTest, OwnAreaSearchMarksItsHitsAndStartsBrowsingThem)
{
    m_found.AddUnique("FORUM2", "ANN"); // a new search forgets the last one's areas
    ASSERT_NE(OpenAreaIndex("FORUM1", "ANN"), nullptr);
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) {
        // The scopes depend on what Run() is given. With an area and a sub-area there are three:
        // the open area itself, the forum's areas and the chosen forums. Without a sub-area the
        // first one is missing and the others move up, so the same index means different scopes in
        // different tests.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_SCOPE, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ListItem(dialog, IDC_SEARCH_SCOPE, 1, CB_GETLBTEXT), "FORUM1");
        EXPECT_EQ(ListItem(dialog, IDC_SEARCH_SCOPE, 2, CB_GETLBTEXT), "指定フォーラム");
        EXPECT_TRUE(Visible(dialog, IDC_SEARCH_TARGETGROUP));
        EXPECT_FALSE(Visible(dialog, IDC_SEARCH_AREAS));
        EXPECT_FALSE(Visible(dialog, IDC_SEARCH_SELECTALL));
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SEARCH_ALL), UINT(BST_CHECKED));
        for (int id :
             {IDC_SEARCH_IGNOREWIDTH, IDC_SEARCH_IGNORECASE, IDC_SEARCH_IGNOREBLANKS, IDC_SEARCH_MODENEW})
            EXPECT_EQ(IsDlgButtonChecked(dialog, id), UINT(BST_CHECKED)) << id;
        // Narrowing is offered because the found list already holds the FORUM2 pair added above.
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SEARCH_MODEAND)));
        Search(dialog, "apple");
    });
    ExpectReport("2個のアーティクルが見つかりました。");
    EXPECT_EQ(CSearchStringDlg::Run(nullptr, "FORUM1", "ANN", "", FALSE), IDOK);
    // "apple pie" and "Apple juice" are marked, the second because case is ignored by default.
    EXPECT_EQ(FoundFlags("FORUM1"), "101");
    // The FORUM2 pair from before is gone, although that forum was not searched.
    EXPECT_EQ(Found(), (Pairs{{"FORUM1", "ANN"}}));
    EXPECT_EQ(m_main->m_commands, std::vector<UINT>{CSearchStringDlg::kCmdBrowseSearchResults});
    // The main window must take input again once the modal dialog and the progress box are gone.
    EXPECT_TRUE(IsWindowEnabled(m_main->m_hWnd));
    bool modeNotice = false;
    // The change of browse mode is announced through the application's notification queue, so the
    // test looks for the queued record instead of for an effect on a window.
    for (POSITION pos = m_app->m_Notifications.GetHeadPosition(); pos;) {
        const auto* n = static_cast<const CNotificationRecord*>(m_app->m_Notifications.GetNext(pos));
        modeNotice = modeNotice || (n->m_nKind == kNotifyAllChildren && n->m_wParam == kNotifyBrowseMode);
    }
    EXPECT_TRUE(modeNotice);
    EXPECT_EQ(m_reportsSeen.size(), 1u);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(SearchStringDlgTest, SelectedArticlesOnlyWhenAskedAndTheSelectionTextFirst)
{
    ASSERT_NE(OpenAreaIndex("FORUM1", "ANN"), nullptr);
    // Selects only the third article, "Apple juice". The first one matches as well, so the result
    // "001" shows that the search kept to the selection.
    OpenDocument("FORUM1")->SelectRange(nullptr, 0, 2, 2);
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_SEARCH_STRING), "apple");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SEARCH_SELECTED), UINT(BST_CHECKED));
        Click(dialog, IDOK);
    });
    ExpectReport("1個のアーティクルが見つかりました。");
    CSearchStringDlg::Run(nullptr, "FORUM1", "ANN", "apple", TRUE);
    EXPECT_EQ(FoundFlags("FORUM1"), "001");
}

TEST_F(SearchStringDlgTest, EntriesOfTheAreaKindAreListedAndSearchedInListOrder)
{
    // One file is enough to make an area an entry, even a capture not yet imported. ROOM02 is
    // written before ROOM01 to show that the list is sorted. With the announcements and the
    // library that makes four entries.
    m_folder.Write("FORUM1/ROOM02.IDX", "");
    m_folder.Write("FORUM1/ROOM01.ME$", "");
    m_folder.Write("FORUM1/L01.NE$", "");
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) {
        ChooseScope(dialog, 0);
        EXPECT_TRUE(Visible(dialog, IDC_SEARCH_AREAS));
        EXPECT_TRUE(Visible(dialog, IDC_SEARCH_SELECTALL));
        EXPECT_FALSE(Visible(dialog, IDC_SEARCH_TARGETGROUP));
        EXPECT_FALSE(Visible(dialog, IDC_SEARCH_FORUMS));
        ASSERT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_AREAS, LB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(ListItem(dialog, IDC_SEARCH_AREAS, 0), "お知らせ");
        EXPECT_EQ(ListItem(dialog, IDC_SEARCH_AREAS, 1), "会議室#1");
        EXPECT_EQ(ListItem(dialog, IDC_SEARCH_AREAS, 2), "会議室#2");
        Press(dialog, IDC_SEARCH_SELECTALL);
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_AREAS, LB_GETSELCOUNT, 0, 0), 4);
        // Clears the four selections, so that only the announcements are searched.
        Press(dialog, IDC_SEARCH_DESELECTALL);
        Select(dialog, IDC_SEARCH_AREAS, {0});
        Search(dialog, "bread");
    });
    ExpectReport("1個のアーティクルが見つかりました。");
    CSearchStringDlg::Run(nullptr, "FORUM1", "", "", FALSE);
    EXPECT_EQ(FoundFlags("FORUM1"), "010");
}

TEST_F(SearchStringDlgTest, TheClippingHoldersAndTheBBSThemesAreTheEntriesOfTheirAreas)
{
    m_app->m_pClipList = std::make_unique<CClipList>();
    for (auto [name, file] : {std::pair{"経済", "CLIP0000"}, std::pair{"科学", "CLIP0001"}}) {
        auto* holder = new CClipData("ABC01234", name);
        holder->m_strFileName = file;
        m_app->m_pClipList->Add(holder);
    }
    m_app->m_pBBSList = std::make_unique<CBBSList>();
    m_app->m_pBBSList->AddTail(new CBBSData("\t趣味", "B0000001"));
    m_app->m_pBBSList->AddTail(new CBBSData("\t地域\t関東", "B0000002"));
    struct Case {
        const char* area;
        const char* scope;
        std::vector<const char*> entries;
    } cases[] = {{"CLIP", "指定クリッピングサービス", {"CLIP0000", "CLIP0001"}},
                 {"BBS", "指定掲示板", {"B0000001", "B0000002"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        std::vector<std::string> shown;
        std::string scope;
        // Capturing by reference is fine here, because Run() finishes with the dialog before these
        // locals go out of scope.
        m_dialogs.OnHelpId(CSearchStringDlg::IDD, [&](HWND dialog) {
            scope = ListItem(dialog, IDC_SEARCH_SCOPE, 0, CB_GETLBTEXT);
            ChooseScope(dialog, 0);
            EXPECT_TRUE(Visible(dialog, IDC_SEARCH_AREAS));
            const int count = int(SendDlgItemMessage(dialog, IDC_SEARCH_AREAS, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i)
                shown.push_back(ListItem(dialog, IDC_SEARCH_AREAS, i));
            Click(dialog, IDCANCEL);
        });
        CSearchStringDlg::Run(nullptr, c.area, "", "", FALSE);
        EXPECT_EQ(scope, c.scope);
        // The expected texts come from the same naming function the application uses, so this
        // checks which entries are listed and in what order, not how a name is spelt.
        std::vector<std::string> expected;
        for (const char* entry : c.entries)
            expected.push_back(GetAreaDisplayName(c.area, entry, TRUE).str());
        EXPECT_EQ(shown, expected);
        // A dialog that never opened would leave its rule unused.
        EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    }
}

TEST_F(SearchStringDlgTest, ForumsWithTheirKindsAcrossTheWidths)
{
    ExpectReport("4個のアーティクルが見つかりました。");
    SearchAllForums("apple", 0, [](HWND dialog) {
        // No area was passed, so there is no own area and no single forum to offer, only the
        // choice of forums.
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_SCOPE, CB_GETCOUNT, 0, 0), 1);
        EXPECT_TRUE(Visible(dialog, IDC_SEARCH_FORUMS));
        EXPECT_TRUE(Visible(dialog, IDC_SEARCH_KINDS));
        EXPECT_FALSE(Visible(dialog, IDC_SEARCH_AREAS));
        // Nothing has been found yet, so there is no result to narrow or to exclude from.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SEARCH_MODEAND)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SEARCH_MODEEXCLUDE)));
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SEARCH_FORUMS, LB_GETCOUNT, 0, 0), 3);
        const char* kinds[] = {"お知らせ", "掲示板", "会議室", "ライブラリ", "閉鎖会議室"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ListItem(dialog, IDC_SEARCH_KINDS, i), kinds[i]);
    });
    EXPECT_EQ(FoundFlags("FORUM1"), "101");
    EXPECT_EQ(FoundFlags("FORUM2"), "10");
    // The full-width spelling is a hit because the option to ignore width is on by default.
    EXPECT_EQ(FoundFlags("FORUM3"), "01");
    EXPECT_EQ(Found(), (Pairs{{"FORUM1", "ANN"}, {"FORUM2", "ANN"}, {"FORUM3", "ANN"}}));
}

TEST_F(SearchStringDlgTest, NarrowingWalksTheFoundAreasWhileTheirSearchesRemoveThem)
{
    // Answers the report of the first search only; the narrowing search is met by the
    // ExpectReport() below.
    m_boxes.OnHelpId(IDS_10151, IDOK);
    SearchAllForums("apple");
    ASSERT_EQ(Found().size(), 3u);
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SEARCH_MODEAND)));
        CheckRadioButton(dialog, IDC_SEARCH_MODENEW, IDC_SEARCH_MODEEXCLUDE, IDC_SEARCH_MODEAND);
        Press(dialog, IDC_SEARCH_MODEAND);
        for (int id : {IDC_SEARCH_SCOPE, IDC_SEARCH_FORUMS, IDC_SEARCH_KINDS, IDC_SEARCH_SELECTALL,
                       IDC_SEARCH_TARGETGROUP})
            EXPECT_FALSE(Visible(dialog, id)) << id;
        // Nothing chosen in the hidden lists: narrowing needs no scope.
        Select(dialog, IDC_SEARCH_FORUMS, {});
        // Of the four hits only "apple pie" and the full-width one contain "pie". FORUM2 loses its
        // single hit and is taken off the found list while that list is being walked, so the walk
        // must already know its next entry or FORUM3 would be missed.
        Search(dialog, "pie");
    });
    ExpectReport("2個のアーティクルが見つかりました。");
    CSearchStringDlg::Run(nullptr, "", "", "", FALSE);
    EXPECT_EQ(FoundFlags("FORUM1"), "100");
    EXPECT_EQ(FoundFlags("FORUM2"), "00");
    EXPECT_EQ(FoundFlags("FORUM3"), "01"); // searched after FORUM2 left the list
    EXPECT_EQ(Found(), (Pairs{{"FORUM1", "ANN"}, {"FORUM3", "ANN"}}));
}

TEST_F(SearchStringDlgTest, ExcludingReportsWhatRemains)
{
    m_boxes.OnHelpId(IDS_10151, IDOK);
    SearchAllForums("apple");
    // An excluding search counts what is left rather than what matched: four hits less "Apple
    // juice" make three, and the report is worded differently.
    ExpectReport("3個のアーティクルが残りました。");
    SearchAllForums("juice", 3);
    EXPECT_EQ(FoundFlags("FORUM1"), "100");
    EXPECT_EQ(FoundFlags("FORUM2"), "10");
    EXPECT_EQ(FoundFlags("FORUM3"), "01");
    // Just one, as the first search was answered by the plain rule, which records nothing.
    EXPECT_EQ(m_reportsSeen.size(), 1u);
}

TEST_F(SearchStringDlgTest, OrAddsToTheFoundAreasAndNothingFoundIsSaid)
{
    // Two searches report a result here, so the rule has to answer more than once.
    m_boxes.OnHelpId(IDS_10151, IDOK, CMessageBoxResponder::Repeat::Always);
    SearchAllForums("cherry");
    EXPECT_EQ(Found(), (Pairs{{"FORUM2", "ANN"}}));
    // Adding keeps the mark on "cherry" in FORUM2 and appends FORUM3 to the found list behind it.
    SearchAllForums("grape", 1);
    EXPECT_EQ(FoundFlags("FORUM2"), "01");
    EXPECT_EQ(FoundFlags("FORUM3"), "10");
    EXPECT_EQ(Found(), (Pairs{{"FORUM2", "ANN"}, {"FORUM3", "ANN"}}));
    m_boxes.OnMessage(IDS_10152, IDOK);
    // A new search drops the old result even when it finds nothing itself, so the found list ends
    // up empty.
    SearchAllForums("durian");
    EXPECT_TRUE(Found().empty());
    // The two commands come from the searches for "cherry" and "grape".
    EXPECT_EQ(m_main->m_commands.size(), 2u) << "no browsing without a find";
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(SearchStringDlgTest, StoredPairsThatLeaveTheDataFolderOpenNothingAndTheSearchGoesOn)
{
    m_boxes.OnHelpId(IDS_10151, IDOK);
    SearchAllForums("apple");
    // Puts two pairs that cannot be opened before and between two that can. Each bad one must cost
    // one message and no more, so FORUM1 and FORUM3 are still searched.
    m_found.RemoveAll();
    m_found.AddUnique("..", "ANN");
    m_found.AddUnique("FORUM1", "ANN");
    m_found.AddUnique("FOR:UM", "ANN");
    m_found.AddUnique("FORUM3", "ANN");
    ExpectReport("2個のアーティクルが見つかりました。");
    int refused = 0;
    // The empty prefix fits whatever text a refusal shows. The result box is taken by its own rule
    // and does not enter the count of two.
    m_boxes.OnTextPrefix(
        "",
        [&refused](const MessageBoxRequest&) {
            ++refused;
            return IDOK;
        },
        CMessageBoxResponder::Repeat::Always);
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) {
        CheckRadioButton(dialog, IDC_SEARCH_MODENEW, IDC_SEARCH_MODEEXCLUDE, IDC_SEARCH_MODEAND);
        Press(dialog, IDC_SEARCH_MODEAND);
        Search(dialog, "pie");
    });
    CSearchStringDlg::Run(nullptr, "", "", "", FALSE);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(FoundFlags("FORUM1"), "100");
    EXPECT_EQ(FoundFlags("FORUM3"), "01");
    // Opening the pair with ".." must not create an index file in the data folder either.
    EXPECT_FALSE(m_folder.Exists("ANN.AIX"));
}

TEST_F(SearchStringDlgTest, RefusalsKeepTheDialogOpenOnTheOffendingControl)
{
    const std::string longText(90, 'x');
    // One rule for each refusal, in the order in which they are provoked: no scope, then three
    // times nothing chosen in a list, then a string that is too long.
    m_boxes.OnMessage(IDS_10148, IDOK).OnMessage(IDS_10149, IDOK).OnMessage(IDS_10149, IDOK);
    m_boxes.OnMessage(IDS_10149, IDOK).OnMessage(IDS_10150, IDOK);
    std::vector<int> focus;
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [&](HWND dialog) {
        // Records which control has the focus after each refused OK. The ids are compared at the
        // end, as a list, so both the controls and their order are checked.
        auto pressOk = [&] {
            Press(dialog, IDOK);
            focus.push_back(GetDlgCtrlID(GetFocus()));
        };
        SetDlgItemText(dialog, IDC_SEARCH_STRING, "apple");
        // Index -1 takes the selection away, leaving the combo box without a scope.
        SendDlgItemMessage(dialog, IDC_SEARCH_SCOPE, CB_SETCURSEL, WPARAM(-1), 0);
        pressOk();
        ChooseScope(dialog, 2); // the forums, none chosen
        pressOk();
        Select(dialog, IDC_SEARCH_FORUMS, {1});
        // A forum is now chosen, so the check gets past the forum list and stops at the kinds.
        pressOk();              // no kind chosen
        ChooseScope(dialog, 1); // the forum's areas, none chosen
        pressOk();
        Select(dialog, IDC_SEARCH_AREAS, {0});
        // The scope and its list are valid by now, so the length of the string is all that is left
        // to refuse.
        SetDlgItemText(dialog, IDC_SEARCH_STRING, longText.c_str());
        pressOk();
        EXPECT_TRUE(IsWindowVisible(dialog));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(CSearchStringDlg::Run(nullptr, "FORUM1", "ANN", "", FALSE), IDCANCEL);
    EXPECT_EQ(focus, (std::vector<int>{IDC_SEARCH_SCOPE, IDC_SEARCH_FORUMS, IDC_SEARCH_KINDS,
                                       IDC_SEARCH_AREAS, IDC_SEARCH_STRING}));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    // Every string tried went into the history, the refused one on top.
    CSearchHistory history;
    // Read back from the file, which shows that the strings were saved although the dialog was
    // cancelled. "apple" was tried four times and is held once.
    history.Load();
    ASSERT_EQ(history.Strings().GetSize(), 2);
    EXPECT_EQ(history.Strings()[0].str(), longText);
    EXPECT_EQ(history.Strings()[1].str(), "apple");
    EXPECT_TRUE(FoundFlags("FORUM1") == "000");
}

TEST_F(SearchStringDlgTest, TheWindowThatAskedStaysOpenThroughTheSearch)
{
    // With a limit of one window, each area the search opens is surplus beside the origin. Closing
    // the oldest window to make room would destroy the one whose command is still running.
    m_app->MaxWindows = 1;
    ASSERT_NE(OpenAreaIndex("ORIGIN", "ANN"), nullptr);
    CWnd* origin = m_main->MDIGetActive();
    ASSERT_NE(origin, nullptr);
    const HWND originWindow = origin->m_hWnd;
    int openedWhileOriginLived = 0;
    // Runs for each index window as it opens and counts those that opened while the origin was
    // alive; with three forums the count must reach 3.
    CSearchTestFrame::s_onOpen = [&](CSearchTestFrame*) {
        openedWhileOriginLived += IsWindow(originWindow) ? 1 : 0;
    };
    m_boxes.OnHelpId(IDS_10151, [&](const MessageBoxRequest&) {
        EXPECT_TRUE(IsWindow(originWindow)) << "the asking window still runs its command";
        // The search's own windows must be gone again by the time it reports, since the origin
        // already uses up the limit.
        EXPECT_LE(OpenCountedWindows(), 1);
        return IDOK;
    });
    // The dialog over the origin's document, as its command opens it.
    CAnnDoc* doc = OpenDocument("ORIGIN");
    ASSERT_NE(doc, nullptr);
    m_dialogs.OnHelpId(CSearchStringDlg::IDD, [](HWND dialog) {
        ChooseScope(dialog, 2);
        Press(dialog, IDC_SEARCH_SELECTALL);
        Select(dialog, IDC_SEARCH_KINDS, {0});
        Search(dialog, "apple");
    });
    CSearchStringDlg::Run(origin, "ORIGIN", "ANN", "", FALSE);
    EXPECT_EQ(openedWhileOriginLived, 3);
    EXPECT_EQ(FoundFlags("FORUM3"), "01");
    ASSERT_TRUE(IsWindow(originWindow));
    // The same pointer means that the origin's document stayed open all along and was not closed
    // and loaded again.
    EXPECT_EQ(OpenDocument("ORIGIN"), doc);
    // The limit is asked for once the command is over: idle time closes the surplus, origin included.
    m_app->DeliverNotifications();
    EXPECT_LE(OpenCountedWindows(), 1);
    EXPECT_TRUE(m_app->m_pWorkspaceList->GetCount() >= 4);
}

TEST_F(SearchStringDlgTest, CancelInTheProgressBoxStopsBeforeTheNextArea)
{
    int opened = 0;
    CSearchTestFrame::s_onOpen = [&opened](CSearchTestFrame*) {
        // The first opening is FORUM1, which has to be searched in full. The click comes at the
        // second, when FORUM2 is open but none of its articles has been looked at.
        if (++opened != 2)
            return;
        // The user's click on the progress box's Cancel while the second area opens.
        HWND box = nullptr;
        // The progress box is not handed to the test, so it is looked up among the top-level
        // windows by visibility, title and a control of its own. The callback has no captures, as
        // a Windows callback requires, and passes the handle back through the LPARAM.
        EnumWindows(
            [](HWND window, LPARAM found) -> BOOL {
                if (IsWindowVisible(window) && WindowText(window) == "文字列検索" &&
                    GetDlgItem(window, IDC_SEARCHPROGRESS_SEARCHED)) {
                    *reinterpret_cast<HWND*>(found) = window;
                    // FALSE ends the enumeration at the first match.
                    return FALSE;
                }
                return TRUE;
            },
            LPARAM(&box));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, IDC_SEARCHPROGRESS_FOUNDTEXT)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, IDC_SEARCHPROGRESS_REMAINTEXT)));
        // Both hits of FORUM1 are already on display before the second area is searched.
        EXPECT_EQ(WindowText(GetDlgItem(box, IDC_SEARCHPROGRESS_FOUND)), "2");
        Click(box, IDCANCEL);
        // Cancel only asks the search to stop. The box has to outlive the click because the
        // running search still uses it.
        EXPECT_TRUE(IsWindow(box)) << "the box stays until the search ends";
    };
    ExpectReport("2個のアーティクルが見つかりました。");
    SearchAllForums("apple");
    // FORUM3 is never opened. FORUM2 stays unmarked although "apple tart" would match, and the
    // hits of FORUM1 are kept and reported.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(FoundFlags("FORUM1"), "101");
    EXPECT_EQ(FoundFlags("FORUM2"), "00");
    EXPECT_EQ(Found(), (Pairs{{"FORUM1", "ANN"}}));
}

TEST_F(SearchStringDlgTest, TheProgressBoxCountsAndRefreshesEveryFiftyArticles)
{
    // foundShown is the control that must be visible in that mode; the other of the two must be
    // hidden.
    struct Case {
        BOOL remaining;
        int foundShown;
    } cases[] = {{FALSE, 1088}, {TRUE, 1089}};
    for (const Case& c : cases) {
        CSearchProgressDlg box(nullptr);
        box.m_bRemainingMode = c.remaining;
        ASSERT_TRUE(box.Create());
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box.m_hWnd, c.foundShown)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box.m_hWnd, c.foundShown == 1088 ? 1089 : 1088)));
        // Stops one short of the refresh. The 49 articles and the hit are counted but the box
        // still shows 0; the fiftieth CountSearched() then brings both numbers up to date, 50 and
        // 1.
        for (int i = 0; i < 49; ++i)
            box.CountSearched();
        box.CountFound();
        EXPECT_EQ(WindowText(GetDlgItem(box.m_hWnd, IDC_SEARCHPROGRESS_SEARCHED)), "0");
        box.CountSearched();
        EXPECT_EQ(WindowText(GetDlgItem(box.m_hWnd, IDC_SEARCHPROGRESS_SEARCHED)), "50");
        EXPECT_EQ(WindowText(GetDlgItem(box.m_hWnd, IDC_SEARCHPROGRESS_FOUND)), "1");
        // Cancel sets the flag that the search asks for and leaves the window alone, so the test
        // has to destroy the box itself.
        SendMessage(box.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(box.IsCancelled());
        EXPECT_TRUE(IsWindow(box.m_hWnd));
        box.DestroyWindow();
    }
}
