/*
 * Builds the application around a string-search test. SetUp registers the notification message,
 * then makes an application object with empty forum and workspace lists, one document template and
 * a visible main frame. A test then adds forums and writes their announcements as captures that
 * CAnnDoc imports into stored files. After a search, the found marks are read back from the open
 * window's document or else from the file, and the workspace list tells how many counted windows
 * are open. TearDown closes the windows while the application still exists and destroys it last.
 */
#include "tests/browser/SearchTestSupport.h"

#include "app/AppServices.h"
#include "platform/base/CFile.h"

BEGIN_MESSAGE_MAP(CSearchTestMainFrame, CMDIFrameWnd)
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSearchTestFrame, CQuilvexChildWnd)
IMPLEMENT_DYNCREATE(CSearchTestView, CView)

void SearchTest::SetUp()
{
    RegisterInternalNotification();
    m_app = std::make_unique<CQuilvexApp>();
    m_app->m_strDataFolder = m_folder.Root().c_str();
    m_app->m_pWorkspaceList = std::make_unique<CWSList>();
    m_app->m_pForumList = std::make_unique<CForumList>();
    m_app->MaxWindows = 5;
    m_app->MDIMaximized = FALSE;
    m_app->NoArticleMessage = FALSE;
    m_app->BeepOnNoMoreArticle = 0;
    m_template = new CMultiDocTemplate(29311, RUNTIME_CLASS(CAnnDoc), RUNTIME_CLASS(CSearchTestFrame),
                                       RUNTIME_CLASS(CSearchTestView));
    m_template->SetDocStrings("\nAnn\nAnn\n\n.aix\n\n");
    m_app->AddDocTemplate(m_template);
    m_main = new CSearchTestMainFrame;
    // ASSERT_TRUE returns from SetUp at once, and Google Test then skips the test body but still
    // runs TearDown, which is why TearDown checks m_pMainWnd before using it.
    ASSERT_TRUE(m_main->LoadFrame(29311, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    m_app->m_pMainWnd = m_main;
    m_main->MoveWindow(0, 0, 800, 600);
    m_main->ShowWindow(SW_SHOW);
}

void SearchTest::TearDown()
{
    // The callback is static and outlives the fixture. Clearing it first keeps a lambda that
    // captured one test's locals from being called by the next test.
    CSearchTestFrame::s_onOpen = nullptr;
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    DiscardPendingMessages();
    m_app.reset();
}

void SearchTest::AddForum(const char* forum)
{
    auto data = std::make_unique<CForumData>();
    data->m_strName = forum;
    // The list takes the record over only when AddSorted succeeds. Otherwise data still owns it
    // and deletes it here.
    if (m_app->m_pForumList->AddSorted(data.get()))
        data.release();
}

void SearchTest::MakeAnnouncements(const char* forum, const std::vector<std::string>& texts)
{
    ASSERT_TRUE(m_folder.MakeFolder(forum));
    COutputFile out;
    ASSERT_TRUE(out.Open((std::string(forum) + "\\ANN.NE$").c_str(), TRUE));
    int day = 10;
    for (const std::string& text : texts) {
        // The two digits after the fixed prefix count 10, 11, 12 and so on, so each article has a
        // different marker. The 22nd text gets 31, the last number that is a day of a month.
        out.WriteMarkerLine(("/)$ANN(202612" + std::to_string(day++) + "103000").c_str());
        out.WriteString((text + "\n").c_str());
    }
    out.Close();
    CAnnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_folder.Path(std::string(forum) + "/ANN.AIX").c_str()));
    doc.ImportCaptureFile();
    // Checked before saving, so a capture that was cut into the wrong number of articles is not
    // stored as a valid area.
    ASSERT_EQ(doc.GetRecordCount(), int(texts.size()));
    doc.OnSaveDocument(m_folder.Path(std::string(forum) + "/ANN.AIX").c_str());
}

CAnnDoc* SearchTest::OpenDocument(const char* forum)
{
    for (POSITION pos = m_template->GetFirstDocPosition(); pos;) {
        auto* doc = static_cast<CAnnDoc*>(m_template->GetNextDoc(pos));
        CString area;
        doc->GetAreaFolder(area);
        if (area == forum)
            return doc;
    }
    return nullptr;
}

std::string SearchTest::FoundFlags(const char* forum)
{
    // The open document comes first because its flags may be newer than the file's. The result is
    // one string, such as "101" when the first and third of three records are marked, and
    // "unreadable" cannot be taken for flags.
    CAnnDoc* open = OpenDocument(forum);
    CAnnDoc stored;
    CAnnDoc* doc = open;
    if (!doc) {
        if (!stored.OnOpenDocument(m_folder.Path(std::string(forum) + "/ANN.AIX").c_str()))
            return "unreadable";
        doc = &stored;
    }
    std::string flags;
    for (int i = 0; i < doc->GetRecordCount(); ++i)
        flags += (*doc->GetRecordFlags(0, i) & CArticleDoc::kFound) ? '1' : '0';
    return flags;
}

int SearchTest::OpenCountedWindows()
{
    int open = 0;
    for (POSITION pos = m_app->m_pWorkspaceList->GetHeadPosition(); pos;) {
        const auto* record = static_cast<const CWSData*>(m_app->m_pWorkspaceList->GetNext(pos));
        // A record may stay in the list without a window, so m_pFrame is tested too. The && binds
        // before the ?:, so the sum grows by 1 only when both hold.
        open += record->m_pFrame && record->m_bCountsTowardLimit ? 1 : 0;
    }
    return open;
}
