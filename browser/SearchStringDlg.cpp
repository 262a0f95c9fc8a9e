/*
 * Runs the string search from the choice of its scope to the result message. Init takes over the
 * area and the string, OnInitDialog fills the scope combo and the lists, and UpdateControls shows
 * the ones that fit the mode and the scope. OnOK then does the whole search before it returns: it
 * collects the targets, ends the dialog, searches one target after the other with the main window
 * disabled, and reports. The string lists behind the list boxes are read back by position, so each
 * must keep the same order as its box.
 */
#include "browser/SearchStringDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "app/base/QuilvexChildWnd.h"
#include "app/base/WSData.h"
#include "browser/SearchProgressDlg.h"
#include "core/AreaCodes.h"
#include "core/InternalNotification.h"
#include "core/SearchPattern.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/ForumAreas.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"
#include "store/StoreSeams.h"

namespace {

// The kinds of list 769, in the order ListForumAreas takes them.
const char* const kForumKindNames[] = {"お知らせ", "掲示板", "会議室", "ライブラリ", "閉鎖会議室"};
// Has to equal the number of names above: CollectTargets sizes its flags with it and hands one
// flag for each kind to ListForumAreas.
constexpr int kForumKinds = 5;

// Null when no store lists are plugged in; the callers then go on as if the last search had found
// nothing.
CFoundList* FoundList()
{
    IStoreLists* lists = GetPlugPoint<IStoreLists>();
    return lists ? lists->GetFoundList() : nullptr;
}

BOOL HasFoundAreas()
{
    const CFoundList* found = FoundList();
    return found && !found->IsEmpty();
}

// An id that the dialog does not have is passed over.
void ShowControl(CWnd* dialog, int id, BOOL show)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableControl(CWnd* dialog, int id, BOOL enable)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->EnableWindow(enable);
}

// The items of a list box that are selected, by position, in list order.
std::vector<int> SelectedItems(CListBox* list)
{
    std::vector<int> items;
    // A null list gives no items. GetSel returns LB_ERR, which is -1, on an error, so only a value
    // above 0 counts as selected.
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (list->GetSel(i) > 0)
            items.push_back(i);
    return items;
}

// An index outside the list gives an empty string.
CString ItemOf(const CStringList& list, int index)
{
    POSITION pos = list.FindIndex(index);
    return pos ? list.GetAt(pos) : CString();
}

// Windows closed by the window limit dispatch their own messages; the progress box needs its
// repaint and its Cancel click between areas.
void DispatchPendingMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessage has already taken WM_QUIT out of the queue. It is posted again so that the
        // outer message loop still ends, and the return keeps this loop from fetching it once
        // more.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A document closed by the window limit is gone; only one its template still holds can be searched.
BOOL IsDocumentOpen(const CDocument* document)
{
    // Without an application object there are no templates to walk and the answer is FALSE.
    const CWinApp* app = AfxGetApp();
    for (POSITION tpos = app ? app->GetFirstDocTemplatePosition() : nullptr; tpos;) {
        const CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
            if (docTemplate->GetNextDoc(dpos) == document)
                return TRUE;
    }
    return FALSE;
}

// The window whose command opened the dialog is still in its command handler (or in the one-key
// loop of its text pane) until the search is over: the window limit must not close it meanwhile.
// It stays out of the count for the whole search, and the limit is asked for once at the end,
// when idle processing runs after the handler has returned.
class COriginWindowHold {
public:
    COriginWindowHold()
    {
        auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        m_pFrame = main ? dynamic_cast<CQuilvexChildWnd*>(main->MDIGetActive()) : nullptr;
        m_pRecord = m_pFrame ? m_pFrame->GetWSData() : nullptr;
        // With no active child window, or one without a record, there is nothing to hold; the
        // destructor still asks for the window limit.
        if (!m_pRecord)
            return;
        // The handle is kept beside the pointer because the destructor needs it to find out
        // whether the window still exists.
        m_hWnd = m_pFrame->m_hWnd;
        m_bCounted = m_pRecord->m_bCountsTowardLimit;
        m_pRecord->m_bCountsTowardLimit = FALSE;
    }
    ~COriginWindowHold()
    {
        // The window may have gone during the search, so the order of the tests matters. The
        // handle must still be a window and must still belong to the same object, since Windows
        // can give a handle out again. Only then is the frame asked whether it has the same
        // record, and only then is the record written to.
        if (m_pRecord && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == m_pFrame &&
            m_pFrame->GetWSData() == m_pRecord)
            m_pRecord->m_bCountsTowardLimit = m_bCounted;
        if (CWSList* list = GetQuilvexApp()->m_pWorkspaceList.get())
            list->RequestWindowLimit(nullptr);
    }
    // A copy would put the flag back when the first of the two is destroyed, and so end the hold
    // too early.
    COriginWindowHold(const COriginWindowHold&) = delete;
    COriginWindowHold& operator=(const COriginWindowHold&) = delete;

private:
    CQuilvexChildWnd* m_pFrame = nullptr;
    CWSData* m_pRecord = nullptr;
    HWND m_hWnd = nullptr;
    BOOL m_bCounted = TRUE;
};

} // namespace

BEGIN_MESSAGE_MAP(CSearchStringDlg, CQvxDialog)
    ON_CBN_SELCHANGE(IDC_SEARCH_SCOPE, OnScopeChanged)
    ON_BN_CLICKED(IDC_SEARCH_MODENEW, OnModeClicked)
    ON_BN_CLICKED(IDC_SEARCH_MODEOR, OnModeClicked)
    ON_BN_CLICKED(IDC_SEARCH_MODEAND, OnModeClicked)
    ON_BN_CLICKED(IDC_SEARCH_MODEEXCLUDE, OnModeClicked)
    ON_BN_CLICKED(IDC_SEARCH_SELECTALL, OnSelectAll)
    ON_BN_CLICKED(IDC_SEARCH_DESELECTALL, OnDeselectAll)
END_MESSAGE_MAP()

CSearchStringDlg::CSearchStringDlg(CWnd* pParent) : CQvxDialog(IDD, pParent) {}

// Has to be called before DoModal, because OnInitDialog reads the history and the strings set
// here.
void CSearchStringDlg::Init(const char* area, const char* subArea, const char* initialString,
                            BOOL selectedFirst)
{
    m_History.Load();
    m_strArea = area;
    m_strSubArea = subArea;
    m_strInitialString = initialString;
    m_bSelectedFirst = selectedFirst;
}

// Returns only when the search and its message are over, since both run inside OnOK. IDOK
// therefore means that a search was run, not that it found something or reached its end.
int CSearchStringDlg::Run(CWnd* pParent, const CString& area, const CString& subArea,
                          const CString& initialString, BOOL selectedFirst)
{
    CSearchStringDlg dialog(pParent);
    dialog.Init(area, subArea, initialString, selectedFirst);
    return int(dialog.DoModal());
}

void CSearchStringDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEARCH_IGNOREWIDTH, m_bIgnoreWidth);
    DDX_Check(pDX, IDC_SEARCH_IGNORECASE, m_bIgnoreCase);
    DDX_Check(pDX, IDC_SEARCH_IGNOREBLANKS, m_bIgnoreBlanks);
    // m_nMode is the position of the checked button in its group: 0 starts a new search, 2 narrows
    // and 3 excludes.
    DDX_Radio(pDX, IDC_SEARCH_MODENEW, m_nMode);
    DDX_Control(pDX, IDC_SEARCH_STRING, m_String);
    DDX_Control(pDX, IDC_SEARCH_SCOPE, m_Scope);
    DDX_Control(pDX, IDC_SEARCH_AREAS, m_Areas);
    DDX_Control(pDX, IDC_SEARCH_FORUMS, m_Forums);
    DDX_Control(pDX, IDC_SEARCH_KINDS, m_Kinds);
}

// Null for an id that is none of the three lists.
CListBox* CSearchStringDlg::ListBox(int id)
{
    switch (id) {
    case IDC_SEARCH_AREAS:
        return &m_Areas;
    case IDC_SEARCH_FORUMS:
        return &m_Forums;
    case IDC_SEARCH_KINDS:
        return &m_Kinds;
    default:
        return nullptr;
    }
}

// ---- Opening ----

BOOL CSearchStringDlg::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that attaches the combo and list
    // members filled below.
    const BOOL result = CQvxDialog::OnInitDialog();
    m_History.FillComboBox(&m_String);
    // Replaces the history string that FillComboBox has just selected; without an initial string
    // that one stays.
    if (!m_strInitialString.IsEmpty())
        SetDlgItemText(IDC_SEARCH_STRING, m_strInitialString);
    FillScopes();
    CComboBox* scopes = &m_Scope;
    // FillScopes adds the dialog's own area first when it offers it, so that is the scope
    // preselected. With no scope at all nothing is selected, and CheckScope refuses the search.
    if (scopes->GetCount() > 0)
        scopes->SetCurSel(0);
    // This pair of buttons is not part of DoDataExchange: it is set here, and CollectTargets asks
    // the button itself.
    CheckDlgButton(IDC_SEARCH_SELECTED, m_bSelectedFirst ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SEARCH_ALL, m_bSelectedFirst ? BST_UNCHECKED : BST_CHECKED);
    UpdateControls();
    return result;
}

// Adds to both, so that line n of the combo has its kind at index n of m_ScopeKinds. The combo
// must therefore keep the order of the calls.
void CSearchStringDlg::AddScope(const CString& text, ScopeKind kind)
{
    m_Scope.AddString(text);
    m_ScopeKinds.Add(WORD(kind));
}

// Must run only once for a dialog: the lists in memory are emptied on the way but the boxes are
// not, so a second call would put their positions out of step.
void CSearchStringDlg::FillScopes()
{
    m_ScopeKinds.RemoveAll();
    const CString& area = m_strArea;
    // An empty area counts as a forum. With no area and no sub-area the combo gets a single line,
    // the choice of forums.
    const BOOL forum = area.IsEmpty() || IsForumArea(area);
    // These three are offered as the dialog's own area even when the sub-area is empty; the other
    // areas need a sub-area for that.
    const BOOL alwaysOwn = area == "BILL" || area == "NEW" || area == "PROFILE";
    if (alwaysOwn || (!m_strSubArea.IsEmpty() && (forum || area == "MAIL" || area == "HP" ||
                                                  area == "KIOSA" || area == "CLIP" || area == "BBS")))
        AddScope(GetAreaDisplayName(area, m_strSubArea, TRUE), kScopeArea);
    struct Kind1 {
        const char* area;
        const char* text;
    };
    static const Kind1 entries[] = {{"MAIL", "指定メール"},
                                    {"HP", "指定ホームパーティ"},
                                    {"KIOSA", "指定キオサ"},
                                    {"CLIP", "指定クリッピングサービス"},
                                    {"BBS", "指定掲示板"}};
    if (forum && !area.IsEmpty())
        AddScope(area, kScopeEntries);
    for (const Kind1& entry : entries)
        if (area == entry.area)
            AddScope(entry.text, kScopeEntries);
    FillEntries(area);
    if (!forum)
        return;
    AddScope("指定フォーラム", kScopeForums);
    CListBox* forums = ListBox(IDC_SEARCH_FORUMS);
    m_ForumList.RemoveAll();
    if (const CForumList* list = GetQuilvexApp()->m_pForumList.get()) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* data = static_cast<const CForumData*>(list->GetNext(pos));
            m_ForumList.AddTail(data->m_strName);
            forums->AddString(data->m_strName);
        }
    }
    CListBox* kinds = ListBox(IDC_SEARCH_KINDS);
    // Line n of this list comes back as flag n in CollectTargets, so the names have to stay in the
    // order of the array.
    for (const char* name : kForumKindNames)
        kinds->AddString(name);
}

// List 353: what the area kind holds.
void CSearchStringDlg::FillEntries(const CString& area)
{
    // m_AreaList takes the names that the search opens, while the box shows their display names. A
    // selected line is turned back into its name by position.
    m_AreaList.RemoveAll();
    const CQuilvexApp* app = GetQuilvexApp();
    if (!area.IsEmpty() && IsForumArea(area)) {
        // One TRUE for each of the five kinds, closed rooms included.
        ListForumAreas(m_AreaList, area, TRUE, TRUE, TRUE, TRUE, TRUE);
    } else if (area == "MAIL") {
        for (const CString* id : {&app->TavixID, &app->TavixID2, &app->TavixID3})
            if (!id->IsEmpty())
                m_AreaList.AddTail(*id);
    } else if (area == "HP" && app->m_pHPList) {
        for (POSITION pos = app->m_pHPList->GetHeadPosition(); pos;)
            m_AreaList.AddTail(static_cast<const CHPData*>(app->m_pHPList->GetNext(pos))->m_strKey);
    } else if (area == "KIOSA" && app->m_pKiosaList) {
        for (POSITION pos = app->m_pKiosaList->GetHeadPosition(); pos;)
            m_AreaList.AddTail(static_cast<const CKiosaData*>(app->m_pKiosaList->GetNext(pos))->m_strName);
    } else if (area == "CLIP" && app->m_pClipList) {
        for (POSITION pos = app->m_pClipList->GetHeadPosition(); pos;)
            m_AreaList.AddTail(static_cast<const CClipData*>(app->m_pClipList->GetNext(pos))->m_strFileName);
    } else if (area == "BBS" && app->m_pBBSList) {
        for (POSITION pos = app->m_pBBSList->GetHeadPosition(); pos;)
            m_AreaList.AddTail(static_cast<const CBBSData*>(app->m_pBBSList->GetNext(pos))->m_strLogFileName);
    }
    CListBox* list = ListBox(IDC_SEARCH_AREAS);
    const BOOL forum = IsForumArea(area);
    for (POSITION pos = m_AreaList.GetHeadPosition(); pos;) {
        const CString& entry = m_AreaList.GetNext(pos);
        // The two functions take the area and the entry in opposite order.
        list->AddString(forum ? GetSubAreaDisplayName(entry, area) : GetAreaDisplayName(area, entry, TRUE));
    }
}

// ---- The controls ----

int CSearchStringDlg::SelectedScopeKind()
{
    // Gives -1 when no line is selected, which CheckScope answers with a message.
    const int item = m_Scope.GetCurSel();
    return item >= 0 && item < m_ScopeKinds.GetSize() ? int(m_ScopeKinds[item]) : -1;
}

void CSearchStringDlg::UpdateControls()
{
    // Brings the clicked mode button into m_nMode first; the tests below would otherwise go by the
    // mode before the click.
    UpdateData(TRUE);
    // Narrowing and excluding need areas from an earlier search, so their buttons are disabled
    // while the found list is empty or not there.
    const BOOL found = HasFoundAreas();
    EnableControl(this, IDC_SEARCH_MODEAND, found);
    EnableControl(this, IDC_SEARCH_MODEEXCLUDE, found);
    // Narrowing and excluding work on the last search's areas: no scope to choose.
    const BOOL scoped = m_nMode != 2 && m_nMode != 3;
    // The -1 matches no scope kind, so in the modes without a scope each of the comparisons below
    // hides its controls.
    const int kind = scoped ? SelectedScopeKind() : -1;
    ShowControl(this, IDC_SEARCH_SCOPE, scoped);
    for (int id : {IDC_SEARCH_TARGETGROUP, IDC_SEARCH_SELECTED, IDC_SEARCH_ALL})
        ShowControl(this, id, kind == kScopeArea);
    ShowControl(this, IDC_SEARCH_AREAS, kind == kScopeEntries);
    ShowControl(this, IDC_SEARCH_FORUMS, kind == kScopeForums);
    ShowControl(this, IDC_SEARCH_KINDS, kind == kScopeForums);
    ShowControl(this, IDC_SEARCH_SELECTALL, kind == kScopeEntries || kind == kScopeForums);
    ShowControl(this, IDC_SEARCH_DESELECTALL, kind == kScopeEntries || kind == kScopeForums);
}

void CSearchStringDlg::OnScopeChanged()
{
    UpdateControls();
}

void CSearchStringDlg::OnModeClicked()
{
    UpdateControls();
}

void CSearchStringDlg::SelectAllOf(BOOL select)
{
    // The two buttons are shown only for the entries and the forums, so whatever is not the
    // entries means the forum list. The list of kinds is never changed by them.
    const int id = SelectedScopeKind() == kScopeEntries ? IDC_SEARCH_AREAS : IDC_SEARCH_FORUMS;
    // Index -1 makes SetSel apply to all lines of a multiple-selection list.
    if (CListBox* list = ListBox(id))
        list->SetSel(-1, select);
}

void CSearchStringDlg::OnSelectAll()
{
    SelectAllOf(TRUE);
}

void CSearchStringDlg::OnDeselectAll()
{
    SelectAllOf(FALSE);
}

// ---- OK: the search ----

BOOL CSearchStringDlg::CheckScope(int kind)
{
    // Always returns FALSE, so that a check can show its message, move the focus to the control at
    // fault and leave CheckScope in one statement.
    auto refuse = [this](UINT message, int focus) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* control = GetDlgItem(focus))
            control->SetFocus();
        return FALSE;
    };
    if (kind < 0)
        return refuse(IDS_10148, IDC_SEARCH_SCOPE);
    // A forum search needs a selection in both lists, as either one alone names no area. The
    // forums are checked first, so with both empty the focus goes there.
    if (kind == kScopeForums) {
        if (SelectedItems(ListBox(IDC_SEARCH_FORUMS)).empty())
            return refuse(IDS_10149, IDC_SEARCH_FORUMS);
        if (SelectedItems(ListBox(IDC_SEARCH_KINDS)).empty())
            return refuse(IDS_10149, IDC_SEARCH_KINDS);
    }
    if (kind == kScopeEntries && SelectedItems(ListBox(IDC_SEARCH_AREAS)).empty())
        return refuse(IDS_10149, IDC_SEARCH_AREAS);
    // The dialog's own area gets here without a check, since it has no list to select from.
    return TRUE;
}

void CSearchStringDlg::OnOK()
{
    // 1. The string joins the history even when it is refused below.
    CString text;
    GetDlgItemText(IDC_SEARCH_STRING, text);
    m_History.Remember(text);
    m_History.Save();
    UpdateData(TRUE);

    // 2. The scope; narrowing and excluding take the last search's areas and need none.
    const BOOL scoped = m_nMode != 2 && m_nMode != 3;
    const int kind = scoped ? SelectedScopeKind() : -1;
    // Returning before EndDialog keeps the dialog open with its input, here and after a pattern
    // that does not compile.
    if (scoped && !CheckScope(kind))
        return;

    // 3. The pattern.
    CSearchPattern pattern;
    // The case and width options are passed inverted, so a checked box gives FALSE; the blanks
    // option is passed as it is.
    if (!pattern.Compile(text, !m_bIgnoreCase, !m_bIgnoreWidth, m_bIgnoreBlanks)) {
        AfxMessageBox(IDS_10150, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* combo = GetDlgItem(IDC_SEARCH_STRING))
            combo->SetFocus();
        return;
    }
    // The areas are known before the first opens: each search changes the found list.
    const std::vector<Target> targets = CollectTargets(kind);

    // 4. The dialog goes; the search runs on inside OK.
    EndDialog(IDOK);
    // Has to be made before the first area opens, because it takes the MDI child active at this
    // moment as the window of origin. It lives to the end of OnOK and so also covers the result
    // message and the move to the first area.
    COriginWindowHold origin;
    // Only a new search empties the found list; the other modes start with the earlier result
    // still in it. The targets are already copied, so emptying the list takes none of them away.
    if (m_nMode == 0)
        if (CFoundList* found = FoundList())
            found->RemoveAll();
    RunSearch(pattern, targets);
    ReportResult();
}

std::vector<CSearchStringDlg::Target> CSearchStringDlg::CollectTargets(int kind)
{
    std::vector<Target> targets;
    // Here kind is -1 and the targets come from the found list. They are copied out, because the
    // searches change that list while the targets are being gone through.
    if (m_nMode == 2 || m_nMode == 3) {
        if (const CFoundList* found = FoundList()) {
            CString area, subArea;
            for (POSITION pos = found->GetHeadPosition(); found->GetNext(pos, area, subArea);)
                targets.push_back({area, subArea, FALSE});
        }
    } else if (kind == kScopeArea) {
        // Only this scope can be limited to the selected articles, as the button for it is shown
        // for no other; the remaining scopes pass FALSE.
        targets.push_back({m_strArea, m_strSubArea, IsDlgButtonChecked(IDC_SEARCH_SELECTED) == BST_CHECKED});
    } else if (kind == kScopeEntries) {
        for (int item : SelectedItems(ListBox(IDC_SEARCH_AREAS)))
            targets.push_back({m_strArea, ItemOf(m_AreaList, item), FALSE});
    } else if (kind == kScopeForums) {
        BOOL wanted[kForumKinds] = {};
        for (int item : SelectedItems(ListBox(IDC_SEARCH_KINDS)))
            if (item < kForumKinds)
                wanted[item] = TRUE;
        for (int item : SelectedItems(ListBox(IDC_SEARCH_FORUMS))) {
            const CString forum = ItemOf(m_ForumList, item);
            CStringList subAreas;
            ListForumAreas(subAreas, forum, wanted[0], wanted[1], wanted[2], wanted[3], wanted[4]);
            for (POSITION pos = subAreas.GetHeadPosition(); pos;)
                targets.push_back({forum, subAreas.GetNext(pos), FALSE});
        }
    }
    // Can be empty, for instance when the selected forums have no area of the wanted kinds. The
    // search then opens nothing, and ReportResult shows the message for a count of 0.
    return targets;
}

void CSearchStringDlg::RunSearch(CSearchPattern& pattern, const std::vector<Target>& targets)
{
    CWnd* main = AfxGetMainWnd();
    CSearchProgressDlg progress(nullptr);
    progress.m_bRemainingMode = m_nMode == 3;
    progress.Create();
    // The search dispatches messages between areas, so the main window is disabled to keep its
    // commands from being used in the middle of it.
    if (main)
        main->EnableWindow(FALSE);
    progress.EnableWindow(TRUE);
    for (const Target& target : targets) {
        // A cancel ends the loop before the next area opens. What was found until then is kept and
        // reported like the result of a full search.
        if (progress.IsCancelled())
            break;
        SearchTarget(pattern, progress, target);
    }
    // Enabled before the progress box is destroyed: Windows cannot activate a disabled window and
    // would bring another application to the front instead.
    if (main)
        main->EnableWindow(TRUE);
    // The count is copied because the progress object ends with this function, while ReportResult
    // needs the number later.
    m_lFound = progress.m_lFound;
    progress.DestroyWindow();
    GetQuilvexApp()->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyBrowseMode, 0);
    if (main)
        main->SetFocus();
}

void CSearchStringDlg::SearchTarget(CSearchPattern& pattern, CSearchProgressDlg& progress,
                                    const Target& target)
{
    CDocument* document = OpenAreaIndex(target.area, target.subArea);
    // Opening a window enables and activates the main window again.
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(FALSE);
    progress.EnableWindow(TRUE);
    progress.SetFocus();
    // Each target may open one more window, so the surplus is closed at every step and not only at
    // the end. The window of origin is out of the count during this time.
    if (CWSList* list = GetQuilvexApp()->m_pWorkspaceList.get())
        list->CloseSurplusWindows();
    DispatchPendingMessages();
    auto* article = dynamic_cast<CArticleDoc*>(document);
    // An area that gave no article document is passed over without a message, and the search goes
    // on with the next one.
    if (article && IsDocumentOpen(article))
        article->SearchText(&pattern, m_nMode, &progress, target.selectedOnly);
}

void CSearchStringDlg::ReportResult()
{
    // With nothing found the results are not browsed and no area is opened.
    if (m_lFound == 0) {
        AfxMessageBox(IDS_10152, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString text;
    text.Format("%ld", m_lFound);
    // The number comes first and the text from the resources follows it. After an exclusion the
    // count is of the articles that remain, so that mode has its own text.
    text += LoadStringResource(m_nMode == 3 ? IDS_10314 : IDS_10151);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION, IDS_10151);
    // SendMessage returns only after the command has been handled, so the switch to the search
    // results is done before the first area is looked for; a posted command would come after it.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kCmdBrowseSearchResults, 0);
    GoToFirstArea();
}
