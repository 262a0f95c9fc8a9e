/*
 * Shows the application's Kiosa list in a form, with the password, IDs, walk settings and
 * information line of the selected entry. FillList writes the rows in the order of CKiosaList, and
 * GetSelectedKiosa turns a row number back into a list position, so the two orders must stay the
 * same. A change of selection runs UpdateDetails, which sets the controls' state and then has
 * ShowDetails fill them. Archived entries are listed too but get no walk settings.
 */
#include "browser/KiosaSelectView.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "browser/AreaSelectorSupport.h"
#include "core/ShareFile.h"
#include "platform/base/CFile.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDocument.h"
#include "res/resource.h"
#include "store/KiosaList.h"

#include <iterator>

namespace {

const char kArea[] = "KIOSA";
constexpr int kListTabStop = 50;

// Only the information field is marked to stretch; the other controls listed move. The constructor
// takes the count from the array, so a further control needs just a line here.
const GrayFormAnchor kAnchors[] = {
    {IDC_KSEL_INFO, kGrayFormStretch},
    {IDC_KSEL_PASSWORDLABEL, kGrayFormMove},
    {IDC_KSEL_PASSWORD, kGrayFormMove},
    {IDC_KSEL_HIDDEN, kGrayFormMove},
    {IDC_KSEL_ENTERPASSWORD, kGrayFormMove},
    {IDC_KSEL_HANDLELABEL, kGrayFormMove},
    {IDC_KSEL_READINGID, kGrayFormMove},
    {IDC_KSEL_HANDLE, kGrayFormMove},
    {IDC_KSEL_SETTINGS, kGrayFormMove},
    {IDC_KSEL_WALKGROUP, kGrayFormMove},
    {IDC_KSEL_WALKMODE0, kGrayFormMove},
    {IDC_KSEL_WALKMODE1, kGrayFormMove},
    {IDC_KSEL_WALKMODE2, kGrayFormMove},
    {IDC_KSEL_INTERVALLABEL, kGrayFormMove},
    {IDC_KSEL_INTERVAL, kGrayFormMove},
    {IDC_KSEL_INTERVALUNIT, kGrayFormMove},
    {IDC_KSEL_RESTRICTIONLABEL, kGrayFormMove},
    {IDC_KSEL_RESTRICTION, kGrayFormMove},
    {IDC_KSEL_RESTRICTIONSET, kGrayFormMove},
    {IDC_KSEL_OPEN, kGrayFormMove},
    {IDC_KSEL_ADD, kGrayFormMove},
    {IDC_KSEL_DELETE, kGrayFormMove},
    {IDC_KSEL_CLOSE, kGrayFormMove},
    {IDC_KSEL_RENAME, kGrayFormMove},
    {IDC_KSEL_MAINTENANCE, kGrayFormMove},
    {IDC_KSEL_GUEST, kGrayFormMove},
    {IDC_KSEL_ADDTOSELECTOR, kGrayFormMove},
};

CKiosaList* AppKiosaList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pKiosaList.get() : nullptr;
}

CRoomWalkData* WalkEntry(const char* id)
{
    CQuilvexApp* app = GetQuilvexApp();
    // The lookup may add an entry, so callers rule out archived names before they ask. Null means
    // there is no application or walk list.
    return app && app->m_pWalkList ? app->m_pWalkList->FindOrAddRoom(kArea, id) : nullptr;
}

BOOL PasswordsHidden()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->HidePasswords;
}

} // namespace

IMPLEMENT_DYNCREATE(CKiosaSelectView, CGrayFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CKiosaSelectView, CGrayFormView)
    ON_LBN_SELCHANGE(IDC_KSEL_LIST, UpdateDetails)
    ON_LBN_DBLCLK(IDC_KSEL_LIST, OnOpen)
    ON_EN_CHANGE(IDC_KSEL_PASSWORD, OnPasswordChange)
    ON_BN_CLICKED(IDC_KSEL_WALKMODE0, OnWalkModeChanged)
    ON_BN_CLICKED(IDC_KSEL_WALKMODE1, OnWalkModeChanged)
    ON_BN_CLICKED(IDC_KSEL_WALKMODE2, OnWalkModeChanged)
    ON_EN_CHANGE(IDC_KSEL_INTERVAL, OnIntervalChange)
    ON_CBN_SELCHANGE(IDC_KSEL_RESTRICTION, OnRestrictionChange)
    ON_BN_CLICKED(IDC_KSEL_RESTRICTIONSET, OnRestrictionSettings)
    ON_BN_CLICKED(IDC_KSEL_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_KSEL_ADD, OnAdd)
    ON_BN_CLICKED(IDC_KSEL_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_KSEL_CLOSE, OnCloseKiosa)
    ON_BN_CLICKED(IDC_KSEL_RENAME, OnRename)
    ON_BN_CLICKED(IDC_KSEL_ENTERPASSWORD, OnEnterPassword)
    ON_BN_CLICKED(IDC_KSEL_SETTINGS, OnSettingsRead)
    ON_BN_CLICKED(IDC_KSEL_MAINTENANCE, OnMaintenance)
    ON_BN_CLICKED(IDC_KSEL_GUEST, OnGuest)
    ON_BN_CLICKED(IDC_KSEL_ADDTOSELECTOR, OnAddToSelector)
    ON_COMMAND(IDM_UPLOAD_RESERVE, OnUploadReservation)
    ON_UPDATE_COMMAND_UI(IDM_UPLOAD_RESERVE, OnUpdateReservation)
    ON_COMMAND(IDM_DOWNLOAD_RESERVE, OnDownloadReservation)
    ON_UPDATE_COMMAND_UI(IDM_DOWNLOAD_RESERVE, OnUpdateReservation)
    ON_COMMAND(IDM_SEARCH_TEXT, OnSearchString)
END_MESSAGE_MAP()
// clang-format on

CKiosaSelectView::CKiosaSelectView()
    : CGrayFormView(IDD_KIOSASELECT, int(std::size(kAnchors)), kAnchors), m_pKiosaList(AppKiosaList())
{
    // Only control IDs are handed over, as the controls themselves do not exist yet in the
    // constructor.
    m_WalkPanel.Init(this, IDC_KSEL_WALKMODE0, IDC_KSEL_WALKMODE1, IDC_KSEL_WALKMODE2, IDC_KSEL_INTERVAL,
                     IDC_KSEL_RESTRICTION);
}

void CKiosaSelectView::DoDataExchange(CDataExchange* pDX)
{
    CGrayFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KSEL_GUEST, m_GuestButton);
    DDX_Control(pDX, IDC_KSEL_MAINTENANCE, m_MaintenanceButton);
    DDX_Control(pDX, IDC_KSEL_RENAME, m_RenameButton);
    DDX_Control(pDX, IDC_KSEL_SETTINGS, m_SettingsButton);
    DDX_Control(pDX, IDC_KSEL_ADDTOSELECTOR, m_AddToSelectorButton);
    DDX_Control(pDX, IDC_KSEL_OPEN, m_OpenButton);
    DDX_Control(pDX, IDC_KSEL_DELETE, m_DeleteButton);
    DDX_Control(pDX, IDC_KSEL_CLOSE, m_CloseButton);
    DDX_Control(pDX, IDC_KSEL_PASSWORD, m_PasswordEdit);
    DDX_Control(pDX, IDC_KSEL_INFO, m_InfoEdit);
    DDX_Control(pDX, IDC_KSEL_LIST, m_List);
}

void CKiosaSelectView::OnInitialUpdate()
{
    CGrayFormView::OnInitialUpdate();
    if (CDocument* doc = GetDocument())
        doc->SetTitle("キオサ");
}

void CKiosaSelectView::OnUpdate(CView*, LPARAM, CObject*)
{
    // The combo box is filled first because FillList ends by showing the selected entry in the
    // walk panel.
    m_WalkPanel.FillRestrictionCombo();
    FillList();
}

void CKiosaSelectView::FillList()
{
    // Read before ResetContent, which clears the selection along with the rows.
    const int remembered = m_List.GetCurSel();
    m_List.ResetContent();
    int tabStop = kListTabStop;
    m_List.SetTabStops(1, &tabStop);
    if (m_pKiosaList) {
        for (POSITION pos = m_pKiosaList->GetHeadPosition(); pos;) {
            const auto* kiosa = static_cast<const CKiosaData*>(m_pKiosaList->GetNext(pos));
            // Listing gives every live group forum a walk entry; an archived one is never walked.
            const char* mark = IsArchivedKey(kiosa->m_strName)
                                   ? "　"
                                   : CRoomWalkData::GetModeText(WalkEntry(kiosa->m_strName));
            // A row is the walk mark, the name, a tab and the title. The list box must not sort
            // these rows, or row numbers would no longer match list positions.
            m_List.AddString(CString(mark) + kiosa->m_strName + "\t" + kiosa->m_strTitle);
        }
    }
    const int selection = ClampSelection(remembered, m_List.GetCount());
    if (selection >= 0)
        m_List.SetCurSel(selection);
    // SetCurSel sends no LBN_SELCHANGE, so the details have to be refreshed by hand; SelectById
    // does the same.
    UpdateDetails();
}

CKiosaData* CKiosaSelectView::GetSelectedKiosa() const
{
    const int index = m_List.GetCurSel();
    if (index < 0 || !m_pKiosaList)
        return nullptr;
    // The row number serves as the position in the list; a row with no counterpart there gives
    // null.
    POSITION pos = m_pKiosaList->FindIndex(index);
    return pos ? static_cast<CKiosaData*>(m_pKiosaList->GetAt(pos)) : nullptr;
}

void CKiosaSelectView::SelectById(const char* id)
{
    if (!m_pKiosaList)
        return;
    int index = 0;
    // GetNext moves pos on inside the body while index rises only afterwards, so index still
    // belongs to the entry being compared. An unknown ID leaves the selection as it was.
    for (POSITION pos = m_pKiosaList->GetHeadPosition(); pos; ++index) {
        if (static_cast<const CKiosaData*>(m_pKiosaList->GetNext(pos))->m_strName == id) {
            m_List.SetCurSel(index);
            UpdateDetails();
            return;
        }
    }
}

void CKiosaSelectView::SelectKiosa(const char* area, const char* id)
{
    // A request for another area is ignored.
    if (CString(area) == kArea)
        SelectById(id);
}

CString CKiosaSelectView::ReadInfoLine(const char* id)
{
    CString path, line;
    CTextFile file;
    if (!MakeSelectorFilePath(kArea, id, ".DAT", path) || !file.Open(path, CFile::modeRead | CFile::typeText))
        return line;
    // The newline is cut off only where there is one, so a line that ends without it keeps its
    // last character. If the file cannot be opened, the result is an empty string.
    if (file.ReadLine(line, kInfoLineBytes) && line.Right(1) == "\n")
        line = line.Left(line.GetLength() - 1);
    file.Close();
    return line;
}

void CKiosaSelectView::UpdateDetails()
{
    const CKiosaData* kiosa = GetSelectedKiosa();
    // A live entry is one that is not archived, and an own entry is a live one whose name is a
    // configured user ID. Without a selection both are false. Renaming goes the other way and
    // needs an archived entry, while deleting, settings and guest need only a selection.
    const BOOL live = kiosa && !IsArchivedKey(kiosa->m_strName);
    const BOOL own = live && IsConfiguredUserId(kiosa->m_strName);
    m_PasswordEdit.EnableWindow(live);
    m_DeleteButton.EnableWindow(kiosa != nullptr);
    m_CloseButton.EnableWindow(live);
    m_SettingsButton.EnableWindow(kiosa != nullptr);
    m_RenameButton.EnableWindow(kiosa && !live);
    GetDlgItem(IDC_KSEL_ENTERPASSWORD)->EnableWindow(live);
    m_MaintenanceButton.EnableWindow(own);
    m_GuestButton.EnableWindow(kiosa != nullptr);
    const BOOL hidden = PasswordsHidden();
    // Visibility is settled before ShowDetails writes to the edit, because that write raises
    // EN_CHANGE and OnPasswordChange ignores a hidden edit.
    m_PasswordEdit.ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_KSEL_HIDDEN)->ShowWindow(hidden ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_KSEL_ENTERPASSWORD)->ShowWindow(hidden ? SW_SHOW : SW_HIDE);
    ShowDetails(kiosa);
}

void CKiosaSelectView::ShowDetails(const CKiosaData* kiosa)
{
    // The panel is emptied first so that it does not go on holding the entry shown before.
    m_WalkPanel.RemoveAll(FALSE);
    if (!kiosa) {
        m_PasswordEdit.SetWindowText("");
        SetDlgItemText(IDC_KSEL_HANDLE, "");
        SetDlgItemText(IDC_KSEL_READINGID, "");
        m_InfoEdit.SetWindowText("");
        m_WalkPanel.UpdateControls(FALSE);
        return;
    }
    // The hidden edit never holds the password itself.
    m_PasswordEdit.SetWindowText(PasswordsHidden() ? kHiddenPasswordText : kiosa->m_strPassword.GetString());
    SetDlgItemText(IDC_KSEL_HANDLE, kiosa->m_strHandle1);
    SetDlgItemText(IDC_KSEL_READINGID, kiosa->m_strID1);
    // An archived entry is not added, so UpdateControls then runs on an empty panel.
    if (!IsArchivedKey(kiosa->m_strName))
        m_WalkPanel.AddItem(kArea, kiosa->m_strName, FALSE);
    m_WalkPanel.UpdateControls(FALSE);
    m_InfoEdit.SetWindowText(ReadInfoLine(kiosa->m_strName));
}

void CKiosaSelectView::OnPasswordChange()
{
    CKiosaData* kiosa = GetSelectedKiosa();
    // This also runs when ShowDetails fills a visible edit; the entry shown is the selected one by
    // then, so it receives its own password.
    if (!kiosa || !m_PasswordEdit.IsWindowVisible())
        return;
    CString text;
    m_PasswordEdit.GetWindowText(text);
    // The placeholder text is not stored, so it cannot replace the real password.
    if (text != kHiddenPasswordText)
        kiosa->m_strPassword = text;
}

void CKiosaSelectView::OnWalkModeChanged()
{
    // The panel takes in the new mode before the mark is read from the walk entry. Changing the
    // mark in one row avoids refilling the list.
    m_WalkPanel.UpdateModeButtons(TRUE);
    const CKiosaData* kiosa = GetSelectedKiosa();
    if (!kiosa || IsArchivedKey(kiosa->m_strName))
        return;
    if (const CRoomWalkData* entry = WalkEntry(kiosa->m_strName))
        ReplaceWalkMark(m_List, m_List.GetCurSel(), CRoomWalkData::GetModeText(entry));
}

void CKiosaSelectView::OnIntervalChange()
{
    m_WalkPanel.UpdateInterval(TRUE);
}

void CKiosaSelectView::OnRestrictionChange()
{
    m_WalkPanel.UpdateRestriction(TRUE);
}

void CKiosaSelectView::OnRestrictionSettings()
{
    m_WalkPanel.OnRestrictionSettings();
}

void CKiosaSelectView::OnOpen()
{
    if (const CKiosaData* kiosa = GetSelectedKiosa())
        OpenAreaIndex(kArea, kiosa->m_strName);
}

void CKiosaSelectView::OnUpdateReservation(CCmdUI* pCmdUI)
{
    const CKiosaData* kiosa = GetSelectedKiosa();
    // Upload and download reservations share this test: both need a selected entry that is not
    // archived.
    pCmdUI->Enable(kiosa && !IsArchivedKey(kiosa->m_strName));
}

CString GetKiosaName(const char* id)
{
    const CKiosaList* list = AppKiosaList();
    const CKiosaData* kiosa = list ? list->FindByName(id) : nullptr;
    if (!kiosa)
        return CString();
    // An archived entry's title is returned whole, while a live one's loses its first kTitleOffset
    // bytes.
    if (IsArchivedKey(id))
        return kiosa->m_strTitle;
    const int offset = CKiosaSelectView::kTitleOffset;
    // If the offset were 4, a title of 10 bytes would give its last 6, and one of 4 bytes or fewer
    // an empty name.
    return kiosa->m_strTitle.GetLength() > offset ? kiosa->m_strTitle.Mid(offset) : CString();
}
