#pragma once
// The message box and the common dialogs on screen, each modal while the window system's loop runs.
#include "platform/base/MessageBox.h"
#include "platform/win/CommDlg.h"

class IWindowBackend;

int RunQtMessageBox(const MessageBoxRequest& request, IWindowBackend& backend);
bool RunQtCommonDialog(CommonDialogRequest& request, IWindowBackend& backend);
