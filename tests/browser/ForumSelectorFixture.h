#pragma once
// The forum selector as the program opens it, headless: an application object over a test data
// folder with its forum database, walk list and reservation list, an MDI main window, the
// selector's template, and forums written as the area autopilots leave their folders.
#include "app/base/WSData.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/ForumSelectDoc.h"
#include "browser/ForumSelectFrame.h"
#include "browser/ForumSelectView.h"
#include "core/InternalNotification.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/browser/MainFrameSupport.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <string>
#include <vector>

class ForumSelectorTest : public AppDialogTest {
protected:
    void SetUp() override
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.ReservationMessage = 0;
        m_app.m_pForumList = std::make_unique<CForumList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_app.m_pReservationList = GetReservationList();
        GetReservationList()->DeleteAll();
        m_template = new CMultiDocTemplate(IDS_10010, RUNTIME_CLASS(CForumSelectDoc),
                                           RUNTIME_CLASS(CForumSelectFrame), RUNTIME_CLASS(CForumSelectView));
        m_app.AddDocTemplate(m_template);
        m_main = OpenMainFrame(m_app, 1000, 700);
        ASSERT_NE(m_main, nullptr);
        PumpPending();
    }
    void TearDown() override
    {
        CloseMainFrame(m_app);
        GetReservationList()->DeleteAll();
        m_app.m_pReservationList = nullptr;
        AppDialogTest::TearDown();
    }

    // ---- Forums ----

    void AddForum(const std::string& name, const std::string& id = "ABC01234", const std::string& handle = "")
    {
        auto* data = new CForumData;
        data->m_strName = name.c_str();
        data->m_strID1 = id.c_str();
        data->m_strHandle1 = handle.c_str();
        // A refused name cannot enter through AddSorted: it stands for a record a damaged or older
        // database brought in.
        if (!m_app.m_pForumList->AddSorted(data))
            m_app.m_pForumList->AddTail(data);
        if (name != ".." && name.find('/') == std::string::npos && !name.empty())
            m_folder.MakeFolder(name);
    }
    void Write(const std::string& forum, const std::string& file, const std::string& bytes)
    {
        m_folder.Write(forum + "/" + file, bytes);
    }
    std::string Read(const std::string& forum, const std::string& file) const
    {
        return m_folder.Read(forum + "/" + file);
    }
    bool Exists(const std::string& forum, const std::string& file) const
    {
        return m_folder.Exists(forum + "/" + file);
    }
    // A ROOMLIST.DAT room line: the number in two columns, the count between "(" at 11 and ")" at
    // 16, the title from column 28.
    static std::string RoomLine(int n, int count, const std::string& title)
    {
        char line[64];
        std::snprintf(line, sizeof line, "%2d         (%4d)           ", n, count);
        return line + title;
    }
    void SetWalkMode(const char* forum, const char* area, WORD mode)
    {
        m_app.m_pWalkList->FindOrAddRoom(forum, area)->m_wWalkMode = mode;
    }

    // ---- The window ----

    CForumSelectView* Open()
    {
        m_doc = static_cast<CForumSelectDoc*>(m_template->OpenDocumentFile(nullptr));
        EXPECT_NE(m_doc, nullptr);
        PumpPending();
        if (!m_doc)
            return nullptr;
        POSITION pos = m_doc->GetFirstViewPosition();
        m_view = pos ? dynamic_cast<CForumSelectView*>(m_doc->GetNextView(pos)) : nullptr;
        return m_view;
    }
    HWND Form() const { return m_view->m_hWnd; }
    void SelectForum(int index)
    {
        m_view->m_ForumList.SetCurSel(index);
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEL_FORUMLIST, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(m_view->m_ForumList.m_hWnd));
        PumpPending();
    }
    void SelectKind(int kind)
    {
        m_view->m_KindList.SetCurSel(kind);
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEL_KINDLIST, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(m_view->m_KindList.m_hWnd));
        PumpPending();
    }
    void SelectLine(int line)
    {
        m_view->m_AreaList.SetCurSel(line);
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FSEL_AREALIST, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(m_view->m_AreaList.m_hWnd));
        PumpPending();
    }
    // Read through the list's own text length: a host line may be longer than ListBoxLines takes.
    std::vector<std::string> AreaLines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < m_view->m_AreaList.GetCount(); ++i) {
            CString text;
            m_view->m_AreaList.GetText(i, text);
            lines.emplace_back(text.GetString());
        }
        return lines;
    }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Form(), id)) != FALSE; }
    void Press(int id) { ClickNow(Form(), id); }

    CTestFolder m_folder;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CForumSelectDoc* m_doc = nullptr;
    CForumSelectView* m_view = nullptr;
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};
