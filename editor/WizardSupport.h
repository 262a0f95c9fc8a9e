#pragma once
// What the upload wizards' first pages share: the user name of a configured ID, the quoting of an
// answered text, and the second way out: prepared text files chosen, split at their "/POST" lines
// and reserved at once.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CComboBox;
class CDialog;
class CHistoryStringArray;
class CUpWizardPage2Dlg;
class CToDoItem;
class CWnd;

// "UserName=", "UserName2=" or "UserName3=" of the configured ID equal to id; empty for any other.
CString GetUserNameOf(const CString& id);

// The reply title for a target from the application's reply-title formats (format 1 without them).
CString MakeWizardReplyTitle(const CString& area, const CString& subArea, const CString& answered);

// The combo box's list made the history's entries, the current one selected (none for -1).
void FillHistoryCombo(CComboBox* combo, const CHistoryStringArray& history);

// The control enabled or disabled, shown or hidden; nothing for an id the dialog lacks.
void EnableControl(CWnd* dialog, int id, BOOL enable);
void ShowControl(CWnd* dialog, int id, BOOL show);

// The text after its first lineCount lines (each ended by CR LF); empty when it has fewer.
CString TextAfterLines(const CString& text, int lineCount);

// The title limit of every wizard, in bytes.
constexpr int kMaxWizardTitle = 40;

// FALSE, with the message of a too long title, when title is over the limit.
BOOL CheckWizardTitle(const CString& title);

// The quote radios of the first pages (502 none, 503 the selection, 504 the whole text): the mode
// checked (0, 1, 2); the radio of a mode checked (none for a mode out of range); all enabled or not.
int CheckedQuoteMode(const CWnd* dialog);
void CheckQuoteMode(CWnd* dialog, int mode);
void EnableQuoteModes(CWnd* dialog, BOOL enable);

// Page 2 run over page 1: TRUE for OK; its Cancel ends page 1 with IDCANCEL, its Back returns to it.
BOOL RunWizardPage2(CDialog* page1, CUpWizardPage2Dlg& page2);

// Page 1 ended with IDOK and the text opened in the message editor with its reservation, which is
// deleted when the editor does not take it.
void OpenWizardMessage(CDialog* page1, const CString& text, CToDoItem* item);

// The open-file dialog of the wizards ("ファイルのアップロード"); FALSE unless the user chose a file.
BOOL ChooseUploadFile(CWnd* parent, CString& path);

// A text file chosen and split into the files to upload; FALSE when the user cancelled anywhere or
// the file could not be read (reported).
BOOL ChooseUploadTextFiles(CWnd* parent, CStringList& files);

// The chosen text files reserved at once from page 1, which ends with IDOK: one reservation a file,
// a copy of pattern with parameters 4 and 5 (or 3 and 5 with pathInParam3) the file's path, filed in
// sorted place, the reservation list saved once. Their hold state is the confirmation dialog's
// choice when ReservationMessage is on (none preset, kept when it is cancelled), else none.
void ReserveWizardTextFiles(CDialog* page1, const CStringList& files, CToDoItem pattern,
                            BOOL pathInParam3 = FALSE);
