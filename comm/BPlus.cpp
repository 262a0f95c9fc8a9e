/*
 * Runs one transfer session around the packet layer and the protocol states. Start clears what the
 * last transfer left, builds a new link and first state and greets the host; Poll then lets the
 * link read the line, and its FALSE tells the owner to call End. The link and the states share
 * this object's counts, file and flags, and report back through it to fill the panes of the
 * transfer bar. Trace output and the log of completed transfers go to the data folder.
 */
#include "comm/BPlus.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "comm/CommLine.h"
#include "comm/TerminalFrame.h"
#include "platform/base/Resources.h"
#include "platform/os/Clock.h"
#include "platform/win/CStatusBar.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr size_t kTraceBuffer = 512;
// The remaining time the pane shows at most: a large file at a crawl would need years.
constexpr double kMaxRemainingSeconds = 99999 * 60 + 59;

// The program runs in its data folder; "." keeps an unset folder from meaning the root.
CString DataFolder()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && !app->m_strDataFolder.IsEmpty() ? app->m_strDataFolder : CString(".");
}

BOOL ForceUpdate()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->ForceUpdate;
}

// Seconds until the rest of the file has arrived at this rate (bytes a second, not 0), within what
// the pane shows; a host that sent more than it announced has nothing left to send.
LONG RemainingSeconds(LONG total, LONG done, double rate)
{
    // The subtraction is done in 64 bits and a negative rest becomes 0. The clamp comes before the
    // cast, because converting a double outside the range of LONG is undefined.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t(total) - done, 0);
    return LONG(std::clamp(double(left) / rate, 0.0, kMaxRemainingSeconds));
}
} // namespace

CBPlus::CBPlus(CTerminalFrame* frame, CStatusBar* transferBar)
    : m_dwLastActivityTick(GetTickCount()), m_pFrame(frame), m_pTransferBar(transferBar)
{
}

// m_pLine is set from Start until End, so a line still present here means the session was never
// ended.
CBPlus::~CBPlus()
{
    if (m_pLine) {
        Trace("--- SESSION ABORT : CBPlus destroyed --------\n");
        DeleteLinkAndState();
        CloseTrace();
    }
}

CString CBPlus::GetTransferFolder(const char* name)
{
    return MakePath(DataFolder(), CString(name));
}

// Sets every per-transfer field again, since the object is reused for the next transfer. The link
// and the state must exist before the greeting goes out, and the trace is opened first so that it
// covers the greeting.
BOOL CBPlus::Start(CCommLine* line, UINT fileBufferSize, BOOL isTelnet, int armValue,
                   const CString& armedPath)
{
    // A transfer that was never ended leaves nothing open for this one.
    if (m_file.IsOpen())
        m_file.Abort();
    CloseTrace();
    m_pLine = line;
    m_bAbortRequested = FALSE;
    m_nFileBufferSize = fileBufferSize;
    m_bRunning = TRUE;
    m_nTotalSize = m_nDoneSize = 0;
    m_nRetryCount = 0;
    m_nDownloadResume = 2;
    m_nUploadResume = 0;
    m_nFileInformation = 1;
    m_nBlockSize = 512;
    m_nMaxBlockSize = 1024;
    m_strFilePath.Empty();
    m_strSizeText.Empty();
    m_strFailureText.Empty();
    m_chTransferType = 0;
    // Makes the first ShowProgress take the starting point of the rate instead of showing one.
    m_bFirstProgress = TRUE;
    m_nArmValue = armValue;
    m_strArmedPath = armValue == armNone ? CString() : armedPath;

    CQuilvexApp* app = GetQuilvexApp();
    const UINT protocolTimeout = app ? app->BPlusProtocolTimeout : 1;
    // Bit 1 turns the silence rule on for an ordinary line and bit 2 for telnet. A setting of 1
    // gives 1 & 2 = 0 over telnet, so the rule is off there; 3 turns it on for both.
    m_bProtocolTimeout = (protocolTimeout & (isTelnet ? 2 : 1)) != 0;

    m_pLink = std::make_unique<CBPlusLink>(this);
    m_pState = std::make_unique<CBPStateStart>(this);

    for (int pane = 0; pane < kPaneCount; ++pane)
        SetPaneText(pane, CString());
    ShowTransferBar(TRUE);

    m_nTraceLevel = app ? int(app->GetProfileInt("BPLUS", "TraceLevel", 0)) : 0;
    if (m_nTraceLevel)
        OpenTrace();
    Trace("--- SESSION START -----------------------\n");

    // This side speaks B Plus: DLE '+' '+', then an ACK of sequence 0.
    for (BYTE b : {CBPlusLink::DLE, BYTE('+'), BYTE('+')})
        m_pLink->SendByte(b);
    m_pLink->SendAck();

    m_dwLastActivityTick = GetTickCount();
    return TRUE;
}

// Replaced states are freed only here, after the link has returned and none of their handlers can
// still be running.
BOOL CBPlus::Poll()
{
    if (!m_pLink)
        return FALSE;
    const BOOL running = m_pLink->Poll();
    m_retiredStates.clear();
    return running;
}

// The file path, the byte counts and the pane texts stay readable after End, until the next Start
// clears them. The end line has to be traced before CloseTrace.
BOOL CBPlus::End()
{
    if (m_file.IsOpen()) {
        try {
            m_file.Close();
        } catch (CFileException&) {
            m_file.Abort();
        }
    }
    Trace("--- SESSION END -------------------------\n");
    ShowTransferBar(FALSE);
    DeleteLinkAndState();
    m_pLine = nullptr;
    m_bRunning = FALSE;
    CloseTrace();
    return TRUE;
}

// Must not be called from within a handler of the link or of a state, as it destroys both.
void CBPlus::DeleteLinkAndState()
{
    m_pLink.reset();
    m_pState.reset();
    m_retiredStates.clear();
}

// The old state is kept in m_retiredStates because it is often the caller. ShowStatus comes last,
// as it asks the new state for its text.
void CBPlus::ChangeState(std::unique_ptr<CBPState> newState)
{
    if (m_pState)
        m_retiredStates.push_back(std::move(m_pState));
    m_pState = std::move(newState);
    ShowStatus();
}

// ---- The transfer bar ----

void CBPlus::SetPaneText(int pane, const CString& text)
{
    // The text is kept even when there is no bar window, so GetPaneText works without one.
    m_strPaneText[pane] = text;
    if (m_pTransferBar && m_pTransferBar->GetSafeHwnd())
        m_pTransferBar->SetPaneText(pane, text, FALSE);
}

void CBPlus::ShowTransferBar(BOOL show)
{
    // The terminal frame shows and hides its transfer bar; without a frame nothing is shown.
    if (m_pFrame)
        m_pFrame->ShowTransferBar(show);
}

void CBPlus::RepaintBar()
{
    if (m_pTransferBar && m_pTransferBar->GetSafeHwnd()) {
        // UpdateWindow paints at once instead of waiting for the message loop, which does not run
        // while Poll is busy.
        m_pTransferBar->Invalidate();
        m_pTransferBar->UpdateWindow();
    }
}

void CBPlus::ShowStatus()
{
    CString text = "B-PLUS " + m_strFilePath + m_strSizeText + " ";
    if (m_pState)
        text += LoadStringResource(m_pState->GetStatusTextId());
    SetPaneText(0, text);
    if (ForceUpdate())
        RepaintBar();
}

void CBPlus::ShowSizeText()
{
    m_strSizeText.Format("(%ldﾊﾞｲﾄ)", m_nTotalSize);
    ShowStatus();
}

void CBPlus::ShowProgress()
{
    const DWORD now = GetTickCount();
    m_dwLastActivityTick = now;
    if (m_nTotalSize != 0) {
        CString percent;
        // The casts to DWORD read sizes above 2 GB, which are negative as LONG, as the unsigned
        // values they are. 512 of 2048 bytes shows 25.0%.
        percent.Format("%.1f%%", double(DWORD(m_nDoneSize)) / double(DWORD(m_nTotalSize)) * 100.0);
        SetPaneText(1, percent);
    }
    // Bytes already counted at the first call, such as the part kept by a resume, stay out of the
    // rate.
    if (m_bFirstProgress) {
        m_dwRateStartTick = now;
        m_nRateStartBytes = m_nDoneSize;
        m_bFirstProgress = FALSE;
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps around. Starting from 1000 bytes,
    // 11000 bytes after 5000 ms give 2000.0CPS; with a total of 131000, the 120000 left take 60
    // seconds, shown as 1'00".
    const DWORD elapsed = now - m_dwRateStartTick;
    if (elapsed != 0) {
        const double rate = double(std::int64_t(m_nDoneSize) - m_nRateStartBytes) / double(elapsed) * 1000.0;
        CString text;
        text.Format("%.1fCPS", rate);
        SetPaneText(2, text);
        // Without a known size there is no remaining time to tell.
        if (rate != 0 && m_nTotalSize != 0) {
            const LONG remaining = RemainingSeconds(m_nTotalSize, m_nDoneSize, rate);
            text.Format("%ld'%02ld\"", remaining / 60, remaining % 60);
            SetPaneText(3, text);
        }
    }
    if (ForceUpdate())
        RepaintBar();
}

// The link calls this for each NAK it sends or receives; the bar is repainted whatever ForceUpdate
// says.
void CBPlus::CountRetry()
{
    ++m_nRetryCount;
    CString text;
    text.Format("%d回", m_nRetryCount);
    SetPaneText(4, text);
    RepaintBar();
}

// ---- BPLUS.LOG and BPLUSTR.TXT ----

void CBPlus::AppendBPlusLog(BOOL download)
{
    const CTime now = CTime::GetCurrentTime();
    CString line;
    line.Format("%04d/%02d/%02d %02d:%02d %-4.4s %10ld %s\n", now.GetYear(), now.GetMonth(), now.GetDay(),
                now.GetHour(), now.GetMinute(), download ? "DOWN" : "UP", m_nTotalSize, m_strFilePath);
    AppendLogLine(MakePath(DataFolder(), "BPLUS.LOG"), "日付       時刻  転送     サイズ ファイル名\n", line);
}

void CBPlus::OpenTrace()
{
    const CString path = MakePath(DataFolder(), "BPLUSTR.TXT");
    StripTrailingEof(path);
    // modeCreate with modeNoTruncate creates a missing file but keeps an existing one, so sessions
    // are appended. If opening or seeking fails, the level drops to 0 and Trace no longer even
    // formats its text.
    if (!m_traceFile.Open(path,
                          CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText)) {
        m_nTraceLevel = 0;
        return;
    }
    try {
        m_traceFile.SeekToEnd();
    } catch (CFileException&) {
        m_traceFile.Abort();
        m_nTraceLevel = 0;
    }
}

void CBPlus::CloseTrace()
{
    if (m_traceFile.IsOpen()) {
        try {
            m_traceFile.Close();
        } catch (CFileException&) {
            m_traceFile.Abort();
        }
    }
    m_nTraceLevel = 0;
}

void CBPlus::WriteTrace(BOOL withPrefix, std::string message)
{
    if (!m_traceFile.IsOpen())
        return;
    // A longer message is cut to 511 characters and loses its closing newline with the rest.
    if (message.size() >= kTraceBuffer)
        message.resize(kTraceBuffer - 1);
    try {
        if (withPrefix) {
            const CTime now = CTime::GetCurrentTime();
            CString prefix;
            prefix.Format("**** %02d%02d%02d %u ", now.GetHour(), now.GetMinute(), now.GetSecond(),
                          GetTickCount());
            m_traceFile.WriteString(prefix);
        }
        m_traceFile.WriteString(message.c_str());
    } catch (CFileException&) {
        // The trace is a help, never a reason to stop the transfer.
    }
}
