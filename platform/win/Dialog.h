#pragma once
// What the dialog manager tells beyond Win32: the template walker the class library shares, and the
// hook that sees each modal dialog once it shows (the tests' dialog responder answers through it).
#include "platform/base/Types.h"
#include "platform/win/WinUser.h"

#include <functional>
#include <string>
#include <vector>

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    std::string className; // a predefined class's name for its ordinal
    std::string text;      // CP932; for an ordinal text: 0xFF, its low byte, its high byte
    std::vector<BYTE> creationData;
};

struct DialogTemplateInfo {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menu; // empty, a name, or "#<ordinal>"
    std::string className;
    std::string caption;
    WORD pointSize = 0; // with DS_SETFONT
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// Reads a standard template; false for a damaged or extended (DIALOGEX) one. size may be 0 when
// unknown (then the template is trusted to be whole).
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplateInfo& info);

struct ModalDialogInfo {
    UINT templateId = 0;      // 0 for a template from memory or a named one
    std::string templateName; // a named template's name
    UINT helpId = 0;
};
using ModalDialogHook = std::function<void(HWND dialog, const ModalDialogInfo& info)>;
// Called when a modal dialog has shown, before its loop waits for anything.
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);
void NotifyModalDialog(HWND dialog, const ModalDialogInfo& info);
// How a failure names a dialog: its template id or name and its caption (UTF-8).
std::string DescribeDialog(HWND dialog, const ModalDialogInfo& info);

// The same as DialogBoxIndirectParam, telling the hook who the dialog is.
INT_PTR DialogBoxIndirectParamInfo(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                                   DLGPROC dialogProc, LPARAM initParam, const ModalDialogInfo& info);
