/*
 * Runs the window that shows an area's titles above the text of the chosen article. It creates the
 * two panes and the attachment bar, remembers the splitter height in a workspace record, and
 * passes commands and application-wide notifications to the pane or document concerned. One-key
 * actions come in from the text pane as notifications, run through ExecuteAction, and return
 * whether the following action may run. The document is reached through the title pane, so the
 * handlers allow for that pane or its document being absent. The focus goes to the text pane even
 * though the title pane is made the active view.
 */
#include "browser/TitleFrame.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/WalkListDlg.h"
#include "browser/BBSSelectFrame.h"
#include "browser/ClipSelectFrame.h"
#include "browser/ForumSelectFrame.h"
#include "browser/HPSelectFrame.h"
#include "browser/KiosaSelectFrame.h"
#include "browser/TextView.h"
#include "browser/TitleView.h"
#include "core/AreaCodes.h"
#include "core/InternalNotification.h"
#include "platform/base/CArchive.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/Controls.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"
#include "store/OwnedObList.h"

namespace {

// The document templates of the selector windows.
constexpr UINT kForumSelectorTemplate = 10010;
constexpr UINT kHomePartySelectorTemplate = 10076;
constexpr UINT kKiosaSelectorTemplate = 10090;
constexpr UINT kClipSelectorTemplate = 10141;
constexpr UINT kBBSSelectorTemplate = 10332;

// Walks the application's templates and compares resource IDs; nullptr when none matches, which
// callers must test.
CDocTemplate* FindTemplate(UINT resourceId)
{
    CWinApp* app = AfxGetApp();
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate->GetResourceID() == resourceId)
            return docTemplate;
    }
    return nullptr;
}

// The frame of the template's open document: a selector exists at most once.
CFrameWnd* FindOpenFrame(CDocTemplate* docTemplate)
{
    // Goes from the first document to its first view and that view's frame. Each step passes
    // nullptr on, so a template without an open document simply gives no frame.
    POSITION pos = docTemplate->GetFirstDocPosition();
    CDocument* doc = pos ? docTemplate->GetNextDoc(pos) : nullptr;
    POSITION viewPos = doc ? doc->GetFirstViewPosition() : nullptr;
    CView* view = viewPos ? doc->GetNextView(viewPos) : nullptr;
    return view ? view->GetParentFrame() : nullptr;
}

} // namespace

// ---- CTitleSplitterWnd ----

IMPLEMENT_DYNAMIC(CTitleSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CTitleSplitterWnd, CSplitterWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CTitleSplitterWnd::OnSetFocus(CWnd* pOldWnd)
{
    CSplitterWnd::OnSetFocus(pOldWnd);
    // The splitter has no use for the keyboard itself. The frame's own OnSetFocus then hands the
    // focus on to the text pane.
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetFocus();
}

// ---- CTitleWSData ----

IMPLEMENT_SERIAL(CTitleWSData, CWSData, 0)

void CTitleWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    if (ar.IsStoring()) {
        // The order of the fields is the file format and must match the reading branch below. The
        // height is stored as 16 bits.
        ar << WORD(0) << m_strArea << m_strRoom << WORD(m_nRowHeight);
        return;
    }
    WORD version = 0, height = 0;
    ar >> version; // every version so far has the same fields
    ar >> m_strArea >> m_strRoom >> height;
    m_nRowHeight = height;
    ResolveOldMailRoom(m_strArea, m_strRoom);
}

void CTitleWSData::Reopen()
{
    // The names come from the file: OpenAreaIndex refuses those that would leave the data folder.
    OpenAreaIndex(m_strArea, m_strRoom);
}

// ---- CTitleFrame ----

IMPLEMENT_DYNCREATE(CTitleFrame, CQuilvexChildWnd)

BEGIN_MESSAGE_MAP(CTitleFrame, CQuilvexChildWnd)
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(g_nInternalNotification, OnInternalNotification)
    ON_COMMAND(IDM_TREE, OnToggleTree)
    ON_UPDATE_COMMAND_UI(IDM_TREE, OnUpdateTree)
    ON_COMMAND(IDM_NEXT_ARTICLE_AT_ONCE, OnNextArticleImmediate)
    ON_UPDATE_COMMAND_UI(IDM_NEXT_ARTICLE_AT_ONCE, OnUpdateArticleImmediate)
    ON_COMMAND(IDM_PREV_ARTICLE_AT_ONCE, OnPrevArticleImmediate)
    ON_UPDATE_COMMAND_UI(IDM_PREV_ARTICLE_AT_ONCE, OnUpdateArticleImmediate)
    ON_COMMAND(IDM_NEXT_ARTICLE, OnNextArticle)
    ON_COMMAND(IDM_PREV_ARTICLE, OnPrevArticle)
    ON_COMMAND(IDM_EXPRESS_NEXT, OnNextArticleExpress)
    ON_COMMAND(IDM_COMMENTED_ARTICLE, OnCommentTarget)
    ON_UPDATE_COMMAND_UI(IDM_COMMENTED_ARTICLE, OnUpdateCommentTarget)
    ON_COMMAND(IDM_ARTICLE_BY_NUMBER, OnArticleByNumber)
    ON_UPDATE_COMMAND_UI(IDM_ARTICLE_BY_NUMBER, OnUpdateArticleByNumber)
    ON_COMMAND(IDM_FORUM, OnForum)
    ON_COMMAND(IDM_HOME_PARTY, OnHomeParty)
    ON_COMMAND(IDM_KIOSA, OnKiosa)
    ON_COMMAND(IDM_CLIPPING, OnClipping)
    ON_COMMAND(IDM_BBS, OnBBS)
    ON_COMMAND(IDM_WALK_LIST, OnWalkSettings)
END_MESSAGE_MAP()

CTitleFrame::CTitleFrame() = default;
CTitleFrame::~CTitleFrame() = default;

CTitleView* CTitleFrame::GetTitlePane()
{
    // Asked for before the splitter window exists, the pane is nullptr rather than a failed
    // lookup; the cast also gives nullptr for a pane of another class.
    return m_wndSplitter.m_hWnd ? dynamic_cast<CTitleView*>(m_wndSplitter.GetPane(0, 0)) : nullptr;
}

CTextView* CTitleFrame::GetTextPane()
{
    return m_wndSplitter.m_hWnd ? dynamic_cast<CTextView*>(m_wndSplitter.GetPane(1, 0)) : nullptr;
}

BOOL CTitleFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndAttachmentBar.Create(this, IDD_ATTACHMENTBAR, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
                                   IDD_ATTACHMENTBAR))
        return FALSE;
    // The bar stays hidden until ShowAttachmentBar is given a notice.
    m_wndAttachmentBar.ShowWindow(SW_HIDE);
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // GetTitlePane and GetTextPane rely on these positions: titles in row 0, text in row 1.
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTitleView), SIZE{100, 100}, pContext) ||
        !m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CTextView), SIZE{100, 100}, pContext))
        return FALSE;
    SetActiveView(GetTitlePane(), TRUE);
    return TRUE;
}

CTitleWSData* CTitleFrame::FindOrAddTitleWS(const CString& area, const CString& room)
{
    CWSList* list = GetQuilvexApp()->m_pWorkspaceList.get();
    if (!list)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* record = dynamic_cast<CTitleWSData*>(list->GetNext(pos));
        if (record && record->m_strArea == area && record->m_strRoom == room) {
            // Returning at once matters as well, since the loop's position is not used again after
            // the list has been reordered.
            list->MoveToFront(record);
            return record;
        }
    }
    auto record = std::make_unique<CTitleWSData>();
    record->m_strArea = area;
    record->m_strRoom = room;
    // The record is released only after AddHead has returned, so if that throws the record is
    // still freed here. From then on the list holds it and the caller only borrows the pointer.
    list->AddHead(record.get());
    return record.release();
}

CString CTitleFrame::GetActiveTitleText(CDocument* doc)
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    auto* frame = main ? dynamic_cast<CTitleFrame*>(main->MDIGetActive()) : nullptr;
    CTitleView* view = frame ? frame->GetTitlePane() : nullptr;
    CTextView* text = frame ? frame->GetTextPane() : nullptr;
    CString selected;
    // The selection counts only when the active window shows the document asked about; otherwise a
    // search would be offered text from an unrelated window. Without a usable selection the result
    // is empty.
    if (!doc || !view || !text || view->GetDocument() != doc || !text->GetSelectedText(selected))
        return CString();
    return selected;
}

void CTitleFrame::ActivateFrame(int nCmdShow)
{
    // The stored height is applied only while this flag is set, so that activating the window
    // again does not undo a height the user has since dragged.
    if (m_bFirstActivation) {
        CTitleView* view = GetTitlePane();
        CArticleDoc* doc = view ? view->GetDocument() : nullptr;
        POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
        CView* first = pos ? doc->GetNextView(pos) : nullptr;
        // Only the frame of the document's first view keeps the area's record.
        if (first && first->GetParentFrame() == this) {
            CString area, room;
            doc->GetAreaFolder(area);
            doc->GetBaseName(room);
            if (CTitleWSData* record = FindOrAddTitleWS(area, room)) {
                m_pWSData = record;
                if (m_wndSplitter.m_hWnd) {
                    int current = 0, minimum = 0;
                    m_wndSplitter.GetRowInfo(0, current, minimum);
                    // The minimum is passed back as it was read. SetRowInfo only stores the
                    // numbers, and RecalcLayout then moves the panes.
                    m_wndSplitter.SetRowInfo(0, record->m_nRowHeight, minimum);
                    m_wndSplitter.RecalcLayout();
                }
            }
        }
    }
    CQuilvexChildWnd::ActivateFrame(nCmdShow);
}

void CTitleFrame::RecordSplitterHeight()
{
    // A further frame on the same document has no title record of its own, so its splitter height
    // is not remembered.
    auto* record = dynamic_cast<CTitleWSData*>(m_pWSData);
    if (!record || !m_wndSplitter.m_hWnd || m_wndSplitter.GetRowCount() < 1)
        return;
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // Sizes while the window is made, hidden or behind another are not the user's choice.
    if (!main || !main->m_hWnd || main->MDIGetActive() != this || !IsWindowVisible())
        return;
    int current = 0, minimum = 0;
    m_wndSplitter.GetRowInfo(0, current, minimum);
    record->m_nRowHeight = current;
}

BOOL CTitleFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == IDC_ATTACHMENT_NOTICE || nID == IDC_ATTACHMENT_ICON) {
        // With pHandlerInfo set, the caller is only asking whether a handler exists, so nothing
        // may run. The command is posted so that it starts after the control's notification has
        // been completed.
        if (nCode == STN_DBLCLK && !pHandlerInfo)
            PostMessage(WM_COMMAND, IDM_ATTACHMENTS);
        return TRUE;
    }
    CWnd* pane = nullptr;
    // These commands belong to one pane, whichever view is active. The menu's enable queries take
    // the same path, so a command's state also comes from the pane that will carry it out.
    if (nID == IDM_DELETE_ARTICLES || nID == IDM_EXPORT_TEXT)
        pane = GetTitlePane();
    else if (nID == IDM_ATTACHMENTS || nID == IDM_EDIT_COPY || nID == IDM_EDIT_SELECT_ALL)
        pane = GetTextPane();
    // The pane's answer is final: a command it does not handle is not offered to the frame as
    // well.
    if (pane)
        return pane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CQuilvexChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CTitleFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CQuilvexChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    CTitleView* view = GetTitlePane();
    CArticleDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    // An access may have brought new articles while the window stood behind.
    doc->ImportCaptureFile();
    // Done only on leaving the window, whereas the import above runs both on leaving and on
    // entering.
    if (!bActivate)
        doc->RemoveFromAreaLists();
}

void CTitleFrame::OnSetFocus(CWnd* pOldWnd)
{
    // The keyboard works in the text pane, where the one-key browse lives, whichever pane is the
    // active view (the class library's frame would hand the focus to the list, which hands it back).
    if (CTextView* text = GetTextPane())
        text->SetFocus();
    else
        CQuilvexChildWnd::OnSetFocus(pOldWnd);
}

void CTitleFrame::ShowAttachmentBar(const char* text)
{
    if (!m_wndAttachmentBar.m_hWnd)
        return;
    // A null text hides the bar; an empty string still shows it.
    if (text) {
        if (CWnd* notice = m_wndAttachmentBar.GetDlgItem(IDC_ATTACHMENT_NOTICE)) {
            notice->SetWindowText(text);
            m_wndAttachmentBar.ShowWindow(SW_SHOW);
        }
    } else {
        m_wndAttachmentBar.ShowWindow(SW_HIDE);
    }
    // Showing or hiding the bar changes the room left for the splitter, so the frame has to be
    // laid out again.
    RecalcLayout();
}

void CTitleFrame::GetAreaAndRoom(CString& area, CString& room)
{
    // Without a document both strings are left as they were. Callers pass empty ones, so their
    // comparisons with an area name then fail.
    CTitleView* view = GetTitlePane();
    if (CArticleDoc* doc = view ? view->GetDocument() : nullptr) {
        doc->GetAreaFolder(area);
        doc->GetBaseName(room);
    }
}

// ---- Notifications ----

LRESULT CTitleFrame::OnInternalNotification(WPARAM wParam, LPARAM lParam)
{
    CTitleView* view = GetTitlePane();
    CArticleDoc* doc = view ? view->GetDocument() : nullptr;
    // For a one-key action this 0 also ends the remaining actions of that key.
    if (!doc)
        return 0;
    switch (wParam) {
    case kNotifyDoneMarks:
        doc->ImportCaptureFile();
        return 0;
    case kNotifyRepaintTitles:
        view->Invalidate();
        return 0;
    case kNotifyShowFirstOrLast:
        return view->GoToFirstOrLastMatch(lParam != 0);
    case kNotifyIndexDeleting: {
        CString path;
        doc->GetDocumentPath(path);
        // The parameter is the path of the index about to be deleted, and only the window showing
        // that path closes. The close is sent, not posted, so it is dealt with before the sender
        // goes on. Afterwards the frame may be destroyed, so only locals may be touched.
        if (lParam && path == reinterpret_cast<const char*>(lParam))
            SendMessage(WM_CLOSE);
        return 0;
    }
    case kNotifyForumDeleted: {
        CString area;
        doc->GetAreaFolder(area);
        // Compares the area alone, so every room window of the deleted forum closes.
        if (lParam && area == reinterpret_cast<const char*>(lParam))
            SendMessage(WM_CLOSE);
        return 0;
    }
    case kNotifyBrowserSettings:
        doc->OnBrowserOptionsChanged();
        return 0;
    case kNotifyBrowseMode:
        doc->UpdateAllViews(nullptr, 0);
        return 0;
    case kNotifyTitleHScroll:
        view->ResetHScroll();
        return 0;
    case kNotifyOneKey:
        // The result travels back through SendMessage to the text pane, which goes on to the key's
        // next action only when it is not 0.
        return ExecuteAction(int(lParam));
    case kNotifyAreaNames: {
        CString area, room;
        GetAreaAndRoom(area, room);
        doc->SetTitle(GetAreaDisplayName(area, room, TRUE));
        return 0;
    }
    case kNotifyMailNames:
        doc->OnSenderNamesChanged();
        return 0;
    case kNotifyHideEncodedText:
        if (CTextView* text = GetTextPane())
            text->RefreshMessage();
        return 1;
    default:
        return 0;
    }
}

// ---- Navigation commands ----

void CTitleFrame::OnToggleTree()
{
    if (CTitleView* view = GetTitlePane())
        view->ToggleTreeOrder();
}

void CTitleFrame::OnUpdateTree(CCmdUI* pCmdUI)
{
    if (CTitleView* view = GetTitlePane())
        view->OnUpdateTreeOrder(pCmdUI);
}

void CTitleFrame::OnNextArticleImmediate()
{
    // The flag is held by the application and outlives this command. Each ordinary move clears it
    // before the view acts, so that an earlier express move does not affect this one.
    GetQuilvexApp()->m_bExpressNext = FALSE;
    if (CTitleView* view = GetTitlePane())
        view->NextArticleImmediate();
}

void CTitleFrame::OnPrevArticleImmediate()
{
    GetQuilvexApp()->m_bExpressNext = FALSE;
    if (CTitleView* view = GetTitlePane())
        view->PrevArticleImmediate();
}

void CTitleFrame::OnUpdateArticleImmediate(CCmdUI* pCmdUI)
{
    if (CTitleView* view = GetTitlePane())
        view->OnUpdateArticleImmediate(pCmdUI);
}

void CTitleFrame::OnNextArticle()
{
    GetQuilvexApp()->m_bExpressNext = FALSE;
    if (CTitleView* view = GetTitlePane())
        view->NextArticle();
}

void CTitleFrame::OnPrevArticle()
{
    GetQuilvexApp()->m_bExpressNext = FALSE;
    if (CTitleView* view = GetTitlePane())
        view->PrevArticle();
}

void CTitleFrame::OnNextArticleExpress()
{
    // Set before the view moves and left set afterwards; the ordinary next and previous commands
    // clear it.
    GetQuilvexApp()->m_bExpressNext = TRUE;
    if (CTitleView* view = GetTitlePane())
        view->NextArticleExpress();
}

void CTitleFrame::OnCommentTarget()
{
    if (CTitleView* view = GetTitlePane())
        view->GoToCommentTarget();
}

void CTitleFrame::OnUpdateCommentTarget(CCmdUI* pCmdUI)
{
    if (CTitleView* view = GetTitlePane())
        view->OnUpdateCommentTarget(pCmdUI);
}

void CTitleFrame::OnArticleByNumber()
{
    if (CTitleView* view = GetTitlePane())
        view->GoToArticleNumber();
}

void CTitleFrame::OnUpdateArticleByNumber(CCmdUI* pCmdUI)
{
    if (CTitleView* view = GetTitlePane())
        view->OnUpdateArticleNumber(pCmdUI);
}

// ---- Service-area commands ----

void CTitleFrame::ShowSelector(UINT templateId)
{
    // Brings the template's open window forward, or opens a new document when there is none. An
    // unknown template does nothing.
    CDocTemplate* docTemplate = FindTemplate(templateId);
    if (!docTemplate)
        return;
    if (CFrameWnd* frame = FindOpenFrame(docTemplate))
        GetQuilvexApp()->ShowFrame(frame);
    else
        docTemplate->OpenDocumentFile(nullptr, TRUE);
}

void CTitleFrame::OnForum()
{
    // The selector has to be shown first, because its window may only be opened by this call; the
    // application's pointer to it is read afterwards. When this window's area is not a forum, the
    // selector is shown without changing its selection. The other service commands below follow
    // the same order.
    ShowSelector(kForumSelectorTemplate);
    CString area, room;
    GetAreaAndRoom(area, room);
    if (CForumSelectFrame* selector = GetQuilvexApp()->m_pForumSelectFrame; selector && IsForumArea(area))
        selector->SelectArea(area, room);
}

void CTitleFrame::OnHomeParty()
{
    ShowSelector(kHomePartySelectorTemplate);
    CString area, room;
    GetAreaAndRoom(area, room);
    // Only a window of area HP has an item to point at in this selector.
    if (CHPSelectFrame* selector = GetQuilvexApp()->m_pHPSelectFrame; selector && area == "HP")
        selector->SelectItem(area, room);
}

void CTitleFrame::OnKiosa()
{
    ShowSelector(kKiosaSelectorTemplate);
    CString area, room;
    GetAreaAndRoom(area, room);
    if (CKiosaSelectFrame* selector = GetQuilvexApp()->m_pKiosaSelectFrame; selector && area == "KIOSA")
        selector->SelectItem(area, room);
}

void CTitleFrame::OnClipping()
{
    ShowSelector(kClipSelectorTemplate);
    CString area, room;
    GetAreaAndRoom(area, room);
    if (CClipSelectFrame* selector = GetQuilvexApp()->m_pClipSelectFrame; selector && area == "CLIP")
        selector->SelectHolder(area, room);
}

void CTitleFrame::OnBBS()
{
    ShowSelector(kBBSSelectorTemplate);
    CString area, room;
    GetAreaAndRoom(area, room);
    if (CBBSSelectFrame* selector = GetQuilvexApp()->m_pBBSSelectFrame; selector && area == "BBS")
        selector->SelectTheme(area, room);
}

void CTitleFrame::OnWalkSettings()
{
    CString area, room;
    // Without a document both names stay empty and the dialog is opened with an empty initial
    // selection.
    GetAreaAndRoom(area, room);
    CWalkListDlg dialog(this);
    dialog.SetInitialSelection(area, room);
    dialog.DoModal();
}

// ---- One-key browse ----

BOOL CTitleFrame::ExecuteMarkToggle(int kind)
{
    CQuilvexApp* app = GetQuilvexApp();
    // Shows the kind in the second mark cell while the browse mode stays.
    if (app->ViewMode[0] != kind && app->ViewMode[2] != kind) {
        // The old mode has to be read before the first call, as it is the value the second call
        // puts back.
        const int previous = app->ViewMode[0];
        SetBrowseMode(kind);
        SetBrowseMode(previous);
    }
    if (CTitleView* view = GetTitlePane())
        view->ToggleMark(-1, kind);
    return TRUE;
}

BOOL CTitleFrame::ExecuteAction(int action)
{
    CQuilvexApp* app = GetQuilvexApp();
    CTitleView* view = GetTitlePane();
    CTextView* text = GetTextPane();
    // Without both panes the action is skipped, but the key's remaining actions are still tried.
    if (!view || !text)
        return TRUE;
    // Some actions set StopAtPage for their own run only.
    struct KeepStopAtPage {
        // A reference to the application's setting, not a copy, so the destructor can write the
        // saved value back on every return path. With a setting of 1, action 3 sets 0, moves to
        // the next article under that value, and leaves 1 behind again.
        int& setting;
        const int saved;
        ~KeepStopAtPage() { setting = saved; }
    } keep{app->StopAtPage, app->StopAtPage};

    // The command is sent, so it has finished before the setting is restored and before the key's
    // next action starts. The answer is TRUE whatever the command did.
    auto sendToView = [view](UINT command) {
        view->SendMessage(WM_COMMAND, command);
        return TRUE;
    };
    switch (action) {
    case 0:
        // This action and action 3 make the same move and differ only in this value.
        app->StopAtPage = 1;
        OnNextArticle();
        return TRUE;
    case 1:
        // The answer is inverted so that paging can be chained. For a key with actions 1 and 0,
        // PageDown returns TRUE while it can still move, this gives 0 and the list stops. At the
        // end of the text it returns FALSE, this gives 1 and action 0 goes to the next article.
        return !text->PageDown();
    case 2:
        return !text->PageUp();
    case 3:
        app->StopAtPage = 0;
        OnNextArticle();
        return TRUE;
    case 4:
        app->StopAtPage = 0;
        OnPrevArticle();
        return TRUE;
    case 5:
        app->StopAtPage = 0;
        OnNextArticleImmediate();
        return TRUE;
    case 6:
        app->StopAtPage = 0;
        OnPrevArticleImmediate();
        return TRUE;
    case 7:
        OnCommentTarget();
        return TRUE;
    case 8:
        OnArticleByNumber();
        return TRUE;
    case 9:
        // Scrolls the title list by a page; actions 1 and 2 page the text instead.
        view->OnVScroll(SB_PAGEDOWN, 0, nullptr);
        return TRUE;
    case 10:
        view->OnVScroll(SB_PAGEUP, 0, nullptr);
        return TRUE;
    case 11:
        return ExecuteMarkToggle(kBrowseUnread);
    case 12:
        return ExecuteMarkToggle(kBrowseChecked);
    case 13:
        return ExecuteMarkToggle(kBrowseSaved);
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        // Actions 14 to 18 stand for browse modes 0 to 4, so action 16 selects mode 2. Renumbering
        // the cases would shift the modes.
        SetBrowseMode(action - 14);
        return TRUE;
    case 19:
        return sendToView(IDM_UPLOAD_RESERVE);
    case 20:
        return sendToView(IDM_SEARCH_TEXT);
    case 21:
        return sendToView(IDM_DELETE_ARTICLES);
    case 22:
        return sendToView(IDM_DOWNLOAD_RESERVE);
    case 23:
        return sendToView(IDM_SELECT_THREAD);
    case 24:
        view->ToggleTreeOrder();
        return TRUE;
    case 25:
        app->StopAtPage = 0;
        OnNextArticleExpress();
        return TRUE;
    case 26:
        return sendToView(IDM_WHOS_WHO);
    case 27:
        // Sent to the frame itself, not to the title pane, so that OnCmdMsg routes it to the text
        // pane, which holds the mail.
        SendMessage(WM_COMMAND, IDM_ATTACHMENTS);
        return TRUE;
    default:
        // An unknown number does nothing and lets the rest of the key's actions run.
        return TRUE;
    }
}
