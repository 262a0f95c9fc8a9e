#include "comm/TerminalDoc.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "autopilot/ByeAP.h"
#include "autopilot/ErrorLog.h"
#include "comm/BPlus.h"
#include "comm/CommLine.h"
#include "comm/kanji/EUCtoShiftJIS.h"
#include "comm/kanji/JIStoShiftJIS.h"
#include "comm/kanji/KanjiConversionFilter.h"
#include "comm/kanji/ShiftJIStoEUC.h"
#include "comm/kanji/ShiftJIStoJIS.h"
#include "comm/kanji/ThroughFilter.h"
#include "core/TextUtils.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/win/AfxRes.h"
#include "platform/win/CWinThread.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

IMPLEMENT_DYNCREATE(CTerminalDoc, CDocument)

namespace {

constexpr BYTE kEnq = 0x05;
constexpr BYTE kDle = 0x10;
constexpr BYTE kBackspace = 0x08;
constexpr BYTE kTab = 0x09;
constexpr BYTE kLineFeed = 0x0A;
constexpr BYTE kCarriageReturn = 0x0D;
constexpr UINT kBPlusFileBufferSize = 16384;
constexpr UINT kTelnetBinaryForBPlus = 2;
// The class library's idle update of control bars.
constexpr UINT kIdleUpdateCmdUI = 0x0363;
// The main menu's "エラーログ": the error-log window opens after a run that logged anything.
constexpr UINT kErrorLogCommand = 32872;
// The host's login banner: after a typed logoff it means the host has logged the user off.
constexpr char kLoginBanner[] = "        LOG IN  －－－";
constexpr int kLoginBannerLength = 22;
static_assert(sizeof(kLoginBanner) - 1 == kLoginBannerLength);

// A setting of seconds as a tick span; a huge value must not wrap into a short time-out.
unsigned long long SecondsToMs(UINT seconds)
{
    return static_cast<unsigned long long>(seconds) * 1000;
}

// The first byte below 0x20 in bytes, or count: sixteen bytes at a time, as most text has none.
int FindControlByte(const BYTE* bytes, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(0x1F);
    for (; i + 16 <= count; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // A byte is at most 0x1F exactly when the smaller of it and 0x1F is itself.
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(chunk, highestControl), chunk)))
            return i + std::countr_zero(unsigned(mask));
    }
#endif
    while (i < count && bytes[i] >= 0x20)
        ++i;
    return i;
}

BOOL IsControlByteDropped(BYTE c)
{
    return c <= 0x07 || (c >= 0x0B && c <= 0x1F);
}

} // namespace

CTerminalDoc::CTerminalDoc()
{
    SetKanjiCode("SJIS");
    m_dwConnectTimeTick = m_dwFlushTick = GetTickCount();
    if (CQuilvexApp* app = GetQuilvexApp())
        app->m_pTerminalDoc = this;
}

CTerminalDoc::~CTerminalDoc()
{
    // The lines logged since the last pump go out as the file's own buffer does when it closes; a
    // failed write here has no one left to tell, as a failed close has not.
    try {
        WriteLogBlock();
    } catch (CException&) {
    }
    m_pBPlus.reset();
    m_pAutoPilot.reset();
    m_retiredAutoPilots.clear();
    delete m_pLine;
    m_pLine = nullptr;
    m_pReceiveFilter.reset();
    m_pSendFilter.reset();
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pTerminalDoc == this)
        app->m_pTerminalDoc = nullptr;
}

BOOL CTerminalDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    SetTitle("ターミナル");
    CTerminalFrame* frame = m_pWindowLink ? m_pWindowLink->GetTerminalFrame() : nullptr;
    CStatusBar* transferBar = m_pWindowLink ? m_pWindowLink->GetTransferBar() : nullptr;
    m_pBPlus = std::make_unique<CBPlus>(frame, transferBar);
    m_bBPlusRunning = FALSE;
    m_nBusy = 0;
    if (!OpenSessionLog())
        return FALSE;
    m_dwLogLength = m_sessionLog.GetLength();
    return TRUE;
}

// ---- The pump ----

void CTerminalDoc::PollGuarded()
{
    if (m_bPollGuard)
        return;
    m_bPollGuard = TRUE;
    try {
        Poll();
    } catch (CException&) {
        m_bPollGuard = FALSE;
        ReportPollFailure();
        return;
    } catch (std::bad_alloc&) {
        m_bPollGuard = FALSE;
        ReportPollFailure();
        return;
    }
    m_bPollGuard = FALSE;
}

void CTerminalDoc::ReportPollFailure()
{
    if (m_pAutoPilot) {
        StopAutoPilot();
        if (m_pLine)
            m_pLine->HangUp();
        try {
            ErrorLog(IDS_10337);
        } catch (CException&) {
            ShowMessage(IDS_10337, MB_OK);
        }
        return;
    }
    if (m_pLine)
        m_pLine->HangUp();
    ShowMessage(IDS_10337, MB_OK);
}

void CTerminalDoc::Poll()
{
    const DWORD now = GetTickCount();
    UpdateStatusText();
    if (m_pLine)
        CheckLineTimeouts(now);
    RefreshMainStatusBar(now);
    if (!m_bBPlusRunning && m_pLine && m_bEnqSeen && now - m_dwEnqTick > kEnqQuietMs)
        StartBPlus();
    // The start stamps the engine's activity with a later tick than now: the step reads the clock
    // anew, or the idle time would wrap round to a time-out.
    if (m_bBPlusRunning && StepBPlus(GetTickCount())) {
        CheckConnectionLost();
        return;
    }

    // A transfer starts only at the top of a pump, so every byte the line holds now is the
    // terminal's: it is read in blocks. Runs of plain text through the pass-through filter are
    // appended whole; any other byte is taken alone, as a step on a line may change the kanji
    // code or close the line.
    BOOL received = FALSE;
    int completeLines = 0;
    BYTE block[kReceiveBlock];
    int got = 0;
    while (m_pLine && !m_bBPlusRunning && (got = m_pLine->Read(block, kReceiveBlock)) > 0) {
        for (int k = 0; k < got && m_pLine;) {
            if (m_bBPlusResidue && SkipBPlusResidue(block[k])) {
                ++k;
                continue;
            }
            if (m_bReceiveThrough && !m_bBPlusResidue) {
                if (const int run = TakePlainRun(block + k, got - k)) {
                    m_bEnqSeen = FALSE;
                    received = TRUE;
                    k += run;
                    continue;
                }
            }
            const BYTE b = block[k++];
            WatchEnq(b, now);
            if (m_bReceiveThrough) {
                // The pass-through filter gives the byte itself: a line end needs no copy.
                received = TRUE;
                HandleReceivedByte(b, completeLines);
                continue;
            }
            BYTE* out = nullptr;
            int n = 0;
            m_pReceiveFilter->Convert(&out, &n, &b, 1);
            if (n <= 0)
                continue;
            received = TRUE;
            // A step may change the kanji code, and with it the filter whose buffer out points into.
            const CString converted(reinterpret_cast<const char*>(out), n);
            for (int i = 0; i < converted.GetLength(); ++i)
                HandleReceivedByte(BYTE(converted[i]), completeLines);
        }
    }

    // Prompts end without a line break, and the autopilots' timers need a tick: every pump offers
    // the partial line.
    DeliverEvent(EV_PARTIAL, m_strPendingLine);
    if (received) {
        // The lines of this pump go to the file together, not one write each.
        if (m_sessionLog.IsOpen()) {
            WriteLogBlock();
            m_sessionLog.Flush();
        }
        UpdateAllViews(nullptr, kHintNewText);
    }
    CheckConnectionLost();

    if (!m_pLine || !m_pLine->IsConnected()) {
        UpdateStatusText();
        if (m_bWasConnected || now - m_dwFlushTick > kOfflineFlushMs)
            FlushSessionLog();
    }
    if (!m_pLine || m_pLine->IsSettled())
        EndConnection();
}

void CTerminalDoc::UpdateStatusText()
{
    CString text;
    if (m_pLine)
        text = m_pLine->GetDescription();
    else if (m_pAutoPilot)
        m_pAutoPilot->GetErrorText(text);
    else
        text = "ｵﾌﾗｲﾝ";
    if (text == m_strLastStatusText)
        return;
    if (m_pWindowLink)
        m_pWindowLink->SetStatusLine(text);
    m_strLastStatusText = text;
}

void CTerminalDoc::CheckLineTimeouts(DWORD now)
{
    CQuilvexApp* app = GetQuilvexApp();
    const DWORD lastActivity = m_pLine->GetLastActivityTick();
    if (m_pLine->IsConnected() && m_pLine->IsSettled() && now - lastActivity > SecondsToMs(app->TimeOut)) {
        if (m_pAutoPilot)
            ErrorLog(IDS_10243);
        StopAutoPilot();
        m_pLine->HangUp();
    }
    if (m_bNoCarrierSeen && m_pLine->IsSettled() && now - lastActivity > kNoCarrierQuietMs) {
        if (m_pAutoPilot)
            ErrorLog(IDS_10244);
        StopAutoPilot();
        m_pLine->SetConnected(FALSE);
        m_bNoCarrierSeen = FALSE;
    }
}

// Checked once the line has given up what it received: the host's last lines before it closed
// (a double-login or congestion notice, the farewell) reach the autopilot first, which may end
// the run for its own reason.
void CTerminalDoc::CheckConnectionLost()
{
    if (m_pLine && m_nBusy && m_bAccessEstablished && m_pLine->IsSettled() && !m_pLine->IsConnected()) {
        if (m_bBPlusRunning)
            EndBPlus();
        if (m_pAutoPilot)
            ErrorLog(IDS_10244);
        StopAutoPilot();
    }
}

void CTerminalDoc::RefreshMainStatusBar(DWORD now)
{
    if (!GetQuilvexApp()->ForceUpdate || now - m_dwConnectTimeTick <= 1000)
        return;
    CWnd* mainWnd = AfxGetMainWnd();
    CWnd* statusBar = mainWnd ? mainWnd->GetDescendantWindow(AFX_IDW_STATUS_BAR) : nullptr;
    if (statusBar && statusBar->IsWindowVisible())
        statusBar->SendMessage(kIdleUpdateCmdUI, TRUE, 0);
}

void CTerminalDoc::WatchEnq(BYTE b, DWORD now)
{
    if (b != kEnq || !m_pLine->IsConnected()) {
        m_bEnqSeen = FALSE;
        return;
    }
    if (m_bEnqSeen)
        return;
    m_bEnqSeen = TRUE;
    m_dwEnqTick = now;
    if (m_bBPlusArmed) {
        // Armed: the quiet time counts as passed, so the next pump starts the transfer.
        m_dwEnqTick = now - kEnqQuietMs;
        m_bBPlusArmed = FALSE;
    }
}

void CTerminalDoc::HandleReceivedByte(BYTE c, int& completeLines)
{
    // (a) Telnet hosts end lines with CR; their LF is noise.
    if (m_pLine && m_pLine->IsTelnet()) {
        if (c == kCarriageReturn) {
            if (m_nHeldLeadByte) {
                DeliverFullPendingLine();
                m_strPendingLine += char(m_nHeldLeadByte);
                m_strPendingLine += char(c);
                m_nHeldLeadByte = 0;
            }
            c = kLineFeed;
        } else if (c == kLineFeed) {
            c = 0;
        }
    }
    // (b)
    m_bNoCarrierSeen = FALSE;
    // (c) The byte after a lead byte is its trail byte, whatever it is.
    if (m_nHeldLeadByte) {
        DeliverFullPendingLine();
        m_strPendingLine += char(m_nHeldLeadByte);
        m_strPendingLine += char(c);
        m_nHeldLeadByte = 0;
        return;
    }
    // (d)
    if (IsSjisLeadByte(c)) {
        m_nHeldLeadByte = c;
        return;
    }
    // (e) BS and TAB stay; an escape sequence loses its ESC and keeps the rest as text.
    if (c == kLineFeed)
        CompleteLine(completeLines); // (f)
    else if (!IsControlByteDropped(c)) {
        DeliverFullPendingLine();
        m_strPendingLine += char(c);
    }
    // (g)
    WatchLoginBanner();
}

int CTerminalDoc::TakePlainRun(const BYTE* bytes, int count)
{
    // A held lead byte pairs with whatever comes; the logoff watch looks at every byte.
    if (m_nHeldLeadByte || (m_nLogoffWatch && !m_pAutoPilot))
        return 0;
    const int limit = std::min(count, kMaxPendingLine - m_strPendingLine.GetLength());
    int end = FindControlByte(bytes, limit);
    // The run starts at a character: the lead-range bytes before its end pair up from the last
    // byte that cannot lead, and an odd one out is a lead byte whose trail is not in the run.
    int leads = 0;
    while (leads < end && IsSjisLeadByte(bytes[end - 1 - leads]))
        ++leads;
    if (leads % 2 == 1)
        --end;
    if (end <= 0)
        return 0;
    m_bNoCarrierSeen = FALSE;
    m_strPendingLine.Append(reinterpret_cast<const char*>(bytes), end);
    return end;
}

void CTerminalDoc::DeliverFullPendingLine()
{
    if (m_strPendingLine.GetLength() < kMaxPendingLine)
        return;
    DeliverEvent(EV_LINE, m_strPendingLine);
    AddLine();
    m_strPendingLine.Empty();
}

void CTerminalDoc::CompleteLine(int& completeLines)
{
    if (m_pLine && m_pLine->IsConnected() && m_strPendingLine == "NO CARRIER")
        m_bNoCarrierSeen = TRUE;
    DeliverEvent(EV_LINE, m_strPendingLine);
    if (m_nLogoffWatch)
        --m_nLogoffWatch;
    AddLine();
    m_strPendingLine.Empty();
    m_nHeldLeadByte = 0;
    if (++completeLines % 5 == 0)
        UpdateAllViews(nullptr, kHintNewText);
}

void CTerminalDoc::WatchLoginBanner()
{
    if (m_pAutoPilot || !m_nLogoffWatch || m_strPendingLine.GetLength() < kLoginBannerLength ||
        std::memcmp(m_strPendingLine.GetString(), kLoginBanner, kLoginBannerLength) != 0)
        return;
    m_nLogoffWatch = 0;
    // The host has logged the user off: the logoff autopilot (hang-up only) takes the line down.
    StartAutoPilot(new CByeAP(FALSE), FALSE);
}

void CTerminalDoc::DeliverEvent(int event, const CString& text)
{
    CAutoPilot* ap = m_pAutoPilot.get();
    if (!ap)
        return;
    // The step may empty the pending line (ShowLocalText): it gets its own copy.
    const CString copy(text);
    AutoPilotResult result;
    {
        // Also when a step raises: the pump's exception frame then stops the run.
        struct DepthGuard {
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(m_nEventDepth);
        result = ap->OnEvent(event, copy);
    }
    if (result <= AP_DONE && m_pAutoPilot.get() == ap) {
        PlayApEndSound();
        StopAutoPilot();
    }
    if (m_nEventDepth == 0)
        m_retiredAutoPilots.clear();
}

void CTerminalDoc::EndConnection()
{
    if ((!m_pLine || !m_pLine->IsConnected()) && m_nBusy == 0 && (m_bWasConnected || m_nPreviousBusy)) {
        delete m_pLine;
        m_pLine = nullptr;
        if (GetQuilvexApp()->CloseTerminalWindow && m_pWindowLink && m_pWindowLink->GetTerminalFrame()) {
            m_bCloseRequested = TRUE;
            return;
        }
    }
    m_bWasConnected = m_pLine && m_pLine->IsConnected();
    m_nPreviousBusy = m_nBusy;
}

// ---- B Plus ----

void CTerminalDoc::ArmBPlus(int mode, const CString& path)
{
    m_bBPlusArmed = TRUE;
    m_nBPlusParameter = mode;
    m_strBPlusArmedPath = path;
}

void CTerminalDoc::StartBPlus()
{
    CQuilvexApp* app = GetQuilvexApp();
    m_bEnqSeen = FALSE;
    m_bBPlusArmed = FALSE;
    if (app->TelnetBinaryMode == kTelnetBinaryForBPlus)
        m_pLine->EnterBinaryMode();
    m_pBPlus->Start(m_pLine, app->BPlusBuffering ? kBPlusFileBufferSize : 0, m_pLine->IsTelnet(),
                    m_nBPlusParameter, m_strBPlusArmedPath);
    m_nBPlusParameter = 0;
    m_strBPlusArmedPath.Empty();
    m_bBPlusRunning = TRUE;
    BeginBusy();
}

BOOL CTerminalDoc::SkipBPlusResidue(BYTE b)
{
    if (m_bSkipAfterDle) {
        m_bSkipAfterDle = FALSE;
        return TRUE;
    }
    if (b == kDle) {
        m_bSkipAfterDle = TRUE;
        return TRUE;
    }
    if (b == '\n')
        m_bBPlusResidue = FALSE;
    return FALSE;
}

void CTerminalDoc::EndBPlus()
{
    m_bBPlusResidue = TRUE;
    m_bSkipAfterDle = FALSE;
    if (m_pLine && GetQuilvexApp()->TelnetBinaryMode == kTelnetBinaryForBPlus)
        m_pLine->LeaveBinaryMode();
    m_pBPlus->End();
    m_bBPlusRunning = FALSE;
    EndBusy();
}

BOOL CTerminalDoc::StepBPlus(DWORD now)
{
    if (now - m_pBPlus->m_dwLastActivityTick > SecondsToMs(GetQuilvexApp()->BPlusTimeOut)) {
        if (m_pAutoPilot)
            ErrorLog(IDS_10249);
        EndBPlus();
        StopAutoPilot();
        if (m_pLine)
            m_pLine->HangUp();
        return FALSE;
    }
    if (m_pBPlus->Poll())
        return TRUE;
    // Finished: the autopilot reads the outcome from the engine.
    EndBPlus();
    return FALSE;
}

// ---- Autopilots ----

void CTerminalDoc::StartAutoPilot(CAutoPilot* ap, BOOL unattended)
{
    std::unique_ptr<CAutoPilot> owned(ap);
    if (m_pAutoPilot) {
        // Callers start a run only when none runs; one left behind must not leak.
        m_retiredAutoPilots.push_back(std::move(m_pAutoPilot));
        EndBusy();
        if (m_nEventDepth == 0)
            m_retiredAutoPilots.clear();
    }
    m_pAutoPilot = std::move(owned);
    if (!m_pLine)
        ErrorLogStart();
    BeginBusy();
    m_pAutoPilot->Begin(&m_pLine, this);
    m_bUnattended = unattended;
}

void CTerminalDoc::StopAutoPilot()
{
    if (m_pAutoPilot) {
        m_retiredAutoPilots.push_back(std::move(m_pAutoPilot));
        if (m_nEventDepth == 0)
            m_retiredAutoPilots.clear();
        EndBusy();
    }
    CQuilvexApp* app = GetQuilvexApp();
    if (!m_bUnattended && app->m_bErrorsLogged) {
        app->m_bErrorsLogged = FALSE;
        app->PostNotification(1, WM_COMMAND, kErrorLogCommand, 0);
    }
    UpdateSelectorWindows();
}

CAutoPilot* CTerminalDoc::GetDeepestAutoPilot() const
{
    CAutoPilot* ap = m_pAutoPilot.get();
    while (ap && ap->GetChild())
        ap = ap->GetChild();
    return ap;
}

void CTerminalDoc::BeginBusy()
{
    if (m_nBusy == 0)
        SetMainFrameAutoTitle(TRUE);
    ++m_nBusy;
    UpdateAllViews(nullptr, kHintBusyChanged);
}

void CTerminalDoc::EndBusy()
{
    if (m_nBusy > 0)
        --m_nBusy;
    UpdateAllViews(nullptr, kHintBusyChanged);
    if (m_nBusy == 0)
        SetMainFrameAutoTitle(FALSE);
}

// ---- Sending ----

int CTerminalDoc::Send(const BYTE* data, int n)
{
    if (m_pAutoPilot)
        m_nLogoffWatch = 0;
    else {
        for (int i = 0; i < n; ++i) {
            const BYTE b = data[i];
            if (b == kBackspace) {
                if (!m_strTypedLine.IsEmpty())
                    m_strTypedLine.Delete(m_strTypedLine.GetLength() - 1);
            } else if (b == kCarriageReturn) {
                m_nLogoffWatch = IsLogoffCommand(m_strTypedLine) ? kLogoffWatchLines : 0;
                m_strLastTypedLine = m_strTypedLine;
                m_strTypedLine.Empty();
            } else {
                m_strTypedLine += char(b);
            }
        }
    }
    BYTE* out = nullptr;
    int outLength = 0;
    m_pSendFilter->Convert(&out, &outLength, data, n);
    if (outLength <= 0 || !m_pLine)
        return 0;
    return m_pLine->Write(out, outLength);
}

BOOL CTerminalDoc::SendText(const BYTE* data, int n)
{
    if (!m_pLine) {
        ShowMessage(IDS_10431, MB_OK);
        return FALSE;
    }
    if (m_nBusy || m_bEnqSeen)
        return FALSE;
    Send(data, n);
    return TRUE;
}

void CTerminalDoc::ShowLocalText(const CString& text)
{
    if (!m_strPendingLine.IsEmpty())
        AddLine();
    m_strPendingLine = text;
    AddLine();
    m_strPendingLine.Empty();
    m_nHeldLeadByte = 0;
    UpdateAllViews(nullptr, kHintNewText);
}

void CTerminalDoc::SetKanjiCode(LPCSTR name)
{
    m_pReceiveFilter.reset();
    m_pSendFilter.reset();
    const CString code(name);
    if (code == "OJIS" || code == "NJIS") {
        // The host reads old-JIS escapes in either case.
        m_pReceiveFilter = std::make_unique<CJIStoShiftJIS>();
        m_pSendFilter = std::make_unique<CShiftJIStoOldJIS>();
    } else if (code == "EUC") {
        m_pReceiveFilter = std::make_unique<CEUCtoShiftJIS>();
        m_pSendFilter = std::make_unique<CShiftJIStoEUC>();
    } else {
        m_pReceiveFilter = std::make_unique<CThroughFilter>();
        m_pSendFilter = std::make_unique<CThroughFilter>();
    }
    m_bReceiveThrough = dynamic_cast<CThroughFilter*>(m_pReceiveFilter.get()) != nullptr;
}

int CTerminalDoc::ShowMessage(UINT id, UINT type)
{
    BeginModal();
    const int answer = AfxMessageBox(id, type);
    EndModal();
    return answer;
}

// ---- Services of the main window and the application ----

void CTerminalDoc::SetMainFrameAutoTitle(BOOL on)
{
    ::SetMainFrameAutoTitle(on);
}

void CTerminalDoc::PlayApEndSound()
{
    PlayAutoPilotEndSound();
}

void CTerminalDoc::UpdateSelectorWindows()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        app->UpdateSelectorWindows();
}
