#pragma once
// The engine of one B Plus exchange. The terminal document owns one for its whole life, starts it
// when the host opens a transfer, polls it while the transfer runs and ends it when Poll reports
// the end. It owns the packet layer and the current protocol state, holds the negotiated
// parameters, the transfer file and the byte counts, shows the progress in the transfer bar,
// writes the trace BPLUSTR.TXT and appends each completed transfer to BPLUS.LOG.
#include "core/BufferedFile.h"
#include "core/ShareFile.h"
#include "comm/BPState.h"
#include "comm/BPlusLink.h"
#include "platform/base/CString.h"
#include <memory>
#include <vector>

class CCommLine;
class CStatusBar;
class CTerminalFrame;

class CBPlus : public CObject {
public:
    static constexpr int kPaneCount = 5;
    // What the autopilot armed the transfer for (CAutoPilot::ExpectBPlus).
    enum { armNone = 0, armSend = 1, armReceive = 2 };

    CBPlus(CTerminalFrame* frame, CStatusBar* transferBar);
    ~CBPlus() override;
    CBPlus(const CBPlus&) = delete;
    CBPlus& operator=(const CBPlus&) = delete;

    // armValue and armedPath say what the autopilot expects: only an armed upload may read a
    // file, and only the armed path or a bare name in DOWNLOAD or UPLOAD is opened.
    BOOL Start(CCommLine* line, UINT fileBufferSize, BOOL isTelnet, int armValue, const CString& armedPath);
    BOOL Poll();
    BOOL End();

    // ---- For the packet layer and the states ----
    // The old state may still be running its handler: it is freed once the packet layer is back.
    void ChangeState(std::unique_ptr<CBPState> newState);
    void ShowStatus();
    void ShowSizeText();
    void ShowProgress();
    void CountRetry();
    BOOL IsAbortRequested() const { return m_bAbortRequested; }
    template <class... A> void Trace(const char* fmt, const A&... args)
    {
        if (m_nTraceLevel)
            WriteTrace(TRUE, FormatToStdString(fmt, args...));
    }
    template <class... A> void TraceRaw(const char* fmt, const A&... args)
    {
        if (m_nTraceLevel)
            WriteTrace(FALSE, FormatToStdString(fmt, args...));
    }
    BOOL IsTracing() const { return m_nTraceLevel != 0; }
    void AppendBPlusLog(BOOL download);
    // The folder DOWNLOAD or UPLOAD of the data folder.
    static CString GetTransferFolder(const char* name);

    CCommLine* GetLine() const { return m_pLine; }
    CBPlusLink* GetLink() const { return m_pLink.get(); }
    CBPState* GetState() const { return m_pState.get(); }
    // The text of a pane of the transfer bar as last set.
    const CString& GetPaneText(int pane) const { return m_strPaneText[pane]; }

    BOOL m_bAbortRequested = FALSE;
    DWORD m_dwLastActivityTick = 0;
    BOOL m_bRunning = FALSE;
    UINT m_nFileBufferSize = 0;
    int m_nMaxBlockSize = 1024;
    BYTE m_nDownloadResume = 2;
    BYTE m_nUploadResume = 0;
    BYTE m_nFileInformation = 1;
    int m_nBlockSize = 512;
    int m_nRetryCount = 0;
    CString m_strFailureText;
    BOOL m_bProtocolTimeout = FALSE;
    char m_chTransferType = 0;
    CString m_strFilePath;
    CBufferedFile m_file;
    LONG m_nTotalSize = 0;
    LONG m_nDoneSize = 0;
    int m_nArmValue = armNone;
    CString m_strArmedPath;

private:
    void SetPaneText(int pane, const CString& text);
    void ShowTransferBar(BOOL show);
    void RepaintBar();
    void WriteTrace(BOOL withPrefix, std::string message);
    void OpenTrace();
    void CloseTrace();
    void DeleteLinkAndState();

    CTerminalFrame* m_pFrame;
    CStatusBar* m_pTransferBar;
    CCommLine* m_pLine = nullptr;
    std::unique_ptr<CBPlusLink> m_pLink;
    std::unique_ptr<CBPState> m_pState;
    // States replaced while one of their handlers still runs; freed once the packet layer is back.
    std::vector<std::unique_ptr<CBPState>> m_retiredStates;
    CShareStdioFile m_traceFile;
    int m_nTraceLevel = 0;
    BOOL m_bFirstProgress = TRUE;
    DWORD m_dwRateStartTick = 0;
    LONG m_nRateStartBytes = 0;
    CString m_strSizeText;
    CString m_strPaneText[kPaneCount];
};
