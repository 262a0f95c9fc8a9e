#pragma once
// The clipping selector's form: the configured user IDs and, for the chosen one, the clipping
// holders the clipping list knows, with each holder's walk settings and the commands on it.
#include "autopilot/WalkSettingControls.h"
#include "browser/GrayFormView.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"

class CClipData;
class CClipList;

class CClipSelectView : public CGrayFormView {
    DECLARE_DYNCREATE(CClipSelectView)
public:
    CClipSelectView();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    afx_msg void FillLists();
    void SelectHolder(const char* area, const char* fileName);

    CListBox m_IdList;     // 702
    CListBox m_HolderList; // 697
    CWalkSettingControls m_WalkPanel;
    CString m_strCurrentID;
    CClipData* m_pCurrentHolder = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void UpdateControls();
    afx_msg void OnWalkModeChanged();
    afx_msg void OnIntervalChange();
    afx_msg void OnRestrictionChange();
    afx_msg void OnRestrictionSettings();
    afx_msg void OnOpen();
    afx_msg void OnDelete();
    afx_msg void OnReadHolderNames();
    afx_msg void OnAddToSelector();
    afx_msg void OnDownload();
    afx_msg void OnUpdateDownload(CCmdUI* pCmdUI);
    afx_msg void OnSearch();
    DECLARE_MESSAGE_MAP()

private:
    CClipList* m_pClipList;
    CObArray m_LineHolders; // the clipping list's, not owned
};
