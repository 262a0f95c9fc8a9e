#include "autopilot/RestrictionDialog.h"

#include "app/QuilvexApp.h"
#include "autopilot/AccessRestriction.h"

namespace {
const char kNoPattern[] = "(なし)";
} // namespace

BOOL CRestrictionDialog::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_RESTRICTION_PATTERN));
    if (!combo)
        return TRUE;
    combo->AddString(kNoPattern);
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pRestrictionList) {
        for (POSITION pos = app->m_pRestrictionList->GetHeadPosition(); pos;)
            combo->AddString(static_cast<CRestrictionData*>(app->m_pRestrictionList->GetNext(pos))->m_strName);
    }
    const int index = combo->FindStringExact(-1, m_strPatternName);
    combo->SetCurSel(index >= 0 ? index : 0);
    return TRUE;
}

void CRestrictionDialog::OnCancel()
{
    // "閉じる": the pattern shown is the answer.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_RESTRICTION_PATTERN))) {
        const int selected = combo->GetCurSel();
        m_strPatternName = kNoPattern;
        if (selected >= 0)
            combo->GetLBText(selected, m_strPatternName);
    }
    CQvxDialog::OnCancel();
}
