#pragma once
// The base of every MDI frame of the program: links the frame to its workspace record, restores
// the record's placement on the first activation and keeps the record current afterwards.
#include "platform/win/CMDIFrameWnd.h"

class CWSData;

class CQuilvexChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CQuilvexChildWnd)
public:
    CQuilvexChildWnd() = default;

    // A derived frame attaches its record before its first activation.
    void ActivateFrame(int nCmdShow = -1) override;
    // Updates all views of the active document, when there is one.
    void UpdateActiveDocument();
    CWSData* GetWSData() const { return m_pWSData; }

protected:
    // Where the record's placement puts the frame, and the show code it asks for.
    int RestorePlacement();
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);

    // A record of the workspace list, not owned; the list unlinks it when it deletes the record.
    CWSData* m_pWSData = nullptr;
    BOOL m_bFirstActivation = TRUE;

    DECLARE_MESSAGE_MAP()

private:
    friend class CWSList;
};
