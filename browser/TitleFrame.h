#pragma once
// The MDI frame of every area document: the article list over the article text in a static
// splitter, an attachment bar, the splitter height per area in a workspace record, the routing of
// commands between the panes, the navigation and service-area commands, the internal notifications
// of area windows and the one-key browse actions.
#include "app/base/QuilvexChildWnd.h"
#include "app/base/VFDialogBar.h"
#include "app/base/WSData.h"
#include "platform/win/CSplitterWnd.h"

class CTextView;
class CTitleView;

class CTitleSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CTitleSplitterWnd)
public:
    CTitleSplitterWnd() = default;

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()
};

// A title window's record: after the CWSData fields WORD 0, the area, the room and the WORD height
// of the upper pane.
class CTitleWSData : public CWSData {
    DECLARE_SERIAL(CTitleWSData)
public:
    CTitleWSData() = default;
    void Serialize(CArchive& ar) override;
    // Opens the area's title window again.
    void Reopen() override;

    CString m_strArea;
    CString m_strRoom;
    int m_nRowHeight = 100;
};

class CTitleFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CTitleFrame)
public:
    CTitleFrame();
    ~CTitleFrame() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void ActivateFrame(int nCmdShow = -1) override;

    CTitleView* GetTitlePane();
    CTextView* GetTextPane();
    // Called by the title view at every size change.
    void RecordSplitterHeight();
    // The attachment notice shown in the bar; NULL hides the bar.
    void ShowAttachmentBar(const char* text);
    // One-key browse action 0-27; FALSE stops the key's further actions.
    BOOL ExecuteAction(int action);

    // The record of (area, room), moved to the head of the workspace list, or a new one there.
    static CTitleWSData* FindOrAddTitleWS(const CString& area, const CString& room);
    // The text selected in the text pane of the active MDI child when that child is a window of
    // the document; empty otherwise. It seeds the document's search and article-number dialogs.
    static CString GetActiveTitleText(CDocument* doc);

    CSplitterWnd& GetSplitter() { return m_wndSplitter; }
    CVFDialogBar& GetAttachmentBar() { return m_wndAttachmentBar; }

    static constexpr int kNewRowHeight = 100;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;

    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnInternalNotification(WPARAM wParam, LPARAM lParam);
    afx_msg void OnToggleTree();
    afx_msg void OnUpdateTree(CCmdUI* pCmdUI);
    afx_msg void OnNextArticleImmediate();
    afx_msg void OnPrevArticleImmediate();
    afx_msg void OnUpdateArticleImmediate(CCmdUI* pCmdUI);
    afx_msg void OnNextArticle();
    afx_msg void OnPrevArticle();
    afx_msg void OnNextArticleExpress();
    afx_msg void OnCommentTarget();
    afx_msg void OnUpdateCommentTarget(CCmdUI* pCmdUI);
    afx_msg void OnArticleByNumber();
    afx_msg void OnUpdateArticleByNumber(CCmdUI* pCmdUI);
    afx_msg void OnForum();
    afx_msg void OnHomeParty();
    afx_msg void OnKiosa();
    afx_msg void OnClipping();
    afx_msg void OnBBS();
    afx_msg void OnWalkSettings();
    DECLARE_MESSAGE_MAP()

private:
    // The actions of the one-key table that are not navigation commands.
    BOOL ExecuteMarkToggle(int kind);
    // Brings up the selector of the template; the commands then let it select this window's area
    // when it is one of the selector's.
    void ShowSelector(UINT templateId);
    void GetAreaAndRoom(CString& area, CString& room);

    CTitleSplitterWnd m_wndSplitter;
    CVFDialogBar m_wndAttachmentBar;
};
