#pragma once
// Page 2 of every upload wizard (dialog 145): the header and footer templates with their live
// previews and the quote mark, remembered per target in UPHEADER.DAT.
#include "app/base/QvxDialog.h"
#include "editor/MailWizardData.h"
#include "editor/WizardTemplate.h"
#include "platform/win/AfxControls.h"

class CUpWizardPage2Dlg : public CQvxDialog {
public:
    enum { IDD = 145 };
    // The dialog result of the back button: page 1 shows again.
    static constexpr INT_PTR kBack = 265;

    explicit CUpWizardPage2Dlg(CWnd* pParentWnd = nullptr);

    // Prepares the page for one target before DoModal: UPHEADER.DAT read, the target's entry found
    // or made from the choices confirmed last, the moment taken.
    void SetTexts(const CString& ownId, const CString& area, const CString& subArea, int reply,
                  const CString& partnerHandle, const CString& partnerId, const CString& ownHandle,
                  const CString& sourceNumber);

    // After IDOK: the expanded templates, each empty or ending with CR LF.
    CString GetHeaderText() const { return FillTemplate(m_strHeader); }
    CString GetFooterText() const { return FillTemplate(m_strFooter); }
    CString FillTemplate(const CString& text) const { return m_Values.FillTemplate(text); }
    // One piece of a template up to its next field marker (see CWizardTemplate).
    CString ExpandPiece(const char*& cursor, const char* end, int& alignment, int& width) const
    {
        return m_Values.ExpandPiece(cursor, end, alignment, width);
    }

    BOOL OnInitDialog() override;

    CString m_strQuoteMark; // 302; read by page 1 after IDOK
    CMailWizardData m_Templates;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Fills the combo box from the history, its current entry selected.
    void FillCombo(int id, const CHistoryStringArray& history);
    CComboBox& Combo(int id) { return id == 246 ? m_HeaderCombo : m_FooterCombo; }
    void UpdatePreview(int comboId);
    void OnTemplateSelected(int comboId);
    void OnComboFocus(int comboId);

    afx_msg void OnHeaderEdited();
    afx_msg void OnFooterEdited();
    afx_msg void OnHeaderSelected();
    afx_msg void OnFooterSelected();
    afx_msg void OnHeaderFocus();
    afx_msg void OnFooterFocus();
    afx_msg void OnEditFocus();
    afx_msg void OnDelete();
    afx_msg void OnBack();
    DECLARE_MESSAGE_MAP()

    CComboBox m_HeaderCombo;  // 246
    CComboBox m_FooterCombo;  // 247
    CWizardTemplate m_Values; // the writer, the partner, the target and the moment
    CString m_strHeader;      // 246
    CString m_strFooter;      // 247
    int m_nLastFocused = -1;  // 246 or 247 while a combo box had the focus last
    CMailWizardRoomData* m_pRoom = nullptr; // the target's entry, owned by m_Templates
};
