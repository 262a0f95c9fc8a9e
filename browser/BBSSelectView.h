#pragma once
// The BBS selector's form: the themes of the last theme-list read, numbered as on the host's menus,
// the usage guide, and the themes gone from the host whose logs are still on disk; with each
// theme's walk settings and the commands on the chosen one.
#include "autopilot/WalkSettingControls.h"
#include "browser/GrayFormView.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"

class CBBSData;
class CBBSList;

class CBBSSelectView : public CGrayFormView {
    DECLARE_DYNCREATE(CBBSSelectView)
public:
    // Line kinds, tested bit by bit.
    static constexpr WORD kTheme = 1;
    static constexpr WORD kGuide = 2;
    static constexpr WORD kVanished = 0x0C;

    CBBSSelectView();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    void FillList();
    void GetSelectedItem(CBBSData*& item, WORD& kind) const;
    void SelectTheme(const char* area, const char* logFileName);

    CListBox m_List; // 237
    CWalkSettingControls m_WalkPanel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void UpdateButtons();
    afx_msg void OnWalkModeChanged();
    afx_msg void OnIntervalChange();
    afx_msg void OnRestrictionChange();
    afx_msg void OnRestrictionSettings();
    afx_msg void OnOpen();
    afx_msg void OnDelete();
    afx_msg void OnReadThemeList();
    afx_msg void OnAddToSelector();
    afx_msg void OnUpload();
    afx_msg void OnDownload();
    afx_msg void OnUpdateThemeCommand(CCmdUI* pCmdUI);
    afx_msg void OnSearch();
    DECLARE_MESSAGE_MAP()

private:
    CBBSList* m_pBBSList;
    CObArray m_LineItems; // the BBS list's, not owned
    CWordArray m_LineKinds;
};
