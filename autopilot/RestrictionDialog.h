#pragma once
// Dialog 209, the access-restriction patterns: made, deleted, renamed and edited directly in the
// application's list, every change live. It always ends through "閉じる", which gives the pattern
// shown back to the walk settings that opened it.
#include "app/SwitchButtons.h"
#include "app/base/QvxDialog.h"
#include "autopilot/AccessRestriction.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"

class CRestrictionDialog : public CQvxDialog {
public:
    enum { IDD = IDD_RESTRICTION };
    explicit CRestrictionDialog(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // Decimal leading digits of text, at most 32767 so that the 16-bit field never wraps; none: 0.
    static short ParseInterval(const char* text);

    // In: the pattern to show first; out: the pattern shown when the dialog closed, or "(なし)".
    CString m_strPatternName;

protected:
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelectionChange();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnRename();
    DECLARE_MESSAGE_MAP()

private:
    void FillNames(int select);
    void Show();
    void Save();
    // Asks for a name; FALSE after a refusal or Cancel. own is the pattern being renamed, if any.
    BOOL AskName(CString& name, BOOL renaming);
    CRestrictionData* PatternAt(int index) const;
    CComboBox* Combo(UINT id);
    void ShowControl(UINT id, BOOL show);

    CSwitchButtons m_weekGrid;
    CSwitchButtons m_dateGrid;
    CSwitchButtons m_legendGrid;
    CRestrictionList* m_pList = nullptr;
    CRestrictionData* m_pCurrent = nullptr;
    BOOL m_bUpdating = FALSE;
};
