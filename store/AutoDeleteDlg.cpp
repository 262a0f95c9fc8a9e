/*
 * Edits two automatic-deletion settings side by side: the default shared by a kind of window and
 * the own setting of one named window. Init copies both from the list into m_Common and m_Own, so
 * it has to run before the dialog is shown. Every click reads the controls into these copies and
 * fills the controls again from them. The list itself changes only in Apply, which the OK and list
 * buttons call, so cancelling leaves it as it was.
 */
#include "store/AutoDeleteDlg.h"

#include "core/AreaCodes.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include <memory>

namespace {

constexpr int kCommonGroup = 1186;
constexpr int kWindowName = 790;
constexpr int kOwnCheck = 776;
constexpr int kListButton = 1189;
constexpr int kOwnLabelFirst = 783;
constexpr int kOwnLabelLast = 788;

} // namespace

const CAutoDeleteDlg::PartIds CAutoDeleteDlg::kCommonIds = {779, 780, 781, 782, 739, 570, 738, 746, 747, 741};
const CAutoDeleteDlg::PartIds CAutoDeleteDlg::kOwnIds = {569, 740, 748, 749, 742, 571, 743, 750, 751, 752};

// Only edit boxes send EN_CHANGE, so button ids inside the range 739 to 752, such as 746, never
// reach OnDaysChanged.
BEGIN_MESSAGE_MAP(CAutoDeleteDlg, CQvxDialog)
    ON_BN_CLICKED(781, OnDeletionClicked)
    ON_BN_CLICKED(782, OnDeletionClicked)
    ON_BN_CLICKED(746, OnDeletionClicked)
    ON_BN_CLICKED(747, OnDeletionClicked)
    ON_BN_CLICKED(748, OnDeletionClicked)
    ON_BN_CLICKED(749, OnDeletionClicked)
    ON_BN_CLICKED(750, OnDeletionClicked)
    ON_BN_CLICKED(751, OnDeletionClicked)
    ON_BN_CLICKED(kOwnCheck, OnOwnSettingClicked)
    ON_BN_CLICKED(kListButton, OnShowList)
    ON_CONTROL_RANGE(EN_CHANGE, 739, 752, OnDaysChanged)
END_MESSAGE_MAP()

CAutoDeleteDlg::CAutoDeleteDlg(CAutoDeleteList* pList, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pList(pList)
{
}

// Without a stored own setting, m_Own starts as a copy of the default under this window's area and
// name, so ticking the own check box begins from the default's values.
void CAutoDeleteDlg::Init(const char* area, const char* name)
{
    m_strArea = area;
    m_strName = name;
    m_strKindName = GetAreaKindName(m_strArea, m_strName);
    const CAutoDeleteData* kindDefault = m_pList->FindArea(area, name);
    m_Common = kindDefault ? *kindDefault : CAutoDeleteData();
    m_Own = m_Common;
    m_Own.m_strArea = m_strArea;
    m_Own.m_strName = m_strName;
    m_bOwnSetting = FALSE;
    m_bHasName = !m_strName.IsEmpty();
    if (m_bHasName) {
        if (const CAutoDeleteData* own = m_pList->Find(area, name, FALSE)) {
            m_Own = *own;
            m_bOwnSetting = TRUE;
        }
    }
}

// Stores the leading digits even when it answers FALSE: "12a" gives 12 and FALSE. Empty text gives
// 0 and TRUE.
BOOL CAutoDeleteDlg::ParseDays(const char* text, short& days)
{
    long value = 0;
    const char* p = text;
    // Stops growing once value reaches 32767, so long input can't overflow: "400000" stays at
    // 40000 after five digits and is then cut to 32767.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value < 32767 ? value * 10 + (*p - '0') : value;
    // The field is signed 16-bit: more days than it holds keep the article as long as it can.
    days = short(value > 32767 ? 32767 : value);
    return *p == '\0';
}

BOOL CAutoDeleteDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kCommonGroup, "全ての｢" + m_strKindName + "ｳｨﾝﾄﾞｳ｣共通のﾃﾞﾌｫﾙﾄ設定");
    SetDlgItemText(kWindowName, GetAreaDisplayName(m_strArea, m_strName, 0));
    CheckDlgButton(kOwnCheck, m_bOwnSetting ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* check = GetDlgItem(kOwnCheck))
        check->EnableWindow(m_bHasName);
    FillControls();
    return result;
}

// Negative days mean no deletion: the box is disabled and shows kDefaultDays, which ReadPart picks
// up if "yes" is clicked next.
void CAutoDeleteDlg::FillPart(const PartIds& ids, const CAutoDeleteData& data)
{
    auto fill = [this](int save, int del, int no, int yes, int edit, int mark, short days) {
        CheckDlgButton(save, mark ? BST_UNCHECKED : BST_CHECKED);
        CheckDlgButton(del, mark ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(no, days < 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(yes, days < 0 ? BST_UNCHECKED : BST_CHECKED);
        CString text;
        text.Format("%d", int(days < 0 ? kDefaultDays : days));
        SetDlgItemText(edit, text);
        if (CWnd* box = GetDlgItem(edit))
            box->EnableWindow(days >= 0);
    };
    fill(ids.textSave, ids.textDelete, ids.textNo, ids.textYes, ids.textDays, data.m_nTextMark,
         data.m_nTextDays);
    fill(ids.titleSave, ids.titleDelete, ids.titleNo, ids.titleYes, ids.titleDays, data.m_nTitleOnlyMark,
         data.m_nTitleOnlyDays);
}

// Reverses FillPart. With "no" checked the days become -1 and the number in the box is dropped, so
// the next fill shows kDefaultDays again.
void CAutoDeleteDlg::ReadPart(const PartIds& ids, CAutoDeleteData& data)
{
    auto read = [this](int del, int yes, int edit, int& mark, short& days) {
        mark = IsDlgButtonChecked(del) == BST_CHECKED ? 1 : 0;
        if (IsDlgButtonChecked(yes) == BST_CHECKED) {
            CString text;
            GetDlgItemText(edit, text);
            ParseDays(text, days);
        } else {
            days = -1;
        }
    };
    read(ids.textDelete, ids.textYes, ids.textDays, data.m_nTextMark, data.m_nTextDays);
    read(ids.titleDelete, ids.titleYes, ids.titleDays, data.m_nTitleOnlyMark, data.m_nTitleOnlyDays);
}

void CAutoDeleteDlg::FillControls()
{
    FillPart(kCommonIds, m_Common);
    FillPart(kOwnIds, m_Own);
    const int show = m_bOwnSetting ? SW_SHOW : SW_HIDE;
    const PartIds& own = kOwnIds;
    for (int id : {own.textSave, own.textDelete, own.textNo, own.textYes, own.textDays, own.titleSave,
                   own.titleDelete, own.titleNo, own.titleYes, own.titleDays})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
    for (int id = kOwnLabelFirst; id <= kOwnLabelLast; ++id)
        if (CWnd* label = GetDlgItem(id))
            label->ShowWindow(show);
}

// The own part is read even while hidden, since hidden controls keep their state; its values
// survive unticking and ticking the check box.
void CAutoDeleteDlg::ReadControls()
{
    ReadPart(kCommonIds, m_Common);
    ReadPart(kOwnIds, m_Own);
}

void CAutoDeleteDlg::OnDeletionClicked()
{
    ReadControls();
    FillControls();
}

void CAutoDeleteDlg::OnOwnSettingClicked()
{
    // Must come before FillControls, which overwrites every box and would lose what was just
    // typed.
    ReadControls();
    m_bOwnSetting = IsDlgButtonChecked(kOwnCheck) == BST_CHECKED;
    FillControls();
}

// Only checks the text; the number is taken later by ReadControls. It also runs when FillPart sets
// a box, but the digits written there always pass.
void CAutoDeleteDlg::OnDaysChanged(UINT id)
{
    CString text;
    GetDlgItemText(int(id), text);
    short days = 0;
    if (!ParseDays(text, days)) {
        AfxMessageBox(IDS_10387, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* box = GetDlgItem(int(id)))
            box->SetFocus();
    }
}

// The default is updated only if the list has one. The own setting is then removed, overwritten in
// place or added, and an added record is handed over to the list.
void CAutoDeleteDlg::Apply()
{
    ReadControls();
    if (CAutoDeleteData* kindDefault = m_pList->FindArea(m_strArea, m_strName)) {
        // The pair of the default stays as it is.
        const CString area = kindDefault->m_strArea, name = kindDefault->m_strName;
        *kindDefault = m_Common;
        kindDefault->m_strArea = area;
        kindDefault->m_strName = name;
    }
    if (!m_bOwnSetting) {
        m_pList->Remove(m_strArea, m_strName);
        return;
    }
    m_Own.m_strArea = m_strArea;
    m_Own.m_strName = m_strName;
    if (CAutoDeleteData* own = m_pList->Find(m_strArea, m_strName, FALSE))
        *own = m_Own;
    else
        m_pList->AddTail(std::make_unique<CAutoDeleteData>(m_Own).release());
}

void CAutoDeleteDlg::OnOK()
{
    Apply();
    EndDialog(IDOK);
}

// Stores the changes and closes with IDOK just as OK does; m_bShowList is what tells the two apart
// afterwards.
void CAutoDeleteDlg::OnShowList()
{
    m_bShowList = TRUE;
    Apply();
    EndDialog(IDOK);
}
