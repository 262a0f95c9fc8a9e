#pragma once
// Dialog 249: the automatic-deletion setting of one window and the default of its kind. It edits
// copies and puts them into the list only on OK (or the list button).
#include "app/base/QvxDialog.h"
#include "store/AutoDeleteList.h"

class CAutoDeleteDlg : public CQvxDialog {
public:
    enum { IDD = 249 };
    // The days an edit box shows while its deletion is off.
    static constexpr short kDefaultDays = 14;

    explicit CAutoDeleteDlg(CAutoDeleteList* pList, CWnd* pParentWnd = nullptr);
    void Init(const char* area, const char* name);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Leading decimal digits of text, at most 32767; FALSE when anything else follows them.
    static BOOL ParseDays(const char* text, short& days);

    CAutoDeleteData m_Common;
    CAutoDeleteData m_Own;
    BOOL m_bOwnSetting = FALSE;
    // Set by the list button: the caller opens the list of every setting next.
    BOOL m_bShowList = FALSE;

    struct PartIds {
        int textSave, textDelete, textNo, textYes, textDays;
        int titleSave, titleDelete, titleNo, titleYes, titleDays;
    };
    static const PartIds kCommonIds;
    static const PartIds kOwnIds;

protected:
    afx_msg void OnDeletionClicked();
    afx_msg void OnOwnSettingClicked();
    afx_msg void OnShowList();
    afx_msg void OnDaysChanged(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void FillPart(const PartIds& ids, const CAutoDeleteData& data);
    void ReadPart(const PartIds& ids, CAutoDeleteData& data);
    void FillControls();
    void ReadControls();
    void Apply();

    CAutoDeleteList* m_pList;
    CString m_strArea;
    CString m_strName;
    CString m_strKindName;
    BOOL m_bHasName = FALSE;
};
