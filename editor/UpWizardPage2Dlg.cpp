/*
 * Lets the user choose or write a header, a footer and a quote mark, and remembers the choice for
 * each room. SetTexts must run before the dialog opens: it loads the templates, finds the room and
 * makes the room's choice the current one. The combos then work on m_strHeader and m_strFooter,
 * with a preview of the filled-in template below each. Rooms refer to templates by index, so each
 * insertion or removal must be passed on to them. Changes are saved in OnOK, not before.
 */
#include "editor/UpWizardPage2Dlg.h"

#include "editor/WizardSupport.h"
#include "platform/win/AfxControls.h"

namespace {
constexpr int kHeaderCombo = 246;
constexpr int kFooterCombo = 247;
constexpr int kHeaderPreview = 252;
constexpr int kFooterPreview = 251;
constexpr int kQuoteEdit = 302;
constexpr int kDeleteButton = 137;
constexpr int kBackButton = 265;

// Guards indexes read from the file; with an empty history no index passes.
bool NamesEntry(int index, const CHistoryStringArray& history)
{
    return index >= 0 && index < history.GetSize();
}
} // namespace

BEGIN_MESSAGE_MAP(CUpWizardPage2Dlg, CQvxDialog)
    ON_CBN_EDITCHANGE(kHeaderCombo, OnHeaderEdited)
    ON_CBN_EDITCHANGE(kFooterCombo, OnFooterEdited)
    ON_CBN_SELCHANGE(kHeaderCombo, OnHeaderSelected)
    ON_CBN_SELCHANGE(kFooterCombo, OnFooterSelected)
    ON_CONTROL(CBN_SETFOCUS, kHeaderCombo, OnHeaderFocus)
    ON_CONTROL(CBN_SETFOCUS, kFooterCombo, OnFooterFocus)
    ON_EN_SETFOCUS(kHeaderPreview, OnEditFocus)
    ON_EN_SETFOCUS(kFooterPreview, OnEditFocus)
    ON_EN_SETFOCUS(kQuoteEdit, OnEditFocus)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
    ON_BN_CLICKED(kBackButton, OnBack)
END_MESSAGE_MAP()

CUpWizardPage2Dlg::CUpWizardPage2Dlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CUpWizardPage2Dlg::SetTexts(const CString& ownId, const CString& area, const CString& subArea, int reply,
                                 const CString& partnerHandle, const CString& partnerId,
                                 const CString& ownHandle, const CString& sourceNumber)
{
    m_Templates.LoadSave(FALSE);
    m_Values.m_strOwnId = ownId;
    // The handle used in this forum goes first; the user's general name stands in when there is
    // none.
    m_Values.m_strOwnHandle = ownHandle.IsEmpty() ? GetUserNameOf(ownId) : ownHandle;
    m_Values.m_strPartnerHandle = partnerHandle;
    m_Values.m_strPartnerId = partnerId;
    m_Values.m_strSourceNumber = sourceNumber;
    m_Values.m_strArea = area;
    m_Values.m_strSubArea = subArea;
    // Taken once, so the time does not move on while the dialog is open.
    m_Values.m_Moment = CTime::GetCurrentTime();
    // The room is given the current choice, and its own values then replace that choice below.
    m_pRoom = m_Templates.m_Rooms.SetRoom(ownId, area, subArea, reply, m_Templates.m_Headers.m_nCurrent,
                                          m_Templates.m_Footers.m_nCurrent, m_Templates.m_strQuoteMark);
    // An index that names no template (a damaged file) counts as none.
    if (NamesEntry(m_pRoom->m_nHeader, m_Templates.m_Headers))
        m_Templates.m_Headers.m_nCurrent = m_pRoom->m_nHeader;
    if (NamesEntry(m_pRoom->m_nFooter, m_Templates.m_Footers))
        m_Templates.m_Footers.m_nCurrent = m_pRoom->m_nFooter;
    m_Templates.m_strQuoteMark = m_pRoom->m_strQuoteMark;
}

void CUpWizardPage2Dlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHeaderCombo, m_HeaderCombo);
    DDX_Control(pDX, kFooterCombo, m_FooterCombo);
    DDX_CBString(pDX, kHeaderCombo, m_strHeader);
    DDX_CBString(pDX, kFooterCombo, m_strFooter);
    DDX_Text(pDX, kQuoteEdit, m_strQuoteMark);
}

BOOL CUpWizardPage2Dlg::OnInitDialog()
{
    // Set before the base call, whose data exchange writes it to the edit control.
    m_strQuoteMark = m_Templates.m_strQuoteMark;
    CQvxDialog::OnInitDialog();
    for (int id : {kHeaderPreview, kFooterPreview})
        SendDlgItemMessage(id, EM_SETREADONLY, TRUE, 0);
    // Each combo is filled before its preview is made, because UpdatePreview reads the text back
    // from the controls.
    FillCombo(kHeaderCombo, m_Templates.m_Headers);
    UpdatePreview(kHeaderCombo);
    FillCombo(kFooterCombo, m_Templates.m_Footers);
    UpdatePreview(kFooterCombo);
    if (CWnd* first = GetDlgItem(kHeaderCombo))
        GotoDlgCtrl(first);
    return FALSE; // the focus is set
}

void CUpWizardPage2Dlg::FillCombo(int id, const CHistoryStringArray& history)
{
    FillHistoryCombo(&Combo(id), history);
}

void CUpWizardPage2Dlg::UpdatePreview(int comboId)
{
    UpdateData(TRUE);
    const bool header = comboId == kHeaderCombo;
    SetDlgItemText(header ? kHeaderPreview : kFooterPreview, FillTemplate(header ? m_strHeader : m_strFooter));
}

// On a selection change the edit part of the combo still shows the old text, so the new one is
// taken from the list and not through UpdateData as in UpdatePreview.
void CUpWizardPage2Dlg::OnTemplateSelected(int comboId)
{
    CComboBox& combo = Combo(comboId);
    CString text;
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    const bool header = comboId == kHeaderCombo;
    (header ? m_strHeader : m_strFooter) = text;
    SetDlgItemText(header ? kHeaderPreview : kFooterPreview, FillTemplate(text));
}

// A click on the delete button takes the focus away from the combo, so the combo is noted here for
// OnDelete.
void CUpWizardPage2Dlg::OnComboFocus(int comboId)
{
    m_nLastFocused = comboId;
    if (CWnd* button = GetDlgItem(kDeleteButton))
        button->EnableWindow(TRUE);
}

void CUpWizardPage2Dlg::OnHeaderEdited()
{
    UpdatePreview(kHeaderCombo);
}

void CUpWizardPage2Dlg::OnFooterEdited()
{
    UpdatePreview(kFooterCombo);
}

void CUpWizardPage2Dlg::OnHeaderSelected()
{
    OnTemplateSelected(kHeaderCombo);
}

void CUpWizardPage2Dlg::OnFooterSelected()
{
    OnTemplateSelected(kFooterCombo);
}

void CUpWizardPage2Dlg::OnHeaderFocus()
{
    OnComboFocus(kHeaderCombo);
}

void CUpWizardPage2Dlg::OnFooterFocus()
{
    OnComboFocus(kFooterCombo);
}

void CUpWizardPage2Dlg::OnEditFocus()
{
    // None of these edit controls holds a template to delete; -1 makes OnDelete return at once.
    m_nLastFocused = -1;
    if (CWnd* button = GetDlgItem(kDeleteButton))
        button->EnableWindow(FALSE);
}

void CUpWizardPage2Dlg::OnDelete()
{
    if (!UpdateData(TRUE) || m_nLastFocused < 0)
        return;
    const bool header = m_nLastFocused == kHeaderCombo;
    CHistoryStringArray& history = header ? m_Templates.m_Headers : m_Templates.m_Footers;
    const int removed = history.Remove(header ? m_strHeader : m_strFooter);
    // A negative result means that the text was not in the history. Otherwise the rooms are told
    // the index, since the templates behind it have moved up.
    if (removed >= 0) {
        if (header)
            m_Templates.m_Rooms.OnHeaderRemoved(removed);
        else
            m_Templates.m_Rooms.OnFooterRemoved(removed);
    }
    // Refilled even if nothing was removed, so the list and the preview match the history again.
    FillCombo(m_nLastFocused, history);
    UpdatePreview(m_nLastFocused);
    if (CWnd* combo = GetDlgItem(m_nLastFocused))
        GotoDlgCtrl(combo);
}

void CUpWizardPage2Dlg::OnOK()
{
    // Without a room from SetTexts there is nowhere to store the choice, and the dialog stays
    // open.
    if (!m_pRoom || !UpdateData(TRUE))
        return;
    m_Templates.m_strQuoteMark = m_strQuoteMark;
    const int header = m_Templates.m_Headers.SelectOrAdd(m_strHeader);
    // A negative result means that the text was new and now stands at index 0. The rooms must be
    // told before this room gets its 0: the other way round, that fresh 0 would be moved on to 1
    // with the older indexes.
    if (header < 0)
        m_Templates.m_Rooms.OnHeaderInserted(0);
    m_pRoom->m_nHeader = header < 0 ? 0 : header;
    const int footer = m_Templates.m_Footers.SelectOrAdd(m_strFooter);
    if (footer < 0)
        m_Templates.m_Rooms.OnFooterInserted(0);
    m_pRoom->m_nFooter = footer < 0 ? 0 : footer;
    m_pRoom->m_strQuoteMark = m_strQuoteMark;
    m_Templates.LoadSave(TRUE); // a failed save is reported; the texts go on
    EndDialog(IDOK);
}

// Ends with a code of its own, which tells the caller to go back to page 1. The choice made here
// is not stored.
void CUpWizardPage2Dlg::OnBack()
{
    EndDialog(int(kBack));
}
