#pragma once
// The message box: the layer's one function for every message the program shows. The window system
// (or a test's scripted responder) installs the handler that answers it.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include <functional>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    UINT messageId = 0; // string-table id, 0 for a box shown from a text
    UINT helpId = 0;
    CString text; // CP932
    CString caption;
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs the handler; returns the previous one. An empty handler restores the default, which
// writes the text to standard error and declines any question (Cancel, else No).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The default button of a box of this type (MB_DEFBUTTON1..3 among its buttons).
int DefaultMessageBoxAnswer(UINT type);

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// helpId (UINT)-1 means: the prompt id is the help id, as the class library has it.
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));
// A box whose text was built from a string-table message (its id kept for the responder).
int ShowMessageBox(UINT messageId, const char* text, UINT type, UINT helpId);
struct HWND__;
// The Win32 box with a caption of its own (the owner only orders windows, which the handler does).
int MessageBox(HWND__* owner, const char* text, const char* caption, UINT type);
