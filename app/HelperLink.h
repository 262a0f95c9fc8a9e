#pragma once
// The link to the helper program QUILVEXY: the shared block a request is written into, the helper
// process this run started, its window, and the probes that find it and another running copy.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/win/CrossProcess.h"

// The shared block "QUILVEXYPARAMBLOCK", 4096 bytes, little-endian fields at fixed offsets. A field
// that a command does not use keeps what the previous request left there.
constexpr DWORD kParamBlockSize = 4096;
constexpr DWORD kParamBlockCommand = 0;
constexpr DWORD kParamBlockWindow = 4;
constexpr DWORD kParamBlockParam1 = 8;  // WinHelp: the command; start: the show code
constexpr DWORD kParamBlockParam2 = 12; // WinHelp: the command's data
constexpr DWORD kParamBlockText = 16;   // the help file path or the command line, zero-terminated
constexpr DWORD kParamBlockTextMax = kParamBlockSize - kParamBlockText - 1;

// The commands.
constexpr DWORD kHelperWinHelp = 0;
constexpr DWORD kHelperStartProgram = 1;
constexpr DWORD kHelperQuit = 999;

DWORD ReadParamBlockDword(const BYTE* block, DWORD offset);
void WriteParamBlockDword(BYTE* block, DWORD offset, DWORD value);
// FALSE, and the block unchanged, when the text is longer than kParamBlockTextMax: a cut command
// line or path would name something else.
BOOL WriteParamBlockText(BYTE* block, const char* text);
// The text up to its terminator, never past the block's end.
CString ReadParamBlockText(const BYTE* block);

// The helper's side of the block, the command line it insists on, and its program's name.
extern const char kParamBlockName[];    // "QUILVEXYPARAMBLOCK"
extern const char kHelperMarker[];      // "InvokedFromQuilvex"
extern const char kHelperProgramName[]; // "quilvexy", beside the main program

class CHelperLink {
public:
    CHelperLink() = default;
    // Stops the helper if the block is still mapped, and releases the block.
    ~CHelperLink();
    CHelperLink(const CHelperLink&) = delete;
    CHelperLink& operator=(const CHelperLink&) = delete;

    // Start-up step 3: creates and maps the block read-write, and opens this program's channel so
    // the helper and a second copy can reach its windows. FALSE with the text to stop with
    // ("Cannot create FileMapping" or "Cannot MapViewOfFile") in failureText.
    BOOL CreateParamBlock(CString& failureText);
    // Start-up step 4: starts "quilvexy InvokedFromQuilvex" from programFolder (nullptr: the folder
    // of the running program; never PATH). The program-start result: 32 or more when it started,
    // else the spawn's code (2 when the file is missing), which step 4 reports with 10340.
    UINT StartHelper(const char* programFolder = nullptr);

    // Looks the helper's window up once (code 23 to every top-level window of the other programs;
    // only a window of the helper this run started counts, the last one found wins) and sends it
    // code 24. The helper's answer; 0 without sending when no helper answers, after message 10341
    // when showError.
    LRESULT CallHelper(BOOL showError);
    // Fill the block and call the helper, showing 10341 when it is missing. WinHelp: non-zero when
    // it worked (the help command shows 61703 on 0). Program start: 32 or more when it worked; 0
    // also for a command line that does not fit the block.
    LRESULT RequestWinHelp(HWND owner, const char* helpFile, UINT command, DWORD data);
    LRESULT RequestProgramStart(const char* commandLine, UINT showCode = SW_SHOW);
    // At exit: command 999 through CallHelper (FALSE), the window forgotten, the helper process
    // awaited (ended if it lingers), the block unmapped and closed.
    void StopHelper();

    BOOL IsBlockMapped() const { return m_pParamBlock != nullptr; }
    BYTE* GetParamBlock() const { return m_pParamBlock; }
    DWORD GetHelperProcessId() const { return m_helperProcessId; }

    HANDLE m_hParamBlockMapping = nullptr;
    BYTE* m_pParamBlock = nullptr;
    CRemoteWnd m_hHelperWnd;

private:
    void FindHelperWindow();

    DWORD m_helperProcessId = 0; // the helper this run started; 0 when none
};

// Start-up step 15: FALSE when another copy of the main program answers code 22 with its identity.
BOOL ProbeRunningCopy();
