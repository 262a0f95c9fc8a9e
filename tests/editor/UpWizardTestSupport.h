#pragma once
// What the wizards' tests share: a data folder with UPLOAD, the manual clock at a fixed moment
// (2004-03-07 15:04, a Sunday), one configured user, the reservation list, the editor's template
// under a main frame, scripted dialogs and message boxes, a person's typing into combo boxes, and a
// first page run through page 2 to the editor's reservation.
#include "autopilot/ToDoItem.h"
#include "editor/MesEditDocumentPlug.h"
#include "editor/UpWizardPage2Dlg.h"
#include "platform/base/CTime.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "store/ForumList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

#include <functional>
#include <string>
#include <vector>

// The footer page 2 signs a message with at the test's moment.
inline std::string WizardFooter(const char* handle, const char* id)
{
    return std::string(37, ' ') + "04/03/07(日) 15:04 " + handle + "(" + id + ")\r\n";
}

// The control's text (an edit or a combo box's edit) emptied, then the text typed into it as an
// input method gives it (CP932 bytes).
inline void RetypeInto(HWND dialog, int id, const char* text)
{
    HWND combo = GetDlgItem(dialog, id);
    SetFocus(combo);
    PumpPending();
    SetWindowText(combo, "");
    TypeChars(text);
    PumpPending();
}

// Chooses the list entry of a drop-down list as the keyboard does: Home, then Down to the entry.
inline void ChooseComboEntry(HWND dialog, int id, int index)
{
    SetFocus(GetDlgItem(dialog, id));
    PumpPending();
    for (int i = 0; i < 40; ++i)
        PressKey(VK_UP);
    for (int i = 0; i < index; ++i)
        PressKey(VK_DOWN);
    PumpPending();
}

class UpWizardTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        PrepareEditorApp(m_app, m_folder);
        m_clock.SetWallSeconds(CTime(2004, 3, 7, 15, 4, 0).GetTime());
        m_app.TavixID = "ABC12345";
        m_app.UserName = "太郎";
        m_app.TavixID2 = "DEF67890";
        m_app.UserName2 = "次郎";
        m_app.UseHandle = 0;
        m_app.m_pForumList = std::make_unique<CForumList>();
    }
    void TearDown() override
    {
        CloseEditorApp(m_app);
        AppDialogTest::TearDown();
    }

    // The editor's template under a main frame, as the program opens messages.
    void OpenMainFrame() { ASSERT_NE(OpenEditorMainFrame(m_app), nullptr); }
    // The first open editor document, or null.
    CMesEditDoc* OpenEditor() { return FirstOpenEditor(m_app); }
    // Every open editor closed without its questions.
    void CloseEditors() { CloseOpenEditors(m_app); }
    // Page 1 driven by act; page 2 confirmed as it opens.
    template <class Page1>
    INT_PTR Run(Page1& wizard, std::function<void(HWND)> act)
    {
        m_dialogs.OnHelpId(Page1::IDD, std::move(act));
        m_dialogs.OnHelpId(CUpWizardPage2Dlg::IDD, [](HWND page2) { ClickNow(page2, IDOK); });
        return wizard.DoModal();
    }
    // The open editor's text as it would be saved, and its reservation filed by Reserve.
    void ReserveOpenEditor()
    {
        CMesEditDoc* doc = OpenEditor();
        ASSERT_NE(doc, nullptr);
        doc->OnReserve();
        PumpPending();
    }
    // The editor's text reserved: the one reservation's row and its message file's bytes.
    void ExpectReserved(const std::vector<std::string>& row, const std::string& text)
    {
        ReserveOpenEditor();
        ASSERT_EQ(Reservations(), 1);
        const std::vector<std::vector<std::string>> stored = StoredReservations();
        ASSERT_EQ(stored.size(), 1u);
        std::vector<std::string> expected = row;
        expected[9] = stored[0][9]; // the editor names the file
        EXPECT_EQ(stored[0], expected);
        EXPECT_EQ(ReadPath(stored[0][9]), text);
    }
    int Reservations() const { return int(GetReservationList()->GetCount()); }
    CToDoItem* Reservation(int index) const
    {
        POSITION pos = GetReservationList()->FindIndex(index);
        return pos ? static_cast<CToDoItem*>(GetReservationList()->GetAt(pos)) : nullptr;
    }
    // The reservation list as TODOLST2.DAT holds it, read back.
    std::vector<std::vector<std::string>> StoredReservations() const
    {
        CToDoList stored;
        std::vector<std::vector<std::string>> rows;
        if (!m_folder.Exists("TODOLST2.DAT"))
            return rows;
        stored.Load();
        for (POSITION pos = stored.GetHeadPosition(); pos;) {
            auto* item = static_cast<CToDoItem*>(stored.GetNext(pos));
            rows.push_back(Row(*item));
        }
        return rows;
    }
    // An item's fields: ID, area, second key, sub-area, code (hex), parameters 1-5, hold, extra.
    static std::vector<std::string> Row(const CToDoItem& item)
    {
        char code[16];
        snprintf(code, sizeof code, "%#x", item.m_nOpCode);
        std::vector<std::string> row{item.m_strUserID.str(), item.m_strArea.str(), item.m_strSecondKey.str(),
                                     item.m_strSubArea.str(), code};
        for (const CString& p : item.m_strParam)
            row.push_back(p.str());
        row.push_back(std::to_string(item.m_nHoldState));
        row.push_back(item.m_strExtra.str());
        return row;
    }
    // The file's bytes at an absolute path inside the test folder.
    std::string ReadPath(const std::string& path) const
    {
        return m_folder.Read(path.substr(m_folder.Root().size() + 1));
    }

    CTestFolder m_folder;
    CDialogResponder m_dialogs;
    CMessageBoxResponder m_boxes;
    CMesEditDocumentPlug m_plug;
    CPlugPointScope<IMessageEditorDocument> m_plugScope{&m_plug};
};
