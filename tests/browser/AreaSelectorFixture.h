/*
 * Takes a test from an empty data folder to a selector form it can drive. A derived test names the
 * template, frame and view; SetUp builds the lists, registers the template and opens the main
 * window, and Open then creates the document and keeps its view in m_view. The helpers for lines,
 * buttons and enabled states go through that view, so Open has to succeed before they are used. A
 * second child window collects index notifications, and the file and reservation helpers show what
 * the form's actions left behind.
 */
#pragma once
// A group-forum, home-party, BBS or clipping selector as the program opens it, headless: an
// application object over a test data folder with its lists, walk list and reservation list, an
// MDI main window and the selector's template; the form driven as a person would.
#include "app/base/WSData.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "core/InternalNotification.h"
#include "platform/base/CodePage.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"
#include "res/resource.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/NullDocument.h"
#include "tests/app/AppDialogTestSupport.h"
#include "tests/browser/MainFrameSupport.h"
#include "tests/browser/TreeTestDoc.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <string>
#include <vector>

// An MDI window that notes the index paths of the internal notification 3 it receives.
class CIndexNoteFrame : public CMDIChildWnd {
public:
    // Code and path in order of arrival; the path is "" for codes other than kNotifyIndexDeleting
    // and for a null pointer.
    std::vector<std::pair<WPARAM, std::string>> m_notes;

protected:
    LRESULT OnNote(WPARAM code, LPARAM lParam)
    {
        // lParam is read as text for this one code, since elsewhere it need not be a string. The
        // text is copied because the sender's buffer may be gone once the call returns.
        m_notes.emplace_back(
            code, code == kNotifyIndexDeleting && lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

template <class View, class Frame> class AreaSelectorTest : public AppDialogTest {
protected:
    // Asked for in SetUp and not in a constructor, where the derived class's override could not be
    // reached.
    virtual UINT TemplateId() const = 0;
    virtual CRuntimeClass* FrameClass() const = 0;
    virtual CRuntimeClass* ViewClass() const = 0;
    void SetUp() override
    {
        // Done before a window exists that could send or receive the notification.
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.ReservationMessage = 0;
        m_app.HidePasswords = FALSE;
        m_app.TavixID = "ABC01234";
        m_app.TavixID2 = "DEF05678";
        m_app.m_pKiosaList = std::make_unique<CKiosaList>();
        m_app.m_pHPList = std::make_unique<CHPList>();
        m_app.m_pBBSList = std::make_unique<CBBSList>();
        m_app.m_pClipList = std::make_unique<CClipList>();
        m_app.m_pWalkList = std::make_unique<CWalkList>();
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        // Points at the shared list, which the fixture does not own; TearDown empties that list
        // and sets the pointer back to null.
        m_app.m_pReservationList = GetReservationList();
        GetReservationList()->DeleteAll();
        for (const char* folder : {"KIOSA", "HP", "BBS", "CLIP"})
            m_folder.MakeFolder(folder);
        m_template =
            new CMultiDocTemplate(TemplateId(), RUNTIME_CLASS(CNullDocument), FrameClass(), ViewClass());
        m_app.AddDocTemplate(m_template);
        m_main = OpenMainFrame(m_app, 1000, 700);
        ASSERT_NE(m_main, nullptr);
        m_notes = new CIndexNoteFrame; // deletes itself with its window
        ASSERT_TRUE(m_notes->Create(nullptr, "notes", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                    CRect(0, 0, 100, 100), m_main));
        PumpPending();
    }
    void TearDown() override
    {
        // The windows close first, while the lists they were opened on still exist. m_notes
        // deletes itself with its window, so a test has to read its notes before this.
        CloseMainFrame(m_app);
        GetReservationList()->DeleteAll();
        m_app.m_pReservationList = nullptr;
        AppDialogTest::TearDown();
    }

    // Gives null if the document cannot be made or its first view is not a View; check the result
    // before calling a helper that goes through m_view.
    View* Open()
    {
        m_doc = m_template->OpenDocumentFile(nullptr);
        EXPECT_NE(m_doc, nullptr);
        PumpPending();
        // EXPECT_NE records the failure and carries on, so a null document needs its own way out.
        if (!m_doc)
            return nullptr;
        POSITION pos = m_doc->GetFirstViewPosition();
        m_view = pos ? dynamic_cast<View*>(m_doc->GetNextView(pos)) : nullptr;
        return m_view;
    }
    HWND Form() const { return m_view->m_hWnd; }
    void SelectLine(int id, int line)
    {
        HWND list = GetDlgItem(Form(), id);
        SendMessage(list, LB_SETCURSEL, WPARAM(line), 0);
        // LB_SETCURSEL raises no LBN_SELCHANGE, so the view is sent the notification a click would
        // cause.
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        PumpPending();
    }
    std::vector<std::string> Lines(int id) const { return ListBoxLines(Form(), id); }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(Form(), id)) != FALSE; }
    void Press(int id) { ClickNow(Form(), id); }
    // Names as the program gives them (CP932); the disk holds them in UTF-8.
    void Write(const std::string& name, const std::string& bytes)
    {
        m_folder.Write(Cp932ToUtf8(name), bytes);
    }
    std::string Read(const std::string& name) const { return m_folder.Read(Cp932ToUtf8(name)); }
    bool Exists(const std::string& name) const { return m_folder.Exists(Cp932ToUtf8(name)); }
    int Reservations() const { return int(GetReservationList()->GetCount()); }
    // n counts from 0 and must be below Reservations(). The item still belongs to the list, so the
    // caller must not delete it.
    CToDoItem* Reservation(int n) const
    {
        return static_cast<CToDoItem*>(GetReservationList()->GetAt(GetReservationList()->FindIndex(n)));
    }
    // Needs no conversion, as ASCII letters and digits have the same bytes in CP932 and UTF-8.
    std::string Path(const std::string& name) const { return m_folder.Path(name); } // ASCII names
    // A title window of (area, room) made active, then command from the menu.
    void CommandFromTitleWindow(const char* area, const char* room, UINT command)
    {
        // Made at the first call and kept, so repeated calls do not register the same template
        // again.
        if (!m_titleTemplate) {
            m_titleTemplate = new CMultiDocTemplate(29121, RUNTIME_CLASS(CTreeTestDoc),
                                                    RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView));
            m_app.AddDocTemplate(m_titleTemplate);
        }
        auto* doc = static_cast<CTreeTestDoc*>(m_titleTemplate->OpenDocumentFile(nullptr));
        // A failed assertion leaves just this function; the test that called it goes on.
        ASSERT_NE(doc, nullptr);
        // Filled in before the command is sent, since the command itself carries no place and the
        // title window's document is what holds it.
        doc->m_strArea = area;
        doc->m_strRoom = room;
        PumpPending();
        m_main->SendMessage(WM_COMMAND, command);
        PumpPending();
    }

    CTestFolder m_folder;
    CMultiDocTemplate* m_template = nullptr;
    CMultiDocTemplate* m_titleTemplate = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CIndexNoteFrame* m_notes = nullptr;
    CDocument* m_doc = nullptr;
    // Null until Open succeeds; a further Open replaces it, and the helpers then act on the newer
    // form.
    View* m_view = nullptr;
    CMessageBoxResponder m_boxes; // no rules: a box that a test does not expect fails it
    CDialogResponder m_dialogs;
};
