/*
 * Shows the application's home-party list in a list box and the selected party's settings in a
 * panel, and writes edits straight back into the list's entries. A row number links the two:
 * FillList adds rows in list order, and GetSelectedHomeParty turns the row back into an entry. A
 * change of selection ends in UpdateDetails, which enables the controls and has ShowDetails fill
 * them. While that runs m_bFilling is set, so the edit handlers ignore the text being put in.
 */
#include "browser/HPSelectView.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "browser/AreaSelectorSupport.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDocument.h"
#include "res/resource.h"
#include "store/HPList.h"

#include <iterator>

namespace {

const char kArea[] = "HP";
constexpr int kListTabStop = 50;

// Only the list grows with the window; the other controls keep their size and follow the bottom
// edge. The constructor takes the count from this array, so a new row needs no other change.
const GrayFormAnchor kAnchors[] = {
    {IDC_HSEL_LIST, kGrayFormStretch},       {IDC_HSEL_INFO, kGrayFormMove},
    {IDC_HSEL_HANDLELABEL, kGrayFormMove},   {IDC_HSEL_READINGID, kGrayFormMove},
    {IDC_HSEL_HANDLE, kGrayFormMove},        {IDC_HSEL_HANDLESET, kGrayFormMove},
    {IDC_HSEL_PASSWORDLABEL, kGrayFormMove}, {IDC_HSEL_PASSWORD, kGrayFormMove},
    {IDC_HSEL_HIDDEN, kGrayFormMove},        {IDC_HSEL_ENTERPASSWORD, kGrayFormMove},
    {IDC_HSEL_TITLELABEL, kGrayFormMove},    {IDC_HSEL_TITLEFORMAT, kGrayFormMove},
    {IDC_HSEL_REPLYLABEL, kGrayFormMove},    {IDC_HSEL_REPLYFORMAT, kGrayFormMove},
    {IDC_HSEL_HELP1, kGrayFormMove},         {IDC_HSEL_HELP2, kGrayFormMove},
    {IDC_HSEL_EXTENDED, kGrayFormMove},      {IDC_HSEL_CUTTITLE, kGrayFormMove},
    {IDC_HSEL_OPEN, kGrayFormMove},          {IDC_HSEL_ADD, kGrayFormMove},
    {IDC_HSEL_DELETE, kGrayFormMove},        {IDC_HSEL_CLOSE, kGrayFormMove},
    {IDC_HSEL_DESCRIPTION, kGrayFormMove},   {IDC_HSEL_ADDTOSELECTOR, kGrayFormMove},
};

// The view asks once, in its constructor, and keeps the raw pointer, so the list must outlive the
// view.
CHPList* AppHPList()
{
    CQuilvexApp* app = GetQuilvexApp();
    return app ? app->m_pHPList.get() : nullptr;
}

BOOL PasswordsHidden()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->HidePasswords;
}

} // namespace

IMPLEMENT_DYNCREATE(CHPSelectView, CGrayFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CHPSelectView, CGrayFormView)
    ON_LBN_SELCHANGE(IDC_HSEL_LIST, UpdateDetails)
    ON_LBN_DBLCLK(IDC_HSEL_LIST, OnOpen)
    ON_BN_CLICKED(IDC_HSEL_OPEN, OnOpen)
    ON_EN_CHANGE(IDC_HSEL_PASSWORD, OnPasswordChange)
    ON_EN_CHANGE(IDC_HSEL_TITLEFORMAT, OnTitleTemplateChange)
    ON_EN_CHANGE(IDC_HSEL_REPLYFORMAT, OnResTitleChange)
    ON_BN_CLICKED(IDC_HSEL_EXTENDED, OnExtendedClick)
    ON_BN_CLICKED(IDC_HSEL_CUTTITLE, OnCutTitleClick)
    ON_BN_CLICKED(IDC_HSEL_ADD, OnAdd)
    ON_BN_CLICKED(IDC_HSEL_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_HSEL_CLOSE, OnCloseHomeParty)
    ON_BN_CLICKED(IDC_HSEL_DESCRIPTION, OnChangeDescription)
    ON_BN_CLICKED(IDC_HSEL_ENTERPASSWORD, OnEnterPassword)
    ON_BN_CLICKED(IDC_HSEL_HANDLESET, OnHandleSettings)
    ON_BN_CLICKED(IDC_HSEL_ADDTOSELECTOR, OnAddToSelector)
    ON_COMMAND(IDM_SEARCH_TEXT, OnSearchString)
END_MESSAGE_MAP()
// clang-format on

CHPSelectView::CHPSelectView()
    : CGrayFormView(IDD_HPSELECT, int(std::size(kAnchors)), kAnchors), m_pHPList(AppHPList())
{
}

void CHPSelectView::DoDataExchange(CDataExchange* pDX)
{
    CGrayFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HSEL_CUTTITLE, m_CutTitleCheck);
    DDX_Control(pDX, IDC_HSEL_DESCRIPTION, m_DescriptionButton);
    DDX_Control(pDX, IDC_HSEL_HANDLESET, m_HandleButton);
    DDX_Control(pDX, IDC_HSEL_ADDTOSELECTOR, m_AddToSelectorButton);
    DDX_Control(pDX, IDC_HSEL_CLOSE, m_CloseButton);
    DDX_Control(pDX, IDC_HSEL_REPLYFORMAT, m_ReplyFormatEdit);
    DDX_Control(pDX, IDC_HSEL_INFO, m_InfoEdit);
    DDX_Control(pDX, IDC_HSEL_TITLEFORMAT, m_TitleFormatEdit);
    DDX_Control(pDX, IDC_HSEL_PASSWORD, m_PasswordEdit);
    DDX_Control(pDX, IDC_HSEL_EXTENDED, m_ExtendedCheck);
    DDX_Control(pDX, IDC_HSEL_DELETE, m_DeleteButton);
    DDX_Control(pDX, IDC_HSEL_LIST, m_List);
}

void CHPSelectView::OnInitialUpdate()
{
    CGrayFormView::OnInitialUpdate();
    if (CDocument* doc = GetDocument())
        doc->SetTitle("ホームパーティ");
}

void CHPSelectView::OnUpdate(CView*, LPARAM, CObject*)
{
    FillList();
}

void CHPSelectView::FillList()
{
    // This is a row number, not a key, so after an insertion it can point at a different party;
    // OnAdd therefore selects its new entry by key afterwards.
    const int remembered = m_List.GetCurSel();
    m_List.ResetContent();
    int tabStop = kListTabStop;
    m_List.SetTabStops(1, &tabStop);
    if (m_pHPList) {
        for (POSITION pos = m_pHPList->GetHeadPosition(); pos;) {
            const auto* party = static_cast<const CHPData*>(m_pHPList->GetNext(pos));
            // Row n must stay entry n of the list, because GetSelectedHomeParty looks the entry up
            // by row; a list box that sorted its strings would break that.
            m_List.AddString(CString("　") + party->m_strKey + "\t" + party->m_strDescription);
        }
    }
    const int selection = ClampSelection(remembered, m_List.GetCount());
    if (selection >= 0)
        m_List.SetCurSel(selection);
    // SetCurSel sends no LBN_SELCHANGE, so the panel is refreshed by hand.
    UpdateDetails();
}

// The entry still belongs to the list, so the pointer must not be used once the party is removed.
// Null means no selection or no list.
CHPData* CHPSelectView::GetSelectedHomeParty() const
{
    const int index = m_List.GetCurSel();
    if (index < 0 || !m_pHPList)
        return nullptr;
    POSITION pos = m_pHPList->FindIndex(index);
    return pos ? static_cast<CHPData*>(m_pHPList->GetAt(pos)) : nullptr;
}

// An unknown key leaves the current selection as it is.
void CHPSelectView::SelectById(const char* id)
{
    if (!m_pHPList)
        return;
    int index = 0;
    for (POSITION pos = m_pHPList->GetHeadPosition(); pos; ++index) {
        if (static_cast<const CHPData*>(m_pHPList->GetNext(pos))->m_strKey == id) {
            m_List.SetCurSel(index);
            UpdateDetails();
            return;
        }
    }
}

void CHPSelectView::SelectHomeParty(const char* area, const char* id)
{
    if (CString(area) == kArea)
        SelectById(id);
}

void CHPSelectView::UpdateDetails()
{
    const CHPData* party = GetSelectedHomeParty();
    // An archived party keeps its information text, deletion and description; what concerns only a
    // live one is disabled below.
    const BOOL live = party && !IsArchivedKey(party->m_strKey);
    m_InfoEdit.EnableWindow(party != nullptr);
    m_DeleteButton.EnableWindow(party != nullptr);
    m_DescriptionButton.EnableWindow(party != nullptr);
    for (CWnd* control : std::initializer_list<CWnd*>{
             &m_PasswordEdit, &m_ExtendedCheck, &m_CloseButton, &m_TitleFormatEdit, &m_ReplyFormatEdit,
             &m_CutTitleCheck, &m_HandleButton, GetDlgItem(IDC_HSEL_ENTERPASSWORD)})
        control->EnableWindow(live);
    // When passwords are hidden, the edit gives way to a substitute control and the button that
    // enters a password.
    const BOOL hidden = PasswordsHidden();
    m_PasswordEdit.ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_HSEL_HIDDEN)->ShowWindow(hidden ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_HSEL_ENTERPASSWORD)->ShowWindow(hidden ? SW_SHOW : SW_HIDE);
    // SetWindowText makes an edit send EN_CHANGE; without this flag the handlers would take the
    // text being filled in for the user's typing and store it.
    m_bFilling = TRUE;
    ShowDetails(party);
    m_bFilling = FALSE;
}

void CHPSelectView::ShowDetails(const CHPData* party)
{
    if (!party) {
        for (CWnd* control : std::initializer_list<CWnd*>{&m_InfoEdit, &m_PasswordEdit, &m_TitleFormatEdit,
                                                          &m_ReplyFormatEdit})
            control->SetWindowText("");
        SetDlgItemText(IDC_HSEL_HANDLE, "");
        SetDlgItemText(IDC_HSEL_READINGID, "");
        m_CutTitleCheck.SetCheck(0);
        return;
    }
    m_InfoEdit.SetWindowText(party->m_strNote);
    // The hidden edit never holds the password itself.
    m_PasswordEdit.SetWindowText(PasswordsHidden() ? kHiddenPasswordText : party->m_strPassword.GetString());
    SetDlgItemText(IDC_HSEL_HANDLE, party->m_strHandle1);
    SetDlgItemText(IDC_HSEL_READINGID, party->m_strID1);
    m_TitleFormatEdit.SetWindowText(party->m_strTitleFormat);
    m_ReplyFormatEdit.SetWindowText(party->m_strReplyTitleFormat);
    m_CutTitleCheck.SetCheck(party->m_bCutTitle ? 1 : 0);
    m_ExtendedCheck.SetCheck(party->m_bExtended ? 1 : 0);
}

void CHPSelectView::OnPasswordChange()
{
    CHPData* party = GetSelectedHomeParty();
    // Text put in by ShowDetails is not the user's, and an edit that is not visible may hold only
    // the placeholder. The comparison below guards the stored password against that placeholder
    // once more.
    if (m_bFilling || !party || !m_PasswordEdit.IsWindowVisible())
        return;
    CString text;
    m_PasswordEdit.GetWindowText(text);
    if (text != kHiddenPasswordText)
        party->m_strPassword = text;
}

void CHPSelectView::OnTitleTemplateChange()
{
    // Runs on each change of the text, so the template is in the entry at once and no confirming
    // step exists.
    if (CHPData* party = GetSelectedHomeParty(); party && !m_bFilling)
        m_TitleFormatEdit.GetWindowText(party->m_strTitleFormat);
}

void CHPSelectView::OnResTitleChange()
{
    if (CHPData* party = GetSelectedHomeParty(); party && !m_bFilling)
        m_ReplyFormatEdit.GetWindowText(party->m_strReplyTitleFormat);
}

void CHPSelectView::OnExtendedClick()
{
    // Needs no m_bFilling check, as SetCheck sends no BN_CLICKED.
    if (CHPData* party = GetSelectedHomeParty())
        party->m_bExtended = m_ExtendedCheck.GetCheck() == 1;
}

void CHPSelectView::OnCutTitleClick()
{
    if (CHPData* party = GetSelectedHomeParty())
        party->m_bCutTitle = m_CutTitleCheck.GetCheck();
}

void CHPSelectView::OnOpen()
{
    if (const CHPData* party = GetSelectedHomeParty())
        OpenAreaIndex(kArea, party->m_strKey);
}

CString GetHomePartyName(const char* key)
{
    // Reads the application's list directly, so it works with no selector window open.
    const CHPList* list = AppHPList();
    const CHPData* party = list ? list->Find(key) : nullptr;
    return party ? party->m_strDescription : CString();
}
