/*
 * Shows the user IDs in one list box and the chosen ID's clipping holders in another, and runs the
 * commands on the selected holder. FillLists is the centre: a selection change in either list, an
 * update and a deletion all lead to it, and it rebuilds both lists and sets m_strCurrentID and
 * m_pCurrentHolder. The commands use these two fields instead of reading the list boxes, so code
 * that moves a selection has to call FillLists afterwards. UpdateControls then fits the buttons
 * and the walk panel to the fields.
 */
#include "browser/ClipSelectView.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "areas/ClipReadDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/AreaSelectorSupport.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "browser/SearchStringDlg.h"
#include "core/InternalNotification.h"
#include "core/ShareFile.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDocument.h"
#include "res/resource.h"
#include "store/ClipList.h"

#include <memory>

namespace {

const char kArea[] = "CLIP";
constexpr int kHolderListRead = 0x1800;

// The application owns the list; the view stores this pointer once, in its constructor, and tests
// it for null before walking the list.
CClipList* AppClipList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pClipList.get() : nullptr;
}

CRoomWalkData* WalkEntry(const char* fileName)
{
    CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pWalkList ? app->m_pWalkList->FindOrAddRoom(kArea, fileName) : nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CClipSelectView, CGrayFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CClipSelectView, CGrayFormView)
    ON_LBN_SELCHANGE(IDC_CSEL_IDS, FillLists)
    ON_LBN_SELCHANGE(IDC_CSEL_HOLDERS, FillLists)
    ON_LBN_DBLCLK(IDC_CSEL_HOLDERS, OnOpen)
    ON_BN_CLICKED(IDC_CSEL_WALKMODE0, OnWalkModeChanged)
    ON_BN_CLICKED(IDC_CSEL_WALKMODE1, OnWalkModeChanged)
    ON_BN_CLICKED(IDC_CSEL_WALKMODE2, OnWalkModeChanged)
    ON_EN_CHANGE(IDC_CSEL_INTERVAL, OnIntervalChange)
    ON_CBN_SELCHANGE(IDC_CSEL_RESTRICTION, OnRestrictionChange)
    ON_BN_CLICKED(IDC_CSEL_RESTRICTIONSET, OnRestrictionSettings)
    ON_BN_CLICKED(IDC_CSEL_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_CSEL_READHOLDERS, OnReadHolderNames)
    ON_BN_CLICKED(IDC_CSEL_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_CSEL_ADDTOSELECTOR, OnAddToSelector)
    ON_COMMAND(IDM_DOWNLOAD_RESERVE, OnDownload)
    ON_UPDATE_COMMAND_UI(IDM_DOWNLOAD_RESERVE, OnUpdateDownload)
    ON_COMMAND(IDM_SEARCH_TEXT, OnSearch)
END_MESSAGE_MAP()
// clang-format on

CClipSelectView::CClipSelectView() : CGrayFormView(IDD_CLIPSELECT, 0, nullptr), m_pClipList(AppClipList())
{
    m_WalkPanel.Init(this, IDC_CSEL_WALKMODE0, IDC_CSEL_WALKMODE1, IDC_CSEL_WALKMODE2, IDC_CSEL_INTERVAL,
                     IDC_CSEL_RESTRICTION);
}

void CClipSelectView::DoDataExchange(CDataExchange* pDX)
{
    CGrayFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CSEL_IDS, m_IdList);
    DDX_Control(pDX, IDC_CSEL_HOLDERS, m_HolderList);
}

void CClipSelectView::OnInitialUpdate()
{
    CGrayFormView::OnInitialUpdate();
    if (CDocument* doc = GetDocument())
        doc->SetTitle("クリッピングサービス");
}

void CClipSelectView::OnUpdate(CView*, LPARAM, CObject*)
{
    m_WalkPanel.FillRestrictionCombo();
    FillLists();
}

void CClipSelectView::FillLists()
{
    // The ID is remembered by its text, so the selection can follow it even if the IDs change
    // their order.
    CString remembered;
    if (m_IdList.GetCurSel() >= 0)
        m_IdList.GetText(m_IdList.GetCurSel(), remembered);
    FillUserIdList(&m_IdList, remembered);
    m_strCurrentID.Empty();
    if (m_IdList.GetCurSel() >= 0)
        m_IdList.GetText(m_IdList.GetCurSel(), m_strCurrentID);
    // The holder is remembered by row number, also when the ID has just changed: row 2 of the old
    // ID becomes row 2 of the new one, fitted to the new row count.
    const int rememberedHolder = m_HolderList.GetCurSel();
    m_HolderList.ResetContent();
    m_LineHolders.RemoveAll();
    if (m_pClipList && !m_strCurrentID.IsEmpty()) {
        for (POSITION pos = m_pClipList->GetHeadPosition(); pos;) {
            auto* holder = static_cast<CClipData*>(m_pClipList->GetNext(pos));
            // The clipping list mixes the holders of all IDs, so a row number is no position in
            // it. m_LineHolders maps rows to holders and gets one entry with each row added.
            if (holder->m_strID != m_strCurrentID)
                continue;
            const char* mark = CRoomWalkData::GetModeText(WalkEntry(holder->m_strFileName));
            // The star or blank takes one character either way, so the text after it starts at the
            // same place in each row.
            m_HolderList.AddString(CString(mark) + (holder->m_nInHost ? "*" : " ") + holder->m_strHolderName);
            m_LineHolders.Add(holder);
        }
    }
    const int selection = ClampSelection(rememberedHolder, m_HolderList.GetCount());
    if (selection >= 0)
        m_HolderList.SetCurSel(selection);
    // Points into the clipping list without owning the holder, and is null when no row is
    // selected.
    m_pCurrentHolder = selection >= 0 ? static_cast<CClipData*>(m_LineHolders[selection]) : nullptr;
    UpdateControls();
}

// Relies on m_strCurrentID and m_pCurrentHolder being up to date. Reading holder names needs only
// an ID, the other buttons a holder.
void CClipSelectView::UpdateControls()
{
    const BOOL holder = m_pCurrentHolder != nullptr;
    for (UINT id : {IDC_CSEL_OPEN, IDC_CSEL_ADDTOSELECTOR, IDC_CSEL_DELETE})
        GetDlgItem(int(id))->EnableWindow(holder);
    GetDlgItem(IDC_CSEL_READHOLDERS)->EnableWindow(!m_strCurrentID.IsEmpty());
    // Emptied first, so the panel acts on the current holder alone, or on nothing.
    m_WalkPanel.RemoveAll(FALSE);
    if (holder)
        m_WalkPanel.AddItem(kArea, m_pCurrentHolder->m_strFileName, FALSE);
    m_WalkPanel.UpdateControls(FALSE);
}

// Works in two passes, since the holder's row exists only once its ID is selected. The first
// FillLists builds that ID's rows. If the holder is then found at row 2, SetCurSel(2) and the
// second FillLists make m_LineHolders[2] the current holder. An unknown file name or ID changes
// nothing.
void CClipSelectView::SelectHolder(const char* area, const char* fileName)
{
    if (CString(area) != kArea || !m_pClipList)
        return;
    CClipData* holder = m_pClipList->FindByFileName(fileName);
    if (!holder)
        return;
    const int idLine = m_IdList.FindStringExact(-1, holder->m_strID);
    if (idLine < 0)
        return;
    m_IdList.SetCurSel(idLine);
    FillLists();
    for (int i = 0; i < m_LineHolders.GetSize(); ++i) {
        if (m_LineHolders[i] == holder) {
            m_HolderList.SetCurSel(i);
            // SetCurSel sends no notification, so without this call m_pCurrentHolder would still
            // be the holder from the first pass.
            FillLists();
            return;
        }
    }
}

void CClipSelectView::OnWalkModeChanged()
{
    // The panel goes first, so that the entry read below carries the new mode for the row's mark.
    m_WalkPanel.UpdateModeButtons(TRUE);
    const int line = m_HolderList.GetCurSel();
    if (!m_pCurrentHolder || line < 0)
        return;
    if (const CRoomWalkData* entry = WalkEntry(m_pCurrentHolder->m_strFileName))
        ReplaceWalkMark(m_HolderList, line, CRoomWalkData::GetModeText(entry));
}

void CClipSelectView::OnIntervalChange()
{
    m_WalkPanel.UpdateInterval(TRUE);
}

void CClipSelectView::OnRestrictionChange()
{
    m_WalkPanel.UpdateRestriction(TRUE);
}

void CClipSelectView::OnRestrictionSettings()
{
    m_WalkPanel.OnRestrictionSettings();
}

void CClipSelectView::OnOpen()
{
    if (m_pCurrentHolder)
        OpenAreaIndex(kArea, m_pCurrentHolder->m_strFileName);
}

// Any selected holder can be deleted, whether or not it carries the star, but not while the
// application is busy.
void CClipSelectView::OnDelete()
{
    if (GetQuilvexApp()->IsBusy()) {
        AfxMessageBox(IDS_10079);
        return;
    }
    if (m_strCurrentID.IsEmpty() || !m_pCurrentHolder)
        return;
    if (AfxMessageBox(IDS_10145, MB_YESNO) != IDYES)
        return;
    CClipData* holder = m_pCurrentHolder;
    const CString log = holder->m_strFileName;
    // A stored name that cannot name a file touches no file: only the holder and its records go.
    CString index, text, capture;
    // The paths are built one after the other up to the first failure, so files are touched only
    // when all three names are valid.
    const BOOL named = MakeSelectorFilePath(kArea, log, ".CIX", index) &&
                       MakeSelectorFilePath(kArea, log, ".TXT", text) &&
                       MakeSelectorFilePath(kArea, log, ".NE$", capture);
    if (named)
        NotifyIndexDeleting(index);
    RemoveClosedForum(kArea, log);
    if (named) {
        // The index is deleted last; a file that cannot be deleted ends the command with the
        // holder still in the list.
        for (const CString* path : {&capture, &text, &index})
            if (!DeleteFileWithRetry(*path))
                return;
    }
    // The qualified name picks CObList's search by pointer, whatever Find the derived class
    // declares. RemoveAt does not free the holder, hence the delete.
    if (POSITION pos = m_pClipList->CObList::Find(holder)) {
        m_pClipList->RemoveAt(pos);
        delete holder;
    }
    // The holder is gone, so the field must not keep its address; FillLists sets it again from the
    // new rows.
    m_pCurrentHolder = nullptr;
    FillLists();
}

void CClipSelectView::OnReadHolderNames()
{
    if (m_strCurrentID.IsEmpty() || AfxMessageBox(IDS_10351, MB_OKCANCEL) != IDOK)
        return;
    // The reservation carries the user ID, because holder names are read for one ID at a time.
    // release() hands the item over to the queue.
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = m_strCurrentID;
    item->m_strArea = kArea;
    item->m_nOpCode = kHolderListRead;
    AddReservation(item.release());
}

void CClipSelectView::OnAddToSelector()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!m_pCurrentHolder || !app->m_pIconArray)
        return;
    // Added before the notification is posted, so that the windows told about it find the new
    // icon.
    app->m_pIconArray->Add(new CDocumentIconData(IDS_10146, kArea, m_pCurrentHolder->m_strFileName));
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
}

// The same condition as in OnDownload, which tests it again before using the holder.
void CClipSelectView::OnUpdateDownload(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_strCurrentID.IsEmpty() && m_pCurrentHolder != nullptr);
}

void CClipSelectView::OnDownload()
{
    if (m_strCurrentID.IsEmpty() || !m_pCurrentHolder)
        return;
    CClipReadDlg dialog;
    dialog.SetTarget(m_pCurrentHolder->m_strID, m_pCurrentHolder->m_strHolderName,
                     m_pCurrentHolder->m_strFileName);
    dialog.DoModal();
}

// Can run without a current holder, so the pointer is tested before its file name is taken.
void CClipSelectView::OnSearch()
{
    CSearchStringDlg dialog;
    dialog.Init(kArea, m_pCurrentHolder ? m_pCurrentHolder->m_strFileName.GetString() : "", "", FALSE);
    dialog.DoModal();
}
