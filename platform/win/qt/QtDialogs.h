#pragma once
// The message box and the common dialogs on screen, each modal while the window system's loop runs.
#include "platform/base/MessageBox.h"
#include "platform/win/CommDlg.h"

class IWindowBackend;
class QDialog;

int RunQtMessageBox(const MessageBoxRequest& request, IWindowBackend& backend);
bool RunQtCommonDialog(CommonDialogRequest& request, IWindowBackend& backend);
// A Qt dialog shown modally inside the window system's loop; its result code.
int RunQtDialog(QDialog& dialog, IWindowBackend& backend);
// The print dialog and the print preview (platform/win/qt/QtPrinting.cpp).
bool RunQtPrintDialog(CommonDialogRequest& request, IWindowBackend& backend);
bool RunQtPrintPreview(CommonDialogRequest& request, IWindowBackend& backend);
