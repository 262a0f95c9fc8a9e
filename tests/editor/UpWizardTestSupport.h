#pragma once
// What the wizards' tests share: a data folder with UPLOAD, the manual clock at a fixed moment
// (2004-03-07 15:04, a Sunday), one configured user, the reservation list, the editor's template
// under a main frame, scripted dialogs and message boxes, and a person's typing into combo boxes.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "core/InternalNotification.h"
#include "editor/MesEditDoc.h"
#include "editor/MesEditDocumentPlug.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/base/CTime.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/testing/CommonDialogResponder.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/support/TestFolder.h"

#include <string>
#include <vector>

// The lines of a combo box's list, in order.
inline std::vector<std::string> ComboLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    const int count = int(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        char buffer[512] = {};
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(line), LPARAM(buffer));
        lines.emplace_back(buffer);
    }
    return lines;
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
        RegisterInternalNotification();
        m_clock.SetWallSeconds(CTime(2004, 3, 7, 15, 4, 0).GetTime());
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_folder.MakeFolder("UPLOAD");
        m_app.TavixID = "ABC12345";
        m_app.UserName = "太郎";
        m_app.TavixID2 = "DEF67890";
        m_app.UserName2 = "次郎";
        m_app.ReservationMessage = 0;
        m_app.UseExternalEditor = 0;
        m_app.UseHandle = 0;
        m_app.m_pVobiKeyList = std::make_unique<CVobiKeyCustomizeList>();
        m_app.m_pVobiKeyList->SetDefaults();
        m_app.m_pHPList = std::make_unique<CHPList>();
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pReservationList = GetReservationList();
        GetReservationList()->DeleteAll();
    }
    void TearDown() override
    {
        CloseEditors();
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.m_pMainWnd = nullptr;
        DiscardPendingMessages();
        GetReservationList()->DeleteAll();
        m_app.m_pReservationList = nullptr;
        AppDialogTest::TearDown();
    }

    // The editor's template under a main frame, as the program opens messages.
    void OpenMainFrame()
    {
        m_app.AddDocTemplate(new CMultiDocTemplate(IDS_10030, RUNTIME_CLASS(CMesEditDoc),
                                                   RUNTIME_CLASS(CMesEditFrame), RUNTIME_CLASS(CMesEditView)));
        auto* main = new CMDIFrameWnd; // deletes itself with its window
        ASSERT_TRUE(main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        m_app.m_pMainWnd = main;
        main->MoveWindow(0, 0, 800, 600);
        main->ShowWindow(SW_SHOW);
        PumpPending();
    }
    // The first open editor document, or null.
    CMesEditDoc* OpenEditor()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        CDocTemplate* editors = pos ? m_app.GetNextDocTemplate(pos) : nullptr;
        POSITION doc = editors ? editors->GetFirstDocPosition() : nullptr;
        return doc ? dynamic_cast<CMesEditDoc*>(editors->GetNextDoc(doc)) : nullptr;
    }
    // Every open editor closed without its questions.
    void CloseEditors()
    {
        CMessageBoxResponder answers;
        answers.OnMessage(IDS_10077, IDYES, CMessageBoxResponder::Repeat::Always);
        answers.OnMessage(IDS_10163, IDNO, CMessageBoxResponder::Repeat::Always);
        for (CMesEditDoc* doc = OpenEditor(); doc; doc = OpenEditor())
            doc->OnCloseDocument();
    }
    // The open editor's text as it would be saved, and its reservation filed by Reserve.
    void ReserveOpenEditor()
    {
        CMesEditDoc* doc = OpenEditor();
        ASSERT_NE(doc, nullptr);
        doc->OnReserve();
        PumpPending();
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
