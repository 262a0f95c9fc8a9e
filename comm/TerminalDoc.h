#pragma once
// The terminal window's document, the hub of the online side: it owns the line, the B Plus engine,
// both kanji filters, the session log and the root autopilot. Its pump is the only reader of the
// line; its send path is where every autopilot command and the user's typing end.
#include "core/BigDWordArray.h"
#include "core/ShareFile.h"
#include "platform/base/GlobalMemory.h"
#include "platform/win/CDocument.h"
#include <memory>
#include <string>
#include <vector>

class CAutoPilot;
class CBPlus;
class CCmdUI;
class CCommLine;
class CKanjiConversionFilter;
class CStatusBar;
class CTerminalFrame;

// What the document needs of the terminal window; the terminal frame provides it. Without one
// (before the window exists, in tests) nothing is shown and the window never has to close.
class CTerminalWindowLink {
public:
    virtual CTerminalFrame* GetTerminalFrame() = 0;
    virtual CStatusBar* GetTransferBar() = 0;
    // The frame's status line (control 361).
    virtual void SetStatusLine(const CString& text) = 0;

protected:
    ~CTerminalWindowLink() = default;
};

// A copy of in where each BS takes away the byte before it (one byte, also of a double-byte
// character).
void ApplyBackspaces(CString& out, LPCSTR in);

class CTerminalDoc : public CDocument {
    DECLARE_DYNCREATE(CTerminalDoc)
public:
    // Update hints for the views.
    static constexpr LPARAM kHintNewText = LPARAM(0x80000000u);
    static constexpr LPARAM kHintBusyChanged = 0x10000000;
    static constexpr int kMaxPendingLine = 30000;
    static constexpr DWORD kEnqQuietMs = 3000;
    static constexpr int kReceiveBlock = 4096;
    static constexpr DWORD kNoCarrierQuietMs = 3000;
    static constexpr DWORD kOfflineFlushMs = 3000;
    static constexpr int kRowColumns = 80;
    static constexpr int kLogoffWatchLines = 4;

    CTerminalDoc();
    ~CTerminalDoc() override;
    CTerminalDoc(const CTerminalDoc&) = delete;
    CTerminalDoc& operator=(const CTerminalDoc&) = delete;

    BOOL OnNewDocument() override;
    void SetWindowLink(CTerminalWindowLink* link) { m_pWindowLink = link; }

    // ---- The pump ----
    void PollGuarded();
    void Poll();

    // ---- Autopilots ----
    void StartAutoPilot(CAutoPilot* ap, BOOL unattended);
    void StopAutoPilot();
    void BeginBusy();
    void EndBusy();
    // From CAutoPilot::ExpectBPlus: the next ENQ starts the transfer at once.
    void ArmBPlus(int mode, const CString& path);

    // ---- Sending ----
    int Send(const BYTE* data, int n);
    BOOL SendText(const BYTE* data, int n);
    void ShowLocalText(const CString& text);
    void SetKanjiCode(LPCSTR name);

    // ---- Session log and display rows ----
    void AddLine();
    void FlushSessionLog();
    int GetLoggedRowCount() const { return m_rowIndex.m_nSize; }
    int GetRowCount();
    CString GetLine(int row, BOOL* more);
    void SplitPendingLine(CStringList* rows);
    int GetSelectionLength(int row1, int col1, int row2, int col2);
    void CopySelection(char* out, int row1, int col1, int row2, int col2);

    // ---- Commands ----
    BOOL SaveModified() override;
    void OnDisconnect();
    void OnSendBreak();
    void OnAbortAutoPilot();
    void OnAbortTransfer();
    void OnSendTextFile();
    // Takes the block: it goes to the upload, or is freed when nothing is sent.
    void SendClipboardText(HGLOBAL text);
    // A dial-up networking event (WM_RASDIALEVENT) for the telnet line.
    void OnRasDialEvent(WPARAM wParam, LPARAM lParam);
    void OnUpdateLineIdle(CCmdUI* pCmdUI);
    void OnUpdateAbortAutoPilot(CCmdUI* pCmdUI);
    void OnUpdateBPlusRunning(CCmdUI* pCmdUI);
    void OnUpdateOnline(CCmdUI* pCmdUI);
    void OnUpdateAutoIndicator(CCmdUI* pCmdUI);
    void OnUpdateConnectTime(CCmdUI* pCmdUI);

    // ---- State for the autopilots, the view and the frame ----
    // The address the autopilots keep: a dialler stores the line it made through it.
    CCommLine** GetLineSlot() { return &m_pLine; }
    CCommLine* GetCommLine() const { return m_pLine; }
    CAutoPilot* GetAutoPilot() const { return m_pAutoPilot.get(); }
    // The deepest running autopilot (null when none runs).
    CAutoPilot* GetDeepestAutoPilot() const;
    CBPlus* GetBPlus() const { return m_pBPlus.get(); }
    BOOL IsBPlusRunning() const { return m_bBPlusRunning; }
    int GetBusyCount() const { return m_nBusy; }
    const CString& GetPendingLine() const { return m_strPendingLine; }
    BOOL IsCloseRequested() const { return m_bCloseRequested; }
    void SetAccessEstablished(BOOL established) { m_bAccessEstablished = established; }
    BOOL IsAccessEstablished() const { return m_bAccessEstablished; }
    const CString& GetSessionLogPath() const { return m_strSessionLogPath; }
    int GetLogoffWatch() const { return m_nLogoffWatch; }
    // The last line the user typed with no autopilot running, complete with its CR.
    const CString& GetLastTypedLine() const { return m_strLastTypedLine; }
    int GetModalDepth() const { return m_nModalDepth; }
    void BeginModal() { ++m_nModalDepth; }
    void EndModal() { --m_nModalDepth; }

private:
    void UpdateStatusText();
    void CheckLineTimeouts(DWORD now);
    void CheckConnectionLost();
    void RefreshMainStatusBar(DWORD now);
    void StartBPlus();
    void EndBPlus();
    // A byte of what the host still sends for the transfer just ended: TRUE when it is dropped.
    BOOL SkipBPlusResidue(BYTE b);
    // TRUE when the transfer goes on and the pump has nothing else to do.
    BOOL StepBPlus(DWORD now);
    void WatchEnq(BYTE b, DWORD now);
    void HandleReceivedByte(BYTE c, int& completeLines);
    // Appends the run of plain text at the start of bytes (no control byte, whole double-byte
    // characters, the pending line kept under its limit) as HandleReceivedByte would byte by byte:
    // such a run raises no event and holds no ENQ. The count taken; 0 when the first byte needs
    // HandleReceivedByte.
    int TakePlainRun(const BYTE* bytes, int count);
    void DeliverFullPendingLine();
    void CompleteLine(int& completeLines);
    void WatchLoginBanner();
    // Hands one event to the root autopilot and ends the run when its result says so.
    void DeliverEvent(int event, const CString& text);
    void EndConnection();
    void ReportPollFailure();
    int ShowMessage(UINT id, UINT type);

    BOOL OpenSessionLog();
    BOOL ReopenSessionLog(CFileException* error);
    void WriteLogLine(const CString& text);
    // Writes the logged lines not yet written, in one write.
    void WriteLogBlock();

    // ---- Services of the main window and the application ----
    void SetMainFrameAutoTitle(BOOL on);
    void PlayApEndSound();
    void UpdateSelectorWindows();

    // Raw, not owned by a smart pointer: the autopilots keep its address and a dialler stores a new
    // line through it.
    CCommLine* m_pLine = nullptr;
    std::unique_ptr<CBPlus> m_pBPlus;
    BOOL m_bBPlusRunning = FALSE;
    std::unique_ptr<CAutoPilot> m_pAutoPilot;
    CShareStdioFile m_sessionLog;
    // Logged lines on their way to the session log, written a block at a time: two writes a line
    // were a fifth of the pump. Written before the log is read, flushed or closed.
    std::string m_strLogBlock;
    CBigDWordArray m_rowIndex;
    int m_nBusy = 0;
    CString m_strPendingLine;
    BOOL m_bCloseRequested = FALSE;
    BOOL m_bUnattended = FALSE;
    BOOL m_bEnqSeen = FALSE;
    // After a transfer, until the next line end: the host may still acknowledge packets the engine
    // no longer reads (DLE and a digit), and those bytes are no text.
    BOOL m_bBPlusResidue = FALSE;
    BOOL m_bSkipAfterDle = FALSE;
    BOOL m_bAccessEstablished = FALSE;
    CString m_strSessionLogPath;
    CString m_strLastStatusText;
    BOOL m_bPollGuard = FALSE;
    int m_nLogoffWatch = 0;
    CString m_strTypedLine;
    BOOL m_bBPlusArmed = FALSE;
    int m_nBPlusParameter = 0;
    CString m_strBPlusArmedPath;
    CString m_strLastTypedLine;
    BYTE m_nHeldLeadByte = 0;
    BOOL m_bNoCarrierSeen = FALSE;
    BOOL m_bWasConnected = FALSE;
    int m_nPreviousBusy = 0;
    DWORD m_dwConnectTimeTick = 0;
    DWORD m_dwFlushTick = 0;
    DWORD m_dwLogLength = 0;
    // The log's end while the file stands there: a line is appended without a seek, which would
    // also push the buffered lines out one by one. A row read moves the file away.
    DWORD m_dwLogEnd = 0;
    BOOL m_bLogAtEnd = FALSE;
    DWORD m_dwEnqTick = 0;
    std::unique_ptr<CKanjiConversionFilter> m_pReceiveFilter;
    BOOL m_bReceiveThrough = FALSE; // the receive filter passes the bytes as they are
    std::unique_ptr<CKanjiConversionFilter> m_pSendFilter;
    int m_nModalDepth = 0;

    CTerminalWindowLink* m_pWindowLink = nullptr;
    // An autopilot's step may end its own run: the roots stopped during an event live on here until
    // the event has returned.
    std::vector<std::unique_ptr<CAutoPilot>> m_retiredAutoPilots;
    int m_nEventDepth = 0;

    DECLARE_MESSAGE_MAP()
};
