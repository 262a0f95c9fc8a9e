// The helper program: one hidden window that calls WinHelp and starts programs for the main
// program, which writes each request into the shared block and sends the window code 24.
#include "app/HelperLink.h"
#include "core/InternalNotification.h"
#include "core/TextUtils.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/PathResolve.h"
#include "platform/os/FileMapping.h"
#include "platform/os/ProgramStart.h"
#include "platform/os/KernelHandle.h"
#include "platform/win/CrossProcess.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"

#include <string>
#include <vector>

namespace {

constexpr UINT HELP_QUIT = 0x0002;

HWND g_hWnd = nullptr;
HANDLE g_hMapping = nullptr;
const BYTE* g_pBlock = nullptr;
UINT g_nMessage = 0;
DWORD g_parentProcessId = 0; // requests count only from the program that started us

// The command line split as the main program splits its own lines: blanks apart, "..." kept whole.
std::vector<std::string> SplitTokens(const char* line)
{
    std::vector<std::string> tokens;
    for (int position = 0;;) {
        while (line[position] == ' ' || line[position] == '\t')
            ++position;
        if (!line[position])
            break;
        tokens.push_back(Cp932ToUtf8(GetNextToken(line, position).str()));
    }
    return tokens;
}

// 32 or more when the program started; the program is looked up on PATH and no shell sees the line.
UINT WinExec(const char* commandLine, UINT)
{
    return StartDetachedProgram(SplitTokens(commandLine));
}

// Help files are opened with the desktop's opener; closing help has nothing to close.
BOOL WinHelp(HWND, const char* helpFile, UINT command, ULONG_PTR)
{
    if (command == HELP_QUIT)
        return TRUE;
    return OpenWithDesktopOpener(ResolvePath(helpFile));
}

LRESULT RunRequest()
{
    switch (ReadParamBlockDword(g_pBlock, kParamBlockCommand)) {
    case kHelperWinHelp:
        return WinHelp(nullptr, ReadParamBlockText(g_pBlock),
                       ReadParamBlockDword(g_pBlock, kParamBlockParam1),
                       ReadParamBlockDword(g_pBlock, kParamBlockParam2));
    case kHelperStartProgram:
        return LRESULT(
            WinExec(ReadParamBlockText(g_pBlock), ReadParamBlockDword(g_pBlock, kParamBlockParam1)));
    case kHelperQuit:
        ::DestroyWindow(g_hWnd);
        return 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK HelperWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_nMessage) {
        if (wParam == kNotifyProbeHelper)
            return kQuilvexYIdentity;
        // The block is the main program's: another program's request is not carried out.
        if (wParam == kNotifyHelperRequest && GetCrossProcessSender() == g_parentProcessId)
            return RunRequest();
        return 0;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}

int HelperMain(const std::string& commandLine)
{
    if (commandLine.find(kHelperMarker) == std::string::npos) {
        ::MessageBox(nullptr, "このファイルはQuilvexが内部的に使用します。単体で起動しないでください。",
                     "QuilvexY", MB_OK);
        return 0;
    }
    g_parentProcessId = GetParentProcessId();
    WNDCLASS wndClass;
    wndClass.lpfnWndProc = HelperWndProc;
    wndClass.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_WINDOW + 1));
    wndClass.lpszClassName = "QuilvexHelperClass";
    ::RegisterClass(&wndClass);
    g_nMessage = RegisterCrossProcessMessage("QUILVEXINTERNALNOTIFICATION");

    g_hMapping = OpenFileMapping(FILE_MAP_READ, FALSE, kParamBlockName);
    if (!g_hMapping) {
        ::MessageBox(nullptr, "Cannot open FileMapping", "QuilvexY", MB_OK);
        return 0;
    }
    g_pBlock = static_cast<const BYTE*>(MapViewOfFile(g_hMapping, FILE_MAP_READ, 0, 0, 0));
    if (!g_pBlock) {
        CloseHandle(g_hMapping);
        ::MessageBox(nullptr, "Cannot MapViewOfFile", "QuilvexY", MB_OK);
        return 0;
    }
    g_hWnd = ::CreateWindowEx(0, "QuilvexHelperClass", "", WS_OVERLAPPEDWINDOW, 0, 0, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    // A helper whose main program is gone serves nobody: it ends with it, also after a crash.
    WatchParentProcess([] {
        if (::IsWindow(g_hWnd))
            ::DestroyWindow(g_hWnd);
    });
    AcceptCrossProcessMessages();

    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    CloseCrossProcessChannel();
    UnmapViewOfFile(g_pBlock);
    CloseHandle(g_hMapping);
    return int(msg.wParam);
}

} // namespace

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
    return HelperMain(commandLine);
}
