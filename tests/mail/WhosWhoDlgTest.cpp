// Dialogs 321 and 322 driven as a person would: the list and its marks, memos typed in place, members
// added, edited and deleted, the senders of articles offered on opening with each question, and the
// limits of a mail and of a picker.
#include "mail/WhoMemberDlg.h"
#include "mail/WhosWhoDlg.h"

#include "core/InternalNotification.h"
#include "mail/WhosWhoList.h"
#include "res/resource.h"
#include "store/SortedStringArray.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/ControlStateSupport.h"

#include <memory>

namespace {

// Drives the real Who's Who dialog from inside its own modal loop, then checks the list box, the
// stored members and the settings left behind. A test hands Run a callback that works the open
// dialog through window messages and has to close it, or DoModal would not return. Message boxes
// and the member dialog are answered by rules, so those are registered before Run. SetUp gives the
// application a fresh list of three members, which the checks read back through m_list.
constexpr int kList = 1099;
constexpr int kInfo = 1108;
constexpr int kAdd = 136;
constexpr int kEdit = 395;
constexpr int kDelete = 137;
constexpr int kSend = 1115;
constexpr int kByName = 1112;
constexpr int kShowMemo = 1120;
constexpr int kShowNothing = 1135;
constexpr int kGroup = 1134;
constexpr int kName = 264;
constexpr int kId = 312;

// Replaces the selection with the given line numbers, which count from zero in the order currently
// displayed, not in stored order.
void SelectLines(HWND dialog, const std::vector<int>& lines)
{
    SendDlgItemMessage(dialog, kList, LB_SETSEL, FALSE, -1);
    for (int line : lines)
        SendDlgItemMessage(dialog, kList, LB_SETSEL, TRUE, line);
    // LB_SETSEL sends no LBN_SELCHANGE to the parent, so it is sent by hand; without it the
    // buttons and the memo field would not follow the new selection.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, kList)));
    PumpPending();
}

// The member dialog answered: group typed (null: left), name and ID typed (null: left), then OK.
CDialogResponder::Callback FillMember(const char* group, const char* name, const char* id)
{
    // Captured by value because the callback runs after FillMember has returned. Just the pointers
    // are copied, so the texts must outlive the dialog, as string literals do.
    return [=](HWND member) {
        // What an input method delivers: one character a byte.
        auto type = [member](int control, const char* text) {
            SetFocus(GetDlgItem(member, control));
            // The group is emptied through its window text; in the other fields the old text is
            // selected so that the first typed character replaces it.
            if (control == kGroup)
                SetWindowText(GetDlgItem(member, control), "");
            else
                SendDlgItemMessage(member, control, EM_SETSEL, 0, -1);
            TypeChars(text);
            PumpPending();
        };
        if (group)
            type(kGroup, group);
        if (name)
            type(kName, name);
        if (id)
            type(kId, id);
        ClickNow(member, IDOK);
    };
}

class WhosWhoDlgTest : public AppDialogTest {
protected:
    // Also called in the middle of a test to start over, so it has to rebuild whatever the cases
    // change. One member lacks a group and one lacks a name, to cover both gaps. Order 2 lists by
    // ID, and info 2 keeps the memo field hidden.
    void SetUp() override
    {
        m_app.m_pWhosWhoList = std::make_unique<CWhosWhoList>();
        m_list = m_app.m_pWhosWhoList.get();
        m_list->Add(new CWhosWhoData("友人", "Taro", "ABC12345"));
        m_list->Add(new CWhosWhoData("", "Hanako", "DEF00001"));
        m_list->Add(new CWhosWhoData("仕事", "", "GHI00002"));
        m_app.WhosWhoOrder = 2;
        m_app.WhosWhoInfo = 2;
    }

    // Opens the dialog and blocks until it is closed. A limit of 0 gives the stand-alone form;
    // another value makes it a picker with its own two button captions. Passing dialogs replaces
    // the fixture's responder, which keeps the rules of repeated runs apart.
    INT_PTR Run(CDialogResponder::Callback act, int limit = 0, CSortedStringArray* senders = nullptr,
                CDialogResponder* dialogs = nullptr)
    {
        (dialogs ? *dialogs : m_dialogs).OnHelpId(CWhosWhoDlg::IDD, std::move(act));
        CWhosWhoDlg dialog(TRUE, limit, limit ? IDS_162 : 0, limit ? IDS_163 : 0, nullptr);
        // Set before DoModal because the offered senders are dealt with while the dialog opens.
        dialog.m_pOfferedSenders = senders;
        const INT_PTR result = dialog.DoModal();
        // The results are copied out here since the dialog object ends with this function.
        m_ids = dialog.m_strIds.str();
        m_names = dialog.m_strNames.str();
        return result;
    }

    // Gives group/name/ID in stored order, which sorting the list box does not change; a member
    // without a group starts with a slash.
    std::vector<std::string> Members() const
    {
        std::vector<std::string> members;
        for (POSITION pos = m_list->GetHeadPosition(); pos;) {
            const auto* m = static_cast<CWhosWhoData*>(m_list->GetNext(pos));
            members.push_back(m->m_strGroup.str() + "/" + m->m_strName.str() + "/" + m->m_strID.str());
        }
        return members;
    }

    // Points into the list the application holds; it is stale as soon as that list is replaced, so
    // SetUp fetches it again.
    CWhosWhoList* m_list = nullptr;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
    std::string m_ids;
    std::string m_names;
};

} // namespace

TEST_F(WhosWhoDlgTest, TheListShowsTheMembersInTheChosenOrderWithTheirMarks)
{
    m_list->Add(new CWhosWhoData("", "Jiro", "AAA00001"));
    // The head is still Taro, although Jiro's lower ID puts him on the first line, so the memo
    // mark is expected on the second line.
    static_cast<CWhosWhoData*>(m_list->GetHead())->m_strMemo = "memo";
    Run([&](HWND dialog) {
        EXPECT_EQ(ListBoxLines(dialog, kList),
                  (std::vector<std::string>{"　　(なし)\tJiro\tAAA00001", "　◎友人\tTaro\tABC12345",
                                            "　　(なし)\tHanako\tDEF00001", "　　仕事\t\tGHI00002"}));
        EXPECT_FALSE(IsShown(dialog, kInfo));
        EXPECT_FALSE(Enabled(dialog, kEdit) || Enabled(dialog, kDelete) || Enabled(dialog, kSend));
        ClickNow(dialog, kByName);
        // By name, the member with an empty name sorts first, so GHI00002 moves from the last line
        // to the top.
        EXPECT_EQ(ListBoxLines(dialog, kList)[0], "　　仕事\t\tGHI00002");
        SelectLines(dialog, {1});
        EXPECT_TRUE(Enabled(dialog, kEdit) && Enabled(dialog, kDelete) && Enabled(dialog, kSend));
        m_app.m_bExiting = TRUE; // no idle turn delivers the notification before it is looked at
        ClickNow(dialog, IDCANCEL);
    });
    m_app.m_bExiting = FALSE;
    EXPECT_EQ(m_app.WhosWhoOrder, 1);
    // Closing asks the title windows to show the names anew.
    ASSERT_FALSE(m_app.m_Notifications.IsEmpty());
    // The check above has to stop the test on an empty list, because GetTail needs an element. The
    // tail is the notification added last.
    const auto* note = static_cast<CNotificationRecord*>(m_app.m_Notifications.GetTail());
    EXPECT_EQ(note->m_wParam, kNotifyMailNames);
    EXPECT_EQ(note->m_nKind, 0);
    EXPECT_TRUE(m_app.m_bReenableMainWindow);
}

TEST_F(WhosWhoDlgTest, TypingAMemoMarksTheLineAtOnceAndKeepsTheSelection)
{
    Run([&](HWND dialog) {
        ClickNow(dialog, kShowMemo);
        EXPECT_TRUE(IsShown(dialog, kInfo));
        EXPECT_EQ(ControlText(dialog, kInfo), "(選択されていません)");
        SelectLines(dialog, {0, 1});
        EXPECT_EQ(ControlText(dialog, kInfo), "(複数選択されています)");
        SelectLines(dialog, {1});
        TypeInto(dialog, kInfo, "x");
        EXPECT_EQ(ListBoxLines(dialog, kList)[1], "　◎(なし)\tHanako\tDEF00001");
        // LB_GETSEL gives 0 for an unselected line and a negative value on error, so greater than
        // zero rules out both. Redrawing the line for its mark must not drop the selection.
        EXPECT_GT(SendDlgItemMessage(dialog, kList, LB_GETSEL, 1, 0), 0);
        TypeInto(dialog, kInfo, "");
        EXPECT_EQ(ListBoxLines(dialog, kList)[1], "　　(なし)\tHanako\tDEF00001");
        // The dialog is then closed with Cancel and the memo is still expected in the member:
        // typing stores it, without any OK.
        TypeInto(dialog, kInfo, "call back");
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_app.WhosWhoInfo, 1);
    // The member is looked up by ID, as its line number says nothing about its stored place. If it
    // is not found, memo stays empty and the comparison fails.
    CString memo;
    for (POSITION pos = m_list->GetHeadPosition(); pos;) {
        const auto* m = static_cast<CWhosWhoData*>(m_list->GetNext(pos));
        if (m->m_strID == "DEF00001")
            memo = m->m_strMemo;
    }
    EXPECT_EQ(memo, "call back");
}

TEST_F(WhosWhoDlgTest, MembersAreAddedEditedAndDeleted)
{
    // Two conversions are checked on the way in: the placeholder "(なし)" is stored as an empty
    // group, and the full-width lower-case ID becomes JKL00003.
    m_dialogs.OnHelpId(CWhoMemberDlg::IDD, FillMember("(なし)", "Saburo", "ｊｋｌ００００３"));
    // This second rule for the same dialog answers the later Edit, so the two must be registered
    // in this order.
    m_dialogs.OnHelpId(CWhoMemberDlg::IDD, [](HWND member) {
        // Several members: only their group.
        EXPECT_FALSE(Enabled(member, kName) || Enabled(member, kId));
        EXPECT_EQ(ControlText(member, kName), "(複数選択されています)");
        SetDlgItemText(member, kGroup, "新");
        ClickNow(member, IDOK);
    });
    m_boxes.OnMessage(IDS_10347, IDYES);
    Run([&](HWND dialog) {
        ClickNow(dialog, kAdd);
        EXPECT_EQ(ListBoxLines(dialog, kList)[3], "　　(なし)\tSaburo\tJKL00003");
        SelectLines(dialog, {0, 1});
        ClickNow(dialog, kEdit);
        SelectLines(dialog, {2});
        ClickNow(dialog, kDelete);
        EXPECT_EQ(ListBoxLines(dialog, kList).size(), 3u);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(Members(), (std::vector<std::string>{"新/Taro/ABC12345", "新/Hanako/DEF00001", "/Saburo/JKL00003"}));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}

TEST_F(WhosWhoDlgTest, AMemberWithoutAnIdIsRefused)
{
    // OK without an ID brings up the message and leaves the member dialog open, so the callback
    // still has to cancel it.
    m_dialogs.OnHelpId(CWhoMemberDlg::IDD, [](HWND member) {
        TypeInto(member, kName, "NoId");
        ClickNow(member, IDOK);
        ClickNow(member, IDCANCEL);
    });
    m_boxes.OnMessage(IDS_10085, IDOK);
    Run([&](HWND dialog) {
        ClickNow(dialog, kAdd);
        ClickNow(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_list->GetCount(), 3);
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
}

TEST_F(WhosWhoDlgTest, AStandAloneMailTakesTenMembersAPickerItsOwnLimit)
{
    for (int i = 0; i < 8; ++i)
        m_list->Add(new CWhosWhoData("", "n", CString("ZZZ0000") + char('0' + i)));
    std::vector<int> all;
    for (int i = 0; i < 11; ++i)
        all.push_back(i);
    m_boxes.OnMessage(IDS_10069, IDOK).OnMessage(IDS_10265, IDOK);
    Run([&](HWND dialog) {
        SelectLines(dialog, all);
        ClickNow(dialog, kSend);
        ClickNow(dialog, IDCANCEL);
    });
    
    const INT_PTR result = Run(
        [&](HWND dialog) {
            EXPECT_EQ(ControlText(dialog, kSend), "OK");
            EXPECT_EQ(ControlText(dialog, IDCANCEL), "ｷｬﾝｾﾙ");
            EXPECT_FALSE(Enabled(dialog, kSend));
            // The button is disabled with nothing selected and would ignore a click, so the
            // command is sent straight to the dialog. It must answer with a message and stay open.
            SendMessage(dialog, WM_COMMAND, IDOK, 0); // the dialog's OK with nothing selected
            PumpPending();
            SelectLines(dialog, {0, 1, 10});
            PressKey(VK_RETURN);
            PumpPending();
        },
        300);
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10069, IDS_10265}));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(result, IDOK);
    // IDs and names are joined by commas in the same order, so the entries of both strings
    // correspond by position.
    EXPECT_EQ(m_ids, "ABC12345,DEF00001,ZZZ00007");
    EXPECT_EQ(m_names, "Taro,Hanako,n");
}

// An entry is an ID, a backspace character and a name. A matching pair is selected without a
// question, and a stored empty name is filled in, as with Ken. A different name or an unknown ID
// asks first: Yes adds a member, even under an ID already present, while No selects the existing
// one if there is one.
TEST_F(WhosWhoDlgTest, OneOfferedSenderIsSelectedOrAskedAbout)
{
    struct Case {
        const char* entry;
        UINT question; // 0: none
        int answer;
        INT_PTR result;
        const char* selectedLine;
        size_t members;
    } cases[] = {
        {"ABC12345\bTaro", 0, 0, IDCANCEL, "　　友人\tTaro\tABC12345", 3},
        {"GHI00002\bKen", 0, 0, IDCANCEL, "　　仕事\tKen\tGHI00002", 3},
        {"ABC12345\bTarou", IDS_10360, IDNO, IDCANCEL, "　　友人\tTaro\tABC12345", 3},
        {"ABC12345\bTarou", IDS_10360, IDYES, IDCANCEL, "　　(なし)\tTarou\tABC12345", 4},
        {"ABC12345\bTarou", IDS_10360, IDCANCEL, IDCANCEL, nullptr, 3},
        {"XYZ99999\bNew", IDS_10361, IDNO, IDCANCEL, nullptr, 3},
        {"XYZ99999\bNew", IDS_10361, IDYES, IDCANCEL, "　　(なし)\tNew\tXYZ99999", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Earlier cases add members or fill in a name, so every case starts from the original
        // three.
        SetUp();
        CMessageBoxResponder boxes;
        CDialogResponder members;
        if (c.question)
            boxes.OnMessage(c.question, c.answer);
        // Yes leads to the member dialog, already filled with the offered name and ID, so pressing
        // OK is enough.
        if (c.answer == IDYES)
            members.OnHelpId(CWhoMemberDlg::IDD, FillMember(nullptr, nullptr, nullptr));
        CSortedStringArray senders;
        senders.AddUnique(c.entry);
        // Set by the callback alone, so it tells whether the dialog stayed open long enough to be
        // worked.
        bool shown = false;
        Run(
            [&](HWND dialog) {
                shown = true;
                std::vector<std::string> selected;
                const std::vector<std::string> lines = ListBoxLines(dialog, kList);
                for (size_t i = 0; i < lines.size(); ++i)
                    if (SendDlgItemMessage(dialog, kList, LB_GETSEL, i, 0) > 0)
                        selected.push_back(lines[i]);
                EXPECT_EQ(selected, c.selectedLine ? std::vector<std::string>{c.selectedLine} : std::vector<std::string>{});
                ClickNow(dialog, IDCANCEL);
            },
            0, &senders, &members);
        EXPECT_EQ(shown, c.answer != IDCANCEL); // Cancel closes Who's Who at once
        EXPECT_EQ(size_t(m_list->GetCount()), c.members);
        EXPECT_EQ(boxes.UnusedRules(), 0);
    }
}

TEST_F(WhosWhoDlgTest, SeveralOfferedSendersAskEachQuestionOnceAndShareOneGroup)
{
    CSortedStringArray senders;
    for (const char* entry : {"ABC12345\bTaro", "ABC12345\bOther", "GHI00002\bKen", "NEW00001\bA", "NEW00002\bB",
                              "DEF00001\bHanako2"})
        senders.AddUnique(entry);
    // Four senders need an answer, two known IDs with other names and two unknown IDs, yet one
    // rule for each question and one member dialog suffice. The group typed there goes to all four
    // new members.
    m_boxes.OnMessage(IDS_10363, IDYES).OnMessage(IDS_10362, IDYES);
    m_dialogs.OnHelpId(CWhoMemberDlg::IDD, FillMember("客", nullptr, nullptr));
    Run(
        [&](HWND dialog) {
            int selected = 0;
            for (size_t i = 0; i < ListBoxLines(dialog, kList).size(); ++i)
                selected += SendDlgItemMessage(dialog, kList, LB_GETSEL, i, 0) > 0;
            // Taro, Ken and the four new members. Hanako stays unselected, because Hanako2 was
            // added beside her, which makes seven members in the stored list.
            EXPECT_EQ(selected, 6);
            ClickNow(dialog, IDCANCEL);
        },
        0, &senders);
    EXPECT_EQ(Members(), (std::vector<std::string>{"友人/Taro/ABC12345", "/Hanako/DEF00001", "仕事/Ken/GHI00002",
                                                   "客/Other/ABC12345", "客/Hanako2/DEF00001", "客/A/NEW00001",
                                                   "客/B/NEW00002"}));
    EXPECT_EQ(m_boxes.UnusedRules(), 0);
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
}
