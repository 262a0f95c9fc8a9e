#pragma once
// Dialog 342: the settings the upload wizards apply without asking: the reply-title formats of the
// application's list (a default and one per chosen target), the quoting presets and the folding of
// quoted lines. The list changes at once; the quoting settings are taken on closing, however closed.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

#include <vector>

class CResTitleFormatData;
class CStringList;
class CResTitleFormatList;

class CUpWizardSettingsDlg : public CQvxDialog {
public:
    enum { IDD = 342 };
    explicit CUpWizardSettingsDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

private:
    using Entries = std::vector<CResTitleFormatData*>;

    CResTitleFormatList* GetList() const;
    // Refills the lines, selecting those of select (or, without one, those selected now).
    void RefillList(const Entries* select = nullptr);
    Entries GetSelectedEntries() const;
    BOOL ChangeSelected();
    void DeleteSelected();
    void BuildCandidates(CStringList& candidates) const;
    void CheckQuoteButtons();

    afx_msg void OnAdd();
    afx_msg void OnDefaultChanged();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void UpdateButtons();
    DECLARE_MESSAGE_MAP()

    CButton m_wndWrap;         // 1223
    CButton m_wndNoselLast;    // 571
    CButton m_wndNoselNone;    // 1222
    CButton m_wndNoselAll;     // 569
    CButton m_wndSelSelection; // 574
    CButton m_wndSelLast;      // 575
    CButton m_wndSelNone;      // 572
    CButton m_wndSelAll;       // 573
    CButton m_wndDelete;       // 1212
    CButton m_wndChange;       // 1211
    CButton m_wndAdd;          // 872
    CListBox m_wndSpecific;    // 1207
    CComboBox m_wndDefault;    // 1206
};
