/*
 * Runs a helper program and passes requests to it through a block of shared memory.
 * CreateParamBlock must come first, as requests without a block return 0; StartHelper then starts
 * the process. A request writes its text and numbers into the block and sends one registered
 * message, on which the helper acts. StopHelper takes everything down again, and the destructor
 * calls it. Apart from this, ProbeRunningCopy uses the same message to look for another copy of
 * the main program.
 */
#include "app/HelperLink.h"

#include "core/InternalNotification.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/os/FileMapping.h"
#include "platform/os/ProgramStart.h"
#include "platform/os/KernelHandle.h"
#include "res/resource.h"

#include <cstring>

const char kParamBlockName[] = "QUILVEXYPARAMBLOCK";
const char kHelperMarker[] = "InvokedFromQuilvex";
const char kHelperProgramName[] = "quilvexy";

namespace {

// The helper registers the same name: the message crosses by it.
UINT CrossProcessNotification()
{
    return RegisterCrossProcessMessage("QUILVEXINTERNALNOTIFICATION");
}

// How long start-up waits for a new helper to reach its message loop, as a program start does.
constexpr int kHelperStartPolls = 100;
// 100 polls of 20 ms make a wait of about 2 seconds at most.
constexpr DWORD kHelperStartPollMs = 20;

} // namespace

// Puts the number together byte by byte, lowest first, so neither the alignment of offset nor the
// processor's byte order matters.
DWORD ReadParamBlockDword(const BYTE* block, DWORD offset)
{
    return DWORD(block[offset]) | DWORD(block[offset + 1]) << 8 | DWORD(block[offset + 2]) << 16 |
           DWORD(block[offset + 3]) << 24;
}

// The counterpart of ReadParamBlockDword: 0x01020304 is stored as the bytes 04 03 02 01.
void WriteParamBlockDword(BYTE* block, DWORD offset, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + DWORD(i)] = BYTE(value >> (8 * i));
}

BOOL WriteParamBlockText(BYTE* block, const char* text)
{
    // Measured before copying, so a text that is too long is refused with the block unchanged; the
    // copy includes the terminating null.
    const size_t length = std::strlen(text);
    if (length > kParamBlockTextMax)
        return FALSE;
    std::memcpy(block + kParamBlockText, text, length + 1);
    return TRUE;
}

CString ReadParamBlockText(const BYTE* block)
{
    const char* text = reinterpret_cast<const char*>(block + kParamBlockText);
    // The search for the end stops at the block's last byte, so a text without a terminator is not
    // read beyond it.
    return CString(text, int(strnlen(text, kParamBlockSize - kParamBlockText)));
}

CHelperLink::~CHelperLink()
{
    StopHelper();
}

BOOL CHelperLink::CreateParamBlock(CString& failureText)
{
    CrossProcessNotification();
    // INVALID_HANDLE_VALUE asks for memory with no disk file behind it; the name is what lets
    // another process open the same block.
    m_hParamBlockMapping =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kParamBlockSize, kParamBlockName);
    if (!m_hParamBlockMapping) {
        failureText = "Cannot create FileMapping";
        return FALSE;
    }
    m_pParamBlock = static_cast<BYTE*>(MapViewOfFile(m_hParamBlockMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!m_pParamBlock) {
        // Undoes the first step, so that a failure leaves both members null and StopHelper has
        // nothing to release.
        CloseHandle(m_hParamBlockMapping);
        m_hParamBlockMapping = nullptr;
        failureText = "Cannot MapViewOfFile";
        return FALSE;
    }
    // Without the channel a second copy's probe finds no window here; the guard still refuses it.
    AcceptCrossProcessMessages();
    return TRUE;
}

UINT CHelperLink::StartHelper(const char* programFolder)
{
    // A helper that is still running is kept, so repeated calls do not start a second one.
    if (m_helperProcessId && IsChildProgramRunning(m_helperProcessId))
        return kStartSucceeded;
    const std::string folder = programFolder ? Cp932ToUtf8(programFolder) : GetProgramFolder();
    DWORD processId = 0;
    const UINT result = StartChildProgram({folder + "/" + kHelperProgramName, kHelperMarker}, &processId);
    // Results below 32 are failures; the process ID is remembered only for a helper that did
    // start.
    if (result < 32)
        return result;
    m_helperProcessId = processId;
    // Requests may follow at once: wait until the helper's window can be reached, or it gave up.
    for (int i = 0; i < kHelperStartPolls; ++i)
        if (WaitForCrossProcessChannel(processId, kHelperStartPollMs) || !IsChildProgramRunning(processId))
            break;
    return result;
}

// The process ID picks out the helper's windows and the reply to the probe picks the one that
// handles requests. With no helper started, m_hHelperWnd stays as it was.
void CHelperLink::FindHelperWindow()
{
    const UINT message = CrossProcessNotification();
    // Only the helper this run started: one of a crashed run, or of someone else, is not ours to use.
    for (const CRemoteWnd& window : GetRemoteTopLevelWindows())
        if (m_helperProcessId && window.processId == m_helperProcessId &&
            ::SendMessage(window, message, kNotifyProbeHelper, 0) == kQuilvexYIdentity)
            m_hHelperWnd = window;
}

// The window is looked up on the first request and kept for later ones. With no window the result
// is 0, and showError decides whether the user is told.
LRESULT CHelperLink::CallHelper(BOOL showError)
{
    if (!m_hHelperWnd)
        FindHelperWindow();
    if (!m_hHelperWnd) {
        if (showError)
            AfxMessageBox(IDS_10341);
        return 0;
    }
    // The block must be completely filled in before this point, because the message itself carries
    // no data of the request.
    return ::SendMessage(m_hHelperWnd, CrossProcessNotification(), kNotifyHelperRequest, 0);
}

LRESULT CHelperLink::RequestWinHelp(HWND owner, const char* helpFile, UINT command, DWORD data)
{
    // The text goes first because it is the one part that can be refused; the command is then left
    // untouched.
    if (!m_pParamBlock || !WriteParamBlockText(m_pParamBlock, helpFile))
        return 0;
    WriteParamBlockDword(m_pParamBlock, kParamBlockCommand, kHelperWinHelp);
    // The field has the width of a 32-bit handle; the helper does not need the owner here.
    WriteParamBlockDword(m_pParamBlock, kParamBlockWindow, DWORD(reinterpret_cast<ULONG_PTR>(owner)));
    WriteParamBlockDword(m_pParamBlock, kParamBlockParam1, command);
    WriteParamBlockDword(m_pParamBlock, kParamBlockParam2, data);
    return CallHelper(TRUE);
}

LRESULT CHelperLink::RequestProgramStart(const char* commandLine, UINT showCode)
{
    if (!m_pParamBlock || !WriteParamBlockText(m_pParamBlock, commandLine))
        return 0;
    // The window field and the second parameter are not set for this command and may still hold
    // values of an earlier request.
    WriteParamBlockDword(m_pParamBlock, kParamBlockCommand, kHelperStartProgram);
    WriteParamBlockDword(m_pParamBlock, kParamBlockParam1, showCode);
    return CallHelper(TRUE);
}

void CHelperLink::StopHelper()
{
    // The order matters: the quit request needs the block, so the block is released only after the
    // process has been dealt with. Each member is cleared once released, which makes a second
    // call, such as the destructor's, do nothing.
    if (m_pParamBlock) {
        WriteParamBlockDword(m_pParamBlock, kParamBlockCommand, kHelperQuit);
        // No error message here: a helper that is already gone is no problem when stopping.
        CallHelper(FALSE);
        m_hHelperWnd = CRemoteWnd();
    }
    if (m_helperProcessId) {
        EndChildProgram(m_helperProcessId, kCrossProcessTimeoutMs);
        m_helperProcessId = 0;
    }
    if (m_pParamBlock) {
        UnmapViewOfFile(m_pParamBlock);
        m_pParamBlock = nullptr;
        CloseCrossProcessChannel();
    }
    if (m_hParamBlockMapping) {
        CloseHandle(m_hParamBlockMapping);
        m_hParamBlockMapping = nullptr;
    }
}

// TRUE means that no other copy answered and the start may go on; FALSE means one is running.
BOOL ProbeRunningCopy()
{
    const UINT message = CrossProcessNotification();
    for (const CRemoteWnd& window : GetRemoteTopLevelWindows())
        if (::SendMessage(window, message, kNotifyProbeRunning, 0) == kQuilvexIdentity)
            return FALSE;
    return TRUE;
}
