#pragma once
// The terminal window's MDI frame: around the terminal view it carries the status line (the line's
// description), the transfer status bar that replaces it while a B Plus transfer runs, the
// one-line send bar with its history, and the latest-line bar shown while the view is scrolled
// back. It is the terminal document's way to the window.
#include "app/base/QuilvexChildWnd.h"
#include "app/base/WSData.h"
#include "comm/TerminalDialogBar.h"
#include "comm/TerminalDoc.h"
#include "platform/win/CStatusBar.h"

class CTerminalView;

// The terminal window's workspace record. The terminal does not count toward the window limit.
class CTerminalWSData : public CWSData {
    DECLARE_SERIAL(CTerminalWSData)
public:
    CTerminalWSData() { m_bCountsTowardLimit = FALSE; }
    void Serialize(CArchive& ar) override;
    // The main window's "ターミナル" command opens the window again.
    void Reopen() override;

    WORD m_wValue = 100;
};

// The workspace list's first terminal record; a new one at the head when there is none. nullptr
// while the application has no workspace list.
CTerminalWSData* FindTerminalWSData();

class CTerminalFrame : public CQuilvexChildWnd, public CTerminalWindowLink {
    DECLARE_DYNCREATE(CTerminalFrame)
public:
    static constexpr UINT kTransferBarId = 102;
    static constexpr UINT kStatusLineId = 361;
    static constexpr UINT kLatestLineBarId = 1537;
    static constexpr UINT kLatestLineButtonId = 905;
    static constexpr UINT kHistoryPickedId = 107;
    static constexpr UINT kCmdOneLineMode = 32816;
    static constexpr int kHistoryCapacity = 30;

    CTerminalFrame() = default;

    // B Plus shows the transfer bar in place of the status line while a transfer runs.
    void ShowTransferBar(BOOL show);
    // The bars that depend on the view's follow mode, and where the focus goes.
    void UpdateDialogBar();
    CTerminalView* GetTerminalView() const;
    // The first activation attaches the workspace record before the placement is restored.
    void ActivateFrame(int nCmdShow = -1) override;
    CStatusBar& GetStatusLine() { return m_statusLine; }
    CTerminalDialogBar& GetSendBar() { return m_sendBar; }
    CVFDialogBar& GetLatestLineBar() { return m_latestLineBar; }
    CKeyListBox& GetHistoryList() { return m_history; }

    // ---- CTerminalWindowLink ----
    CTerminalFrame* GetTerminalFrame() override { return this; }
    CStatusBar* GetTransferBar() override { return &m_transferBar; }
    void SetStatusLine(const CString& text) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnUpdateNewWindow(CCmdUI* pCmdUI);
    afx_msg void OnSendLine();
    afx_msg void OnOneLineMode();
    afx_msg void OnUpdateOneLineMode(CCmdUI* pCmdUI);
    afx_msg void OnScrollBack();
    afx_msg void ShowHistory();
    afx_msg void OnLatestLine();
    afx_msg void OnHistoryPicked();

    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_transferBar;
    CStatusBar m_statusLine;
    CTerminalDialogBar m_sendBar;
    CVFDialogBar m_latestLineBar;
    CKeyListBox m_history;
    // The document that reaches the window through this frame; unlinked when the frame goes.
    CTerminalDoc* m_pLinkedDoc = nullptr;
};
