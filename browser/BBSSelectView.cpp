/*
 * Fills a list box with bulletin-board themes and runs the commands on the selected one. OnUpdate
 * calls FillList, which syncs the application's list with its folder and builds the rows along
 * with two arrays, items and kind bits, that share the row's index. GetSelectedItem turns the
 * selected row back into item and kind; commands on a theme ask it afresh instead of keeping a
 * current item. UpdateButtons must follow a selection set by code, since it enables the buttons
 * and points the walk panel at the theme. The item pointers stay the list's, so rows are rebuilt
 * after a deletion.
 */
#include "browser/BBSSelectView.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "areas/BBSReadDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/AreaSelectorSupport.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "browser/SearchStringDlg.h"
#include "browser/TextFileDlg.h"
#include "core/InternalNotification.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "editor/BoardUpWizardDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDocument.h"
#include "res/resource.h"
#include "store/BBSList.h"

#include <iterator>
#include <memory>

namespace {

const char kArea[] = "BBS";
constexpr int kThemeListRead = 0x1040;

// The constructor takes the row count from std::size, so a control added here needs no other
// change.
const GrayFormAnchor kAnchors[] = {
    {IDC_BSEL_LIST, kGrayFormStretch},          {IDC_BSEL_OPEN, kGrayFormMove},
    {IDC_BSEL_DELETE, kGrayFormMove},           {IDC_BSEL_READTHEMES, kGrayFormMove},
    {IDC_BSEL_ADDTOSELECTOR, kGrayFormMove},    {IDC_BSEL_WALKGROUP, kGrayFormMove},
    {IDC_BSEL_WALKMODE0, kGrayFormMove},        {IDC_BSEL_WALKMODE1, kGrayFormMove},
    {IDC_BSEL_WALKMODE2, kGrayFormMove},        {IDC_BSEL_INTERVALLABEL, kGrayFormMove},
    {IDC_BSEL_INTERVAL, kGrayFormMove},         {IDC_BSEL_INTERVALUNIT, kGrayFormMove},
    {IDC_BSEL_RESTRICTIONLABEL, kGrayFormMove}, {IDC_BSEL_RESTRICTION, kGrayFormMove},
    {IDC_BSEL_RESTRICTIONSET, kGrayFormMove},
};

// The constructor keeps the result as a raw pointer for the view's whole life, so the
// application's list must outlive the view. Null without an application.
CBBSList* AppBBSList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pBBSList.get() : nullptr;
}

// Null without an application or a walk list, so callers test the result before using its fields.
CRoomWalkData* WalkEntry(const char* logFileName)
{
    CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pWalkList ? app->m_pWalkList->FindOrAddRoom(kArea, logFileName) : nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CBBSSelectView, CGrayFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CBBSSelectView, CGrayFormView)
    ON_LBN_SELCHANGE(IDC_BSEL_LIST, UpdateButtons)
    ON_LBN_DBLCLK(IDC_BSEL_LIST, OnOpen)
    ON_BN_CLICKED(IDC_BSEL_WALKMODE0, OnWalkModeChanged)
    ON_BN_CLICKED(IDC_BSEL_WALKMODE1, OnWalkModeChanged)
    ON_BN_CLICKED(IDC_BSEL_WALKMODE2, OnWalkModeChanged)
    ON_EN_CHANGE(IDC_BSEL_INTERVAL, OnIntervalChange)
    ON_CBN_SELCHANGE(IDC_BSEL_RESTRICTION, OnRestrictionChange)
    ON_BN_CLICKED(IDC_BSEL_RESTRICTIONSET, OnRestrictionSettings)
    ON_BN_CLICKED(IDC_BSEL_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_BSEL_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_BSEL_READTHEMES, OnReadThemeList)
    ON_BN_CLICKED(IDC_BSEL_ADDTOSELECTOR, OnAddToSelector)
    ON_COMMAND(IDM_UPLOAD_RESERVE, OnUpload)
    ON_UPDATE_COMMAND_UI(IDM_UPLOAD_RESERVE, OnUpdateThemeCommand)
    ON_COMMAND(IDM_DOWNLOAD_RESERVE, OnDownload)
    ON_UPDATE_COMMAND_UI(IDM_DOWNLOAD_RESERVE, OnUpdateThemeCommand)
    ON_COMMAND(IDM_SEARCH_TEXT, OnSearch)
END_MESSAGE_MAP()
// clang-format on

CBBSSelectView::CBBSSelectView()
    : CGrayFormView(IDD_BBSSELECT, int(std::size(kAnchors)), kAnchors), m_pBBSList(AppBBSList())
{
    // Control IDs are handed over, not windows: the form's controls do not exist yet while the
    // constructor runs.
    m_WalkPanel.Init(this, IDC_BSEL_WALKMODE0, IDC_BSEL_WALKMODE1, IDC_BSEL_WALKMODE2, IDC_BSEL_INTERVAL,
                     IDC_BSEL_RESTRICTION);
}

void CBBSSelectView::DoDataExchange(CDataExchange* pDX)
{
    CGrayFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BSEL_LIST, m_List);
}

void CBBSSelectView::OnInitialUpdate()
{
    CGrayFormView::OnInitialUpdate();
    if (CDocument* doc = GetDocument())
        doc->SetTitle("掲示板");
}

void CBBSSelectView::OnUpdate(CView*, LPARAM, CObject*)
{
    // The combo gets its entries first because FillList ends by having the walk panel refresh its
    // controls.
    m_WalkPanel.FillRestrictionCombo();
    FillList();
}

void CBBSSelectView::FillList()
{
    // Synced before the rows are built, so the pointers stored below come from the list as it is
    // after the sync.
    if (m_pBBSList)
        m_pBBSList->SyncWithFolder();
    // Read before ResetContent, which drops the selection. The row number is kept, not the item:
    // when row 3 is deleted, the theme that was row 4 is selected next.
    const int remembered = m_List.GetCurSel();
    m_List.ResetContent();
    m_LineItems.RemoveAll();
    m_LineKinds.RemoveAll();
    CStringList choices, paths;
    if (m_pBBSList)
        m_pBBSList->MarkMenuItems(&choices, &paths);
    // The two lists run in step, one number to one title, and the loop ends with the shorter one.
    // A title the list does not know gets no row and no array entry, which keeps the indexes
    // aligned.
    POSITION path = paths.GetHeadPosition();
    for (POSITION choice = choices.GetHeadPosition(); choice && path;) {
        const CString& number = choices.GetNext(choice);
        const CString& title = paths.GetNext(path);
        CBBSData* item = m_pBBSList->FindByTitle(title);
        if (!item)
            continue;
        // An empty number gives kVanished, "1" the guide, and any other, such as "7", a theme.
        // kVanished is 0x0C, so it shares no bit with kTheme (1) or kGuide (2), and the test for
        // bit 8 finds vanished themes alone.
        const WORD kind = number.IsEmpty() ? kVanished : number == "1" ? kGuide : kTheme;
        CRoomWalkData* entry = WalkEntry(item->m_strLogFileName);
        // The usage guide and a theme gone from the host are never walked.
        if (entry && kind != kTheme)
            entry->m_wWalkMode = 0;
        // Row n of the list box must be entry n of both arrays. This holds only while the list box
        // does not sort, because AddString would then insert a row elsewhere than at the end.
        m_LineItems.Add(item);
        m_LineKinds.Add(kind);
        m_List.AddString(CString(CRoomWalkData::GetModeText(entry)) + number + "  " +
                         item->GetDisplayTitle());
    }
    const int selection = ClampSelection(remembered, m_List.GetCount());
    if (selection >= 0)
        m_List.SetCurSel(selection);
    // SetCurSel sends no LBN_SELCHANGE, so the buttons and the panel are updated by hand.
    UpdateButtons();
}

// Both results are cleared first. With no row selected the caller gets a null item and kind 0,
// which fails every bit test.
void CBBSSelectView::GetSelectedItem(CBBSData*& item, WORD& kind) const
{
    item = nullptr;
    kind = 0;
    const int index = m_List.GetCurSel();
    if (index < 0)
        return;
    if (index < m_LineItems.GetSize())
        item = static_cast<CBBSData*>(m_LineItems[index]);
    if (index < m_LineKinds.GetSize())
        kind = m_LineKinds[index];
}

// Matches the log file name exactly, case included. Another area, or a theme without a row, leaves
// the selection as it was.
void CBBSSelectView::SelectTheme(const char* area, const char* logFileName)
{
    if (CString(area) != kArea)
        return;
    for (int i = 0; i < m_LineItems.GetSize(); ++i) {
        if (static_cast<const CBBSData*>(m_LineItems[i])->m_strLogFileName == logFileName) {
            m_List.SetCurSel(i);
            UpdateButtons();
            return;
        }
    }
}

// A theme can be opened and added to the selector, the guide only opened, and a vanished theme
// opened, added and deleted.
void CBBSSelectView::UpdateButtons()
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    GetDlgItem(IDC_BSEL_OPEN)->EnableWindow(item != nullptr);
    GetDlgItem(IDC_BSEL_DELETE)->EnableWindow(item && (kind & 8));
    GetDlgItem(IDC_BSEL_ADDTOSELECTOR)->EnableWindow(item && !(kind & kGuide));
    // The panel is emptied before the selected theme goes in, so its controls never act on the one
    // selected before. For the guide or a vanished theme it stays empty.
    m_WalkPanel.RemoveAll(FALSE);
    if (item && (kind & kTheme))
        m_WalkPanel.AddItem(kArea, item->m_strLogFileName, FALSE);
    m_WalkPanel.UpdateControls(FALSE);
    GetDlgItem(IDC_BSEL_EMPTYNOTE)->ShowWindow(m_List.GetCount() == 0 ? SW_SHOW : SW_HIDE);
}

void CBBSSelectView::OnWalkModeChanged()
{
    // The panel handles the click first; the mark is then read back from the walk entry. Changing
    // the one row avoids a FillList, which would sync the folder again.
    m_WalkPanel.UpdateModeButtons(TRUE);
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    if (!item || !(kind & kTheme))
        return;
    if (const CRoomWalkData* entry = WalkEntry(item->m_strLogFileName))
        ReplaceWalkMark(m_List, m_List.GetCurSel(), CRoomWalkData::GetModeText(entry));
}

void CBBSSelectView::OnIntervalChange()
{
    m_WalkPanel.UpdateInterval(TRUE);
}

void CBBSSelectView::OnRestrictionChange()
{
    m_WalkPanel.UpdateRestriction(TRUE);
}

void CBBSSelectView::OnRestrictionSettings()
{
    m_WalkPanel.OnRestrictionSettings();
}

void CBBSSelectView::OnOpen()
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    if (!item)
        return;
    // The guide is a plain text file in the area's data folder and has its own dialog; the other
    // kinds open through their log file name.
    if (kind & kGuide) {
        CTextFileDlg dialog(IDS_10370,
                            MakePath(MakePath(GetQuilvexApp()->m_strDataFolder, kArea), "USAGE.TXT"));
        dialog.DoModal();
        return;
    }
    OpenAreaIndex(kArea, item->m_strLogFileName);
}

// Works on vanished themes only, and not while the application is busy. The theme leaves the list
// last, after its records and files.
void CBBSSelectView::OnDelete()
{
    if (GetQuilvexApp()->IsBusy()) {
        AfxMessageBox(IDS_10079);
        return;
    }
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    if (!item || !(kind & 8))
        return;
    if (AfxMessageBox(IDS_10366, MB_YESNO) != IDYES)
        return;
    const CString log = item->m_strLogFileName;
    // A stored name that cannot name a file touches no file: only the theme and its records go.
    CString index, text, capture, keywords;
    // One name that cannot be built makes this FALSE, so either all four paths are valid or no
    // file is touched.
    const BOOL named = MakeSelectorFilePath(kArea, log, ".SIX", index) &&
                       MakeSelectorFilePath(kArea, log, ".TXT", text) &&
                       MakeSelectorFilePath(kArea, log, ".NE$", capture) &&
                       MakeSelectorFilePath(kArea, log, ".KWD", keywords);
    if (named)
        NotifyIndexDeleting(index);
    RemoveClosedForum(kArea, log);
    if (named) {
        // The index goes last. If, say, the text file cannot be deleted, the command stops with
        // the index still on disk and the theme still in the list.
        for (const CString* path : {&capture, &keywords, &text, &index})
            if (!DeleteFileWithRetry(*path))
                return;
    }
    // RemoveAt drops just the pointer, so the item is freed here. m_LineItems still holds its
    // address until FillList rebuilds the rows.
    if (POSITION pos = m_pBBSList->Find(item)) {
        m_pBBSList->RemoveAt(pos);
        delete item;
    }
    FillList();
}

void CBBSSelectView::OnReadThemeList()
{
    if (AfxMessageBox(IDS_10369, MB_OKCANCEL) != IDOK)
        return;
    // Nothing is read from the host here: the request is queued as a reservation, and release()
    // passes ownership of it on.
    auto item = std::make_unique<CToDoItem>();
    item->m_strArea = kArea;
    item->m_nOpCode = kThemeListRead;
    AddReservation(item.release());
}

void CBBSSelectView::OnAddToSelector()
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    CQuilvexApp* app = GetQuilvexApp();
    if (!item || (kind & kGuide) || !app->m_pIconArray)
        return;
    // The icon is in the array before the notification is posted, so a window that reacts to it
    // finds the new entry.
    app->m_pIconArray->Add(new CDocumentIconData(IDS_10368, kArea, item->m_strLogFileName));
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
}

// Serves both the upload and the download command, which repeat the same test when they run.
void CBBSSelectView::OnUpdateThemeCommand(CCmdUI* pCmdUI)
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    pCmdUI->Enable(item && (kind & kTheme));
}

void CBBSSelectView::OnUpload()
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    if (!item || !(kind & kTheme))
        return;
    CBoardUpWizardDlg wizard;
    wizard.SetTarget(kArea, item->m_strLogFileName, nullptr, nullptr, nullptr, nullptr, nullptr);
    wizard.DoModal();
}

void CBBSSelectView::OnDownload()
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    if (!item || !(kind & kTheme))
        return;
    // From the selector no titles are chosen: the dialog offers the listing only.
    const CStringList noTitles;
    // The dialog is given the address of noTitles, which therefore has to live until DoModal
    // returns.
    CBBSReadDlg dialog;
    dialog.SetTarget(kArea, item->m_strLogFileName, &noTitles);
    dialog.DoModal();
}

// Needs no selection, unlike the commands on a theme.
void CBBSSelectView::OnSearch()
{
    CBBSData* item = nullptr;
    WORD kind = 0;
    GetSelectedItem(item, kind);
    CSearchStringDlg dialog;
    dialog.Init(kArea, item ? item->m_strLogFileName.GetString() : "", "", FALSE);
    dialog.DoModal();
}
