/*
 * Sets up a running application per test, then gives tests two ways to get a title window:
 * in-memory records handed to a tree document, or an announcement area written to disk and opened
 * by its folder name. SetUp fills the application's lists and settings before it registers the
 * templates and opens the main window, and TearDown closes that window while those objects still
 * exist. The opening helpers pump pending messages before they return, so a test sees the window
 * after its posted work has run. Notices are recorded in m_notices once a test has called
 * CatchNotices.
 */
#pragma once
// Title windows as the program opens them, headless: an application object over a test data folder
// with its lists, an MDI main window, the announcement template and one for the in-memory tree
// document, announcement areas written through the store, and the notices of no further article
// caught as a person would close them.
#include "app/AppServices.h"
#include "app/NoMoreArticleDlg.h"
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "browser/TextView.h"
#include "browser/TitleFrame.h"
#include "browser/TitleView.h"
#include "core/InternalNotification.h"
#include "platform/base/CTime.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/AnnDoc.h"
#include "store/DoneList.h"
#include "store/OutputFile.h"
#include "store/RoomNameList.h"
#include "tests/browser/MainFrameSupport.h"
#include "tests/browser/TreeTestDoc.h"
#include "tests/store/TestStoreLists.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The browse lists as the test sets them.
class CTestBrowseLists : public IBrowseListSource {
public:
    // Modes 0 to 3 index m_lists; any other value, negative ones included, yields an empty list
    // instead of reading outside the array.
    BrowseList GetBrowseList(int mode) override
    {
        return mode >= 0 && mode < 4 ? m_lists[mode] : BrowseList();
    }
    BrowseList m_lists[4];

private:
    // Declared after m_lists, so it is constructed once the lists exist and destroyed before they
    // go.
    CPlugPointScope<IBrowseListSource> m_installed{this};
};

class TitleWindowTest : public ::testing::Test {
protected:
    static constexpr UINT kMainFrameId =
        IDR_MAINFRAME; // the main menu, whose labels the context menus take, and its accelerators
    static constexpr UINT kTreeTemplateId = 29121;
    // The done list's reset: records from then on are new.
    static constexpr LONG kDoneTime = 900'000'000;

    void SetUp() override
    {
        RegisterInternalNotification();
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.m_pWorkspaceList = std::make_unique<CWSList>();
        m_app.m_pDoneList = std::make_unique<CDoneList>();
        // 900,000,000 seconds is 9 July 1998, 16:00 UTC. Records from Lines() lie 100 seconds
        // before it, and WriteAnnouncements picks a date on either side of it.
        m_app.m_pDoneList->m_ListTime = CTime(kDoneTime);
        m_app.m_pUnReadList = std::make_unique<CUnReadList>();
        m_app.m_pCheckedList = std::make_unique<CCheckedList>();
        m_app.m_pFoundList = std::make_unique<CFoundList>();
        // These are borrowed pointers into lists that m_app owns. A test that replaces one of
        // those lists must set the matching pointer again, or it is left dangling.
        m_lists.pDoneList = m_app.m_pDoneList.get();
        m_lists.pUnReadList = m_app.m_pUnReadList.get();
        m_lists.pCheckedList = m_app.m_pCheckedList.get();
        m_lists.pFoundList = m_app.m_pFoundList.get();
        m_app.NoArticleMessage = TRUE;
        m_app.ConfirmBeforeDelete = FALSE;
        m_app.StopAtPage = 0;
        m_app.TitleHScroll = 1;
        m_app.TitleAutoHScroll = 1;
        SetModes(0, 0, 3);

        m_annTemplate = new CMultiDocTemplate(IDS_10041, RUNTIME_CLASS(CAnnDoc), RUNTIME_CLASS(CTitleFrame),
                                              RUNTIME_CLASS(CTitleView));
        m_app.AddDocTemplate(m_annTemplate);
        m_treeTemplate = new CMultiDocTemplate(kTreeTemplateId, RUNTIME_CLASS(CTreeTestDoc),
                                               RUNTIME_CLASS(CTitleFrame), RUNTIME_CLASS(CTitleView));
        m_app.AddDocTemplate(m_treeTemplate);
        m_main = OpenMainFrame(m_app, 800, 600, kMainFrameId);
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a main window that never opened.
        ASSERT_NE(m_main, nullptr);
        PumpPending();
    }
    void TearDown() override
    {
        CloseMainFrame(m_app);
        // Messages still queued for this test's windows must not reach the next test.
        DiscardPendingMessages();
    }

    // Stores the three settings and nothing more; it sends no message to windows that are already
    // open.
    void SetModes(int mode, int first, int second)
    {
        m_app.ViewMode[0] = mode;
        m_app.ViewMode[1] = first;
        m_app.ViewMode[2] = second;
    }

    // ---- The in-memory document ----

    // n records titled "line i", all with text, none unread, dated before the done list.
    static std::vector<CTreeTestDoc::Record> Lines(int n, WORD flags = CArticleDoc::kTextPresent)
    {
        std::vector<CTreeTestDoc::Record> records;
        for (int i = 0; i < n; ++i)
            records.push_back(
                {flags, kDoneTime - 100, 0, "line " + std::to_string(i), "text " + std::to_string(i)});
        return records;
    }
    CTreeTestDoc* OpenTree(std::vector<CTreeTestDoc::Record> records, std::vector<int> tree = {})
    {
        // The static_cast relies on m_treeTemplate having been registered with CTreeTestDoc as its
        // document class. The document opens without a path and receives its records afterwards.
        auto* doc = static_cast<CTreeTestDoc*>(m_treeTemplate->OpenDocumentFile(nullptr));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The caller gets null and must check for it.
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        doc->SetRecords(std::move(records), std::move(tree));
        PumpPending();
        return doc;
    }
    // Goes through the document's first view, so doc must not be null. A document without views,
    // or one whose frame is of another class, gives null.
    static CTitleFrame* FrameOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        CView* view = pos ? doc->GetNextView(pos) : nullptr;
        return view ? dynamic_cast<CTitleFrame*>(view->GetParentFrame()) : nullptr;
    }
    static CTitleView* ViewOf(CDocument* doc)
    {
        CTitleFrame* frame = FrameOf(doc);
        return frame ? frame->GetTitlePane() : nullptr;
    }
    // The upper pane sized to show exactly lines lines.
    static void ShowLines(CTitleFrame* frame, int lines)
    {
        CTitleView* view = frame->GetTitlePane();
        CSplitterWnd& splitter = frame->GetSplitter();
        int current = 0, minimum = 0;
        splitter.GetRowInfo(0, current, minimum);
        CRect client;
        view->GetClientRect(&client);
        // The row is taller than the view's client area by its borders, and that difference has to
        // be kept. With a row of 120, a client height of 116 and lines of 16, showing 5 lines
        // needs 5 * 16 + 4 = 84.
        const int chrome = current - client.Height();
        splitter.SetRowInfo(0, lines * view->GetLineHeight() + chrome, 0);
        // SetRowInfo just records the new height; the panes move when the layout is recalculated.
        splitter.RecalcLayout();
        PumpPending();
    }

    // ---- Announcement areas written through the store ----

    // area/ANN.AIX with one announcement a flags value, titled "お知らせ 1" ..., dated after the
    // done list's reset unless old.
    void WriteAnnouncements(const std::string& area, const std::vector<WORD>& flags, bool old = false)
    {
        m_folder.MakeFolder(area);
        // Leftovers from an earlier call would add to the record count checked below. Removing a
        // file that does not exist is not an error.
        for (const char* name : {"/ANN.AIX", "/ANN.TXT"})
            std::filesystem::remove(m_folder.Path(area + name));
        {
            COutputFile out;
            // ASSERT leaves this helper, not the calling test, which carries on unless it checks
            // for a fatal failure itself.
            ASSERT_TRUE(out.Open((area + "\\ANN.NE$").c_str(), FALSE));
            for (size_t i = 0; i < flags.size(); ++i) {
                // 1 January 1998 falls before the done list's reset and 20 December 2026 after it.
                // The 981220 in the heading below is the same in both cases.
                out.WriteMarkerLine(old ? "/)$ANN(19980101000000" : "/)$ANN(20261220103000");
                const std::string text =
                    "981220 お知らせ " + std::to_string(i + 1) + "\nbody " + std::to_string(i + 1) + "\n";
                out.WriteString(text.c_str());
            }
            // The capture file must be closed before the import below reads it.
            out.Close();
        }
        const std::string path = m_folder.Path(area + "/ANN.AIX");
        CAnnDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.ImportCaptureFile();
        ASSERT_EQ(doc.GetRecordCount(), int(flags.size()));
        // Runs after the import, so the flags the test asked for replace whatever the import set,
        // and before the save, so they reach the disk. The count check above keeps the index in
        // range.
        for (size_t i = 0; i < flags.size(); ++i)
            *doc.GetRecordFlags(0, int(i)) = flags[i];
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        // Tests start with an empty unread list, whatever flags were written.
        m_app.m_pUnReadList->RemoveAll();
    }
    CAnnDoc* OpenAnnouncements(const std::string& area)
    {
        // Null if the area did not open or its document is of another class.
        auto* doc = dynamic_cast<CAnnDoc*>(OpenAreaIndex(area.c_str(), "ANN"));
        PumpPending();
        return doc;
    }
    CTitleView* ActiveTitleView()
    {
        CMDIChildWnd* child = m_main->MDIGetActive();
        auto* frame = dynamic_cast<CTitleFrame*>(child);
        return frame ? frame->GetTitlePane() : nullptr;
    }
    std::string ActiveArea()
    {
        CTitleView* view = ActiveTitleView();
        // With no active title window the result is an empty string, so a comparison fails cleanly
        // instead of crashing.
        if (!view || !view->GetDocument())
            return "";
        CString area;
        view->GetDocument()->GetAreaFolder(area);
        return area.str();
    }

    // Closes the notices of no further article as they come, noting each as its message id.
    void CatchNotices(CDialogResponder& dialogs)
    {
        // The handler captures this, so the responder must not call it after the fixture is gone.
        dialogs.OnHelpId(
            CNoMoreArticleDlg::IDD,
            [this](HWND dialog) {
                const CString text = WindowText(GetDlgItem(dialog, 330));
                // The text tells the two notices apart; any other wording is noted as 0, so it
                // shows up in the comparison.
                m_notices.push_back(text == LoadStringResource(IDS_10144)   ? IDS_10144
                                    : text == LoadStringResource(IDS_10147) ? IDS_10147
                                                                            : 0);
                Click(dialog, IDOK);
            },
            CDialogResponder::Repeat::Always);
    }

    // Members are destroyed in reverse order: the folder outlives the application that uses it,
    // and m_lists goes before the lists it points to.
    CTestFolder m_folder;
    CManualClock m_clock{100000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
    CTestStoreLists m_lists;
    CTestBrowseLists m_browse;
    CMessageBoxResponder m_boxes; // a box no test expects fails it
    CLoopClockDriver m_driver{60000};
    CMultiDocTemplate* m_annTemplate = nullptr;
    CMultiDocTemplate* m_treeTemplate = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    std::vector<UINT> m_notices;
};
