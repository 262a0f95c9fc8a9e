// The BBS and clipping selectors driven as a person would: the theme list from a menu tree (the
// usage guide, a theme numbered 1 below the top, a theme gone from the host with its log), its
// buttons and walk marks per kind, deleting a vanished theme's log, the theme-list reservation;
// the clipping holders per ID; each selector's read reservation through its dialog and its entry
// selected from a title window; and the text dialog of the usage guide (missing, too large, normal).
// This file is UTF-8; the windows' texts are CP932.
#include "areas/BBSReadDlg.h"
#include "areas/ClipReadDlg.h"
#include "autopilot/ToDoItem.h"
#include "browser/BBSSelectFrame.h"
#include "browser/BBSSelectView.h"
#include "browser/ClipSelectFrame.h"
#include "browser/ClipSelectView.h"
#include "browser/TextFileDlg.h"
#include "platform/base/CFile.h"
#include "tests/browser/AreaSelectorFixture.h"

namespace {

// The path's levels are joined by tabs, with the empty path for the top menu, and each entry is a
// number, a tab and a title. Callers give the new menu to AddReplace at once.
CBBSDir* Menu(const char* path, std::initializer_list<const char*> entries)
{
    auto* menu = new CBBSDir(path);
    for (const char* entry : entries)
        menu->AddTail(entry);
    return menu;
}

// The overrides tell the shared selector fixture which template, frame and view to use, so the
// same helpers can drive this selector and the clipping one.
class BBSSelectTest : public AreaSelectorTest<CBBSSelectView, CBBSSelectFrame> {
protected:
    UINT TemplateId() const override { return IDS_10332; }
    CRuntimeClass* FrameClass() const override { return RUNTIME_CLASS(CBBSSelectFrame); }
    CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CBBSSelectView); }
    // Gives five lines once the list is filled: the guide, 趣味 (a theme itself, as it has no
    // submenu), the two themes under 地域, and the vanished theme. Tests call it before Open, so the
    // first fill finds it all.
    void MakeTree()
    {
        CBBSList& list = *m_app.m_pBBSList;
        list.m_DirList.AddReplace(Menu("", {"1\tご利用方法", "2\t趣味", "3\t地域"}));
        list.m_DirList.AddReplace(Menu("\t地域", {"1\t関東", "2\t関西"}));
        list.AddTail(new CBBSData("\t消えた", "B0000009"));
        // With no menu entry left, the vanished theme stays listed only through its log files.
        // Four kinds are written so that the deletion test can see each of them go.
        for (const char* ext : {".SIX", ".TXT", ".NE$", ".KWD"})
            Write(std::string("BBS/B0000009") + ext, "old");
    }
    // Takes a full title path such as "\t地域\t関東" and gives an empty string when no theme has it.
    // Tests call it after Open, when the menu's themes have become list entries with log names.
    CString Log(const char* title) const
    {
        const CBBSData* item = m_app.m_pBBSList->FindByTitle(title);
        return item ? item->m_strLogFileName : CString();
    }
};

TEST_F(BBSSelectTest, TheThemesOfTheMenuTreeThenTheVanishedOne)
{
    MakeTree();
    ASSERT_NE(Open(), nullptr);
    // Mode 2 is put on the guide and on the vanished theme on purpose: filling the list has to set
    // both back to 0, which is checked further down.
    m_app.m_pWalkList->FindOrAddRoom("BBS", Log("\tご利用方法"))->m_wWalkMode = 2;
    m_app.m_pWalkList->FindOrAddRoom("BBS", "B0000009")->m_wWalkMode = 2;
    m_app.m_pWalkList->FindOrAddRoom("BBS", Log("\t地域\t関東"))->m_wWalkMode = 1;
    m_view->FillList();
    // A line starts with the walk mark, ☆ for mode 1 and a full-width blank for 0. The number
    // joins the menu levels, so entry 1 of menu 3 is 3.1; the vanished theme has no number.
    EXPECT_EQ(Lines(IDC_BSEL_LIST),
              (std::vector<std::string>{"　1  ご利用方法", "　2  趣味", "☆3.1  地域 関東", "　3.2  地域 関西",
                                        "　  消えた"}));
    struct Case {
        int line;
        WORD kind;
        bool open, del, add, walk;
    } cases[] = {{0, 2, true, false, false, false},
                 {1, 1, true, false, true, true},
                 {2, 1, true, false, true, true},
                 {4, 0x0C, true, true, true, false}};
    for (const Case& c : cases) {
        SelectLine(IDC_BSEL_LIST, c.line);
        CBBSData* item = nullptr;
        WORD kind = 0;
        m_view->GetSelectedItem(item, kind);
        EXPECT_NE(item, nullptr) << c.line;
        EXPECT_EQ(kind, c.kind) << c.line;
        EXPECT_EQ(Enabled(IDC_BSEL_OPEN), c.open) << c.line;
        EXPECT_EQ(Enabled(IDC_BSEL_DELETE), c.del) << c.line;
        EXPECT_EQ(Enabled(IDC_BSEL_ADDTOSELECTOR), c.add) << c.line;
        EXPECT_EQ(Enabled(IDC_BSEL_WALKMODE1), c.walk) << c.line;
    }
    // The guide and the vanished theme are never walked.
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("BBS", Log("\tご利用方法"))->m_wWalkMode, 0);
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("BBS", "B0000009")->m_wWalkMode, 0);
    EXPECT_FALSE(IsShown(Form(), IDC_BSEL_EMPTYNOTE));
    // A walk-mode click rewrites only the mark.
    SelectLine(IDC_BSEL_LIST, 1);
    Press(IDC_BSEL_WALKMODE1);
    EXPECT_EQ(Lines(IDC_BSEL_LIST)[1], "☆2  趣味");
    EXPECT_EQ(m_app.m_pWalkList->FindOrAddRoom("BBS", Log("\t趣味"))->m_wWalkMode, 1);
}

TEST_F(BBSSelectTest, AnEmptyListShowsTheNoteAndDisablesTheButtons)
{
    // MakeTree is not called, so there are neither menus nor logs to list.
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Lines(IDC_BSEL_LIST).empty());
    EXPECT_TRUE(IsShown(Form(), IDC_BSEL_EMPTYNOTE));
    for (int id : {IDC_BSEL_OPEN, IDC_BSEL_DELETE, IDC_BSEL_ADDTOSELECTOR, IDC_BSEL_WALKMODE0})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(BBSSelectTest, DeletingAVanishedThemesLogRemovesItsFilesAndTheTheme)
{
    MakeTree();
    ASSERT_NE(Open(), nullptr);
    SelectLine(IDC_BSEL_LIST, 4);
    // The answer must be registered before the click, because the question appears while Press is
    // still running.
    m_boxes.OnMessage(IDS_10366, IDYES);
    Press(IDC_BSEL_DELETE);
    for (const char* ext : {".SIX", ".TXT", ".NE$", ".KWD"})
        EXPECT_FALSE(Exists(std::string("BBS/B0000009") + ext)) << ext;
    EXPECT_EQ(m_app.m_pBBSList->FindByFileName("B0000009"), nullptr);
    EXPECT_EQ(Lines(IDC_BSEL_LIST).size(), 4u);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_BSEL_LIST), 3) << "the selection moves to the last line";
    ASSERT_FALSE(m_notes->m_notes.empty());
    // The file note carries the full path, and the first one is for the .SIX file.
    EXPECT_EQ(m_notes->m_notes[0].second, Path("BBS/B0000009.SIX"));
}

TEST_F(BBSSelectTest, ThemeListReadIsReservedForAnyId)
{
    ASSERT_NE(Open(), nullptr);
    m_boxes.OnMessage(IDS_10369, IDOK);
    Press(IDC_BSEL_READTHEMES);
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(std::string(Reservation(0)->m_strArea), "BBS");
    // An empty user ID stands for any ID: reading the theme list is not tied to one of them.
    EXPECT_EQ(std::string(Reservation(0)->m_strUserID), "");
    EXPECT_EQ(Reservation(0)->m_nOpCode, 0x1040);
}

TEST_F(BBSSelectTest, TheDownloadReservesAThemesTitlesThroughTheReadDialog)
{
    MakeTree();
    ASSERT_NE(Open(), nullptr);
    const CString theme = Log("\t地域\t関東");
    // The last walk supplies the date offered in the dialog: 9 March 2026 becomes "260309", two
    // digits each for year, month and day, and the time of day is dropped.
    m_app.m_pWalkList->FindOrAddRoom("BBS", theme)->m_LastWalkTime = CTime(2026, 3, 9, 21, 30, 0);
    // The guide is no theme: the command is off there and opens nothing.
    SelectLine(IDC_BSEL_LIST, 0);
    EXPECT_EQ(CommandEnabled(m_view, IDM_DOWNLOAD_RESERVE), 0);
    // Sent although the command is disabled, to show that it has no effect even when it arrives.
    // No dialog rule is registered yet.
    m_main->SendMessage(WM_COMMAND, IDM_DOWNLOAD_RESERVE);
    EXPECT_EQ(Reservations(), 0);

    SelectLine(IDC_BSEL_LIST, 2);
    EXPECT_EQ(CommandEnabled(m_view, IDM_DOWNLOAD_RESERVE), 1);
    std::string date;
    m_dialogs.OnHelpId(CBBSReadDlg::IDD, [&](HWND dialog) {
        // Copied out inside the callback, since the dialog's controls are gone once DoModal
        // returns.
        date = ControlText(dialog, 285);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 1013), UINT(BST_CHECKED));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 359))) << "no titles chosen in the selector";
        EXPECT_EQ(ListBoxLines(dialog, 1011).size(), 0u);
        ClickNow(dialog, IDOK);
    });
    m_main->SendMessage(WM_COMMAND, IDM_DOWNLOAD_RESERVE);
    PumpPending();
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_EQ(date, "260309");
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(std::string(Reservation(0)->m_strUserID), "");
    EXPECT_EQ(std::string(Reservation(0)->m_strArea), "BBS");
    // The sub-area is the theme's log file name, not its title.
    EXPECT_EQ(Reservation(0)->m_strSubArea, theme);
    EXPECT_EQ(Reservation(0)->m_nOpCode, 0x1080);
    // The date shown in the dialog goes unchanged into the first parameter.
    EXPECT_EQ(std::string(Reservation(0)->m_strParam[0]), "260309");
}

TEST_F(BBSSelectTest, TheCommandOfAThemesTitleWindowSelectsIt)
{
    MakeTree();
    ASSERT_NE(Open(), nullptr);
    CommandFromTitleWindow("BBS", Log("\t地域\t関西"), IDM_BBS);
    EXPECT_EQ(m_main->MDIGetActive(), m_app.m_pBBSSelectFrame);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_BSEL_LIST), 3);
    CommandFromTitleWindow("CLIP", Log("\t趣味"), IDM_BBS);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_BSEL_LIST), 3);
}

TEST_F(BBSSelectTest, TheGuideOpensInTheTextDialogAndCode25Refills)
{
    MakeTree();
    Write("BBS/USAGE.TXT", "使い方\r\n二行目\r\n");
    ASSERT_NE(Open(), nullptr);
    SelectLine(IDC_BSEL_LIST, 0);
    std::string text, date, caption;
    // Press does not return until this dialog is closed, so the callback saves the texts and then
    // cancels.
    m_dialogs.OnHelpId(IDD_TEXTFILE, [&](HWND dialog) {
        caption = std::string(WindowText(dialog));
        text = ControlText(dialog, IDC_TEXTFILE_EDIT);
        date = ControlText(dialog, IDC_TEXTFILE_DATE);
        ClickNow(dialog, IDCANCEL);
    });
    Press(IDC_BSEL_OPEN);
    EXPECT_EQ(caption, "掲示板　ご利用方法");
    EXPECT_EQ(text, "使い方\r\n二行目\r\n");
    EXPECT_NE(date.find("現在"), std::string::npos) << date;
    m_app.m_pBBSList->m_DirList.DeleteAll();
    // Emptying the menus does not redraw the list; this notification to the frame does. Of the
    // five lines only the vanished theme is left, as it alone rests on its log files and not on a
    // menu.
    m_app.m_pBBSSelectFrame->SendMessage(g_nInternalNotification, kNotifyBBSList, 0);
    EXPECT_EQ(Lines(IDC_BSEL_LIST), (std::vector<std::string>{"　  消えた"}));
}

// ---- The text dialog ----

class TextFileDlgTest : public AppDialogTest {
protected:
    struct Shown {
        std::string text, date;
    };
    // Shows the dialog for one file and returns what its controls held just before it was
    // cancelled. The callback fills a local by reference, which is still alive because DoModal
    // runs within this function.
    Shown Run(const std::string& path)
    {
        Shown shown;
        m_dialogs.OnHelpId(IDD_TEXTFILE, [&](HWND dialog) {
            shown.text = ControlText(dialog, IDC_TEXTFILE_EDIT);
            shown.date = ControlText(dialog, IDC_TEXTFILE_DATE);
            // Both start at 1, so a 0 must have come from the control. A dialog normally selects
            // the whole text of an edit field that gets the first focus; here the text must appear
            // unselected with the caret at the start.
            DWORD start = 1, end = 1;
            SendDlgItemMessage(dialog, IDC_TEXTFILE_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, 0u);
            ClickNow(dialog, IDCANCEL);
        });
        CTextFileDlg dialog(IDS_10370, path.c_str());
        dialog.DoModal();
        return shown;
    }
    CTestFolder m_folder;
    CMessageBoxResponder m_boxes;
    CDialogResponder m_dialogs;
};

TEST_F(TextFileDlgTest, MissingTooLargeAndNormal)
{
    // The limit is inclusive: 30000 bytes are shown, 30001 are refused.
    m_folder.Write("BIG.TXT", std::string(30001, 'x'));
    m_folder.Write("LIMIT.TXT", std::string(30000, 'y'));
    m_folder.Write("NORMAL.TXT", "line\r\n");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(m_folder.Path("NORMAL.TXT").c_str(), status));
    CString today;
    // The date comes from the file's modification time and is not padded: 9 March 2026 reads
    // 2026年3月9日現在.
    today.Format("%d年%d月%d日現在", status.m_mtime.GetYear(), status.m_mtime.GetMonth(),
                 status.m_mtime.GetDay());

    const Shown missing = Run(m_folder.Path("NONE.TXT"));
    EXPECT_EQ(missing.text, "");
    EXPECT_EQ(missing.date, "");
    // Registered only after the missing file has been tried, because that case must show no box at
    // all.
    m_boxes.OnMessage(IDS_10371, IDOK);
    const Shown big = Run(m_folder.Path("BIG.TXT"));
    EXPECT_EQ(big.text, "");
    EXPECT_EQ(big.date, "");
    // Holds the boxes of both runs so far, so it also proves that the missing file gave no
    // message.
    EXPECT_EQ(MessageIds(m_boxes), (std::vector<UINT>{IDS_10371}));
    const Shown limit = Run(m_folder.Path("LIMIT.TXT"));
    EXPECT_EQ(limit.text.size(), 30000u);
    const Shown normal = Run(m_folder.Path("NORMAL.TXT"));
    EXPECT_EQ(normal.text, "line\r\n");
    EXPECT_EQ(normal.date, std::string(today));
}

// ---- The clipping selector ----

class ClipSelectTest : public AreaSelectorTest<CClipSelectView, CClipSelectFrame> {
protected:
    UINT TemplateId() const override { return IDS_10141; }
    CRuntimeClass* FrameClass() const override { return RUNTIME_CLASS(CClipSelectFrame); }
    CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CClipSelectView); }
    // A holder is tied to an ID and to a log file name, which is set here by hand. The list keeps
    // the pointer, so the object must come from new.
    CClipData* AddHolder(const char* id, const char* name, const char* file, int inHost)
    {
        auto* holder = new CClipData(id, name);
        holder->m_strFileName = file;
        holder->m_nInHost = inHost;
        m_app.m_pClipList->Add(holder);
        return holder;
    }
};

TEST_F(ClipSelectTest, HoldersPerId)
{
    AddHolder("ABC01234", "経済", "CLIP0000", 1);
    AddHolder("DEF05678", "スポーツ", "CLIP0001", 1);
    AddHolder("ABC01234", "科学", "CLIP0002", 0);
    // Set before Open, so the first fill already draws the ★ of mode 2.
    m_app.m_pWalkList->FindOrAddRoom("CLIP", "CLIP0002")->m_wWalkMode = 2;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Lines(IDC_CSEL_IDS), (std::vector<std::string>{"ABC01234", "DEF05678"}));
    // After the walk mark comes * for a holder with m_nInHost 1 and a blank for 0. Only the
    // holders of the selected ID are listed, so スポーツ is absent.
    EXPECT_EQ(Lines(IDC_CSEL_HOLDERS), (std::vector<std::string>{"　*経済", "★ 科学"}));
    SelectLine(IDC_CSEL_HOLDERS, 1);
    EXPECT_EQ(m_view->m_pCurrentHolder->m_strFileName, CString("CLIP0002"));
    // Switching the ID keeps the holder line's index, held to the new list.
    SelectLine(IDC_CSEL_IDS, 1);
    EXPECT_EQ(Lines(IDC_CSEL_HOLDERS), (std::vector<std::string>{"　*スポーツ"}));
    EXPECT_EQ(ListBoxSelection(Form(), IDC_CSEL_HOLDERS), 0);
    EXPECT_EQ(std::string(m_view->m_strCurrentID), "DEF05678");
    for (int id : {IDC_CSEL_OPEN, IDC_CSEL_DELETE, IDC_CSEL_ADDTOSELECTOR, IDC_CSEL_READHOLDERS})
        EXPECT_TRUE(Enabled(id)) << id;
    m_app.m_pClipSelectFrame->SelectHolder("CLIP", "CLIP0002");
    EXPECT_EQ(ListBoxSelection(Form(), IDC_CSEL_IDS), 0);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_CSEL_HOLDERS), 1);
}

TEST_F(ClipSelectTest, TheDownloadReservesAHoldersNewArticlesThroughTheReadDialog)
{
    AddHolder("ABC01234", "経済", "CLIP0000", 1);
    AddHolder("ABC01234", "科学", "CLIP0002", 1);
    ASSERT_NE(Open(), nullptr);
    SelectLine(IDC_CSEL_HOLDERS, 1);
    EXPECT_EQ(CommandEnabled(m_view, IDM_DOWNLOAD_RESERVE), 1);
    std::string holder, id;
    m_dialogs.OnHelpId(CClipReadDlg::IDD, [&](HWND dialog) {
        holder = ControlText(dialog, 704);
        id = ControlText(dialog, 312);
        EXPECT_EQ(IsDlgButtonChecked(dialog, 241), UINT(BST_CHECKED));
        ClickNow(dialog, IDOK);
    });
    m_main->SendMessage(WM_COMMAND, IDM_DOWNLOAD_RESERVE);
    PumpPending();
    EXPECT_EQ(m_dialogs.UnusedRules(), 0);
    EXPECT_EQ(holder, "科学");
    EXPECT_EQ(id, "ABC01234");
    ASSERT_EQ(Reservations(), 1);
    // Unlike a BBS reservation, which leaves the ID empty, this one carries the ID the holder
    // belongs to.
    EXPECT_EQ(std::string(Reservation(0)->m_strUserID), "ABC01234");
    EXPECT_EQ(std::string(Reservation(0)->m_strArea), "CLIP");
    EXPECT_EQ(std::string(Reservation(0)->m_strSubArea), "CLIP0002");
    EXPECT_EQ(Reservation(0)->m_nOpCode, 0x1900);

    // Cancel reserves nothing.
    m_dialogs.OnHelpId(CClipReadDlg::IDD, [](HWND dialog) { ClickNow(dialog, IDCANCEL); });
    m_main->SendMessage(WM_COMMAND, IDM_DOWNLOAD_RESERVE);
    PumpPending();
    // Still the one reservation from the confirmed dialog above.
    EXPECT_EQ(Reservations(), 1);
}

TEST_F(ClipSelectTest, TheCommandOfAHoldersTitleWindowSelectsIt)
{
    AddHolder("ABC01234", "経済", "CLIP0000", 1);
    AddHolder("DEF05678", "スポーツ", "CLIP0001", 1);
    ASSERT_NE(Open(), nullptr);
    CommandFromTitleWindow("CLIP", "CLIP0001", IDM_CLIPPING);
    EXPECT_EQ(m_main->MDIGetActive(), m_app.m_pClipSelectFrame);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_CSEL_IDS), 1);
    EXPECT_EQ(ListBoxSelection(Form(), IDC_CSEL_HOLDERS), 0);
    EXPECT_EQ(std::string(m_view->m_strCurrentID), "DEF05678");
    // CLIP0000 is an existing holder, but under the area BBS it is not looked up, and the current
    // ID stays.
    CommandFromTitleWindow("BBS", "CLIP0000", IDM_CLIPPING);
    EXPECT_EQ(std::string(m_view->m_strCurrentID), "DEF05678");
}

TEST_F(ClipSelectTest, NoConfiguredIdShowsNothing)
{
    // The ID list is built from these two settings and not from the holders: with both empty, the
    // holder added below has no ID to appear under.
    m_app.TavixID.Empty();
    m_app.TavixID2.Empty();
    AddHolder("ABC01234", "経済", "CLIP0000", 1);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Lines(IDC_CSEL_IDS).empty());
    EXPECT_TRUE(Lines(IDC_CSEL_HOLDERS).empty());
    for (int id : {IDC_CSEL_OPEN, IDC_CSEL_DELETE, IDC_CSEL_ADDTOSELECTOR, IDC_CSEL_READHOLDERS})
        EXPECT_FALSE(Enabled(id)) << id;
    // Asking for an existing holder must be harmless when no ID can be selected for it.
    m_app.m_pClipSelectFrame->SelectHolder("CLIP", "CLIP0000");
    EXPECT_TRUE(Lines(IDC_CSEL_HOLDERS).empty());
}

TEST_F(ClipSelectTest, DeletingAHoldersLogAndReservingTheHolderNames)
{
    AddHolder("ABC01234", "経済", "CLIP0000", 1);
    for (const char* ext : {".CIX", ".TXT", ".NE$"})
        Write(std::string("CLIP/CLIP0000") + ext, "x");
    ASSERT_NE(Open(), nullptr);
    m_boxes.OnMessage(IDS_10145, IDYES);
    Press(IDC_CSEL_DELETE);
    for (const char* ext : {".CIX", ".TXT", ".NE$"})
        EXPECT_FALSE(Exists(std::string("CLIP/CLIP0000") + ext)) << ext;
    EXPECT_EQ(m_app.m_pClipList->GetCount(), 0);
    // The view must drop its pointer along with the holder, or it would keep pointing at an entry
    // no longer in the list.
    EXPECT_EQ(m_view->m_pCurrentHolder, nullptr);
    m_boxes.OnMessage(IDS_10351, IDOK);
    // Works with no holder left, because the reservation needs only the selected ID.
    Press(IDC_CSEL_READHOLDERS);
    ASSERT_EQ(Reservations(), 1);
    EXPECT_EQ(std::string(Reservation(0)->m_strUserID), "ABC01234");
    EXPECT_EQ(std::string(Reservation(0)->m_strArea), "CLIP");
    EXPECT_EQ(Reservation(0)->m_nOpCode, 0x1800);
}

TEST_F(ClipSelectTest, AStoredHostileFileNameTouchesNoFile)
{
    // Joined to the CLIP folder, this name would lead one level up, to the CLIPX.TXT written next.
    // Deleting must keep to files inside the area's own folder.
    AddHolder("ABC01234", "経済", "../CLIPX", 1);
    Write("CLIPX.TXT", "outside");
    ASSERT_NE(Open(), nullptr);
    m_boxes.OnMessage(IDS_10145, IDYES);
    Press(IDC_CSEL_DELETE);
    EXPECT_EQ(Read("CLIPX.TXT"), "outside");
    EXPECT_EQ(m_app.m_pClipList->GetCount(), 0) << "the holder's entry goes";
    // No file was deleted, so no file note may have been sent either.
    EXPECT_TRUE(m_notes->m_notes.empty());
}

TEST_F(BBSSelectTest, AStoredHostileLogNameTouchesNoFile)
{
    // Off the menu tree a theme stays only while it has log files; those outside the BBS folder are
    // none of its own, so the theme goes when the list is filled and the outside file stays.
    m_app.m_pBBSList->AddTail(new CBBSData("\tBad", "../BBSX"));
    // The file lies exactly where the stored name would lead from the BBS folder, so a check that
    // only looked for an existing log would keep the theme.
    Write("BBSX.TXT", "outside");
    ASSERT_NE(Open(), nullptr);
    // Opening alone removes the entry: the first fill drops it without any click or question.
    EXPECT_EQ(m_app.m_pBBSList->FindByFileName("../BBSX"), nullptr);
    for (const std::string& line : Lines(IDC_BSEL_LIST))
        EXPECT_EQ(line.find("Bad"), std::string::npos) << line;
    EXPECT_EQ(Read("BBSX.TXT"), "outside");
    EXPECT_TRUE(m_notes->m_notes.empty());
}

} // namespace
