#pragma once
// The base of every dialog of the program: built from its resource template rewritten with the
// dialog font of the run, and given the template's initialisation data, which the class library
// does not find for a dialog made from memory.
#include "platform/base/GlobalMemory.h"
#include "platform/win/CDialog.h"

class CMenu;

class CQvxDialog : public CDialog {
public:
    // Modal; the id is also the help context.
    explicit CQvxDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CQvxDialog() override;

    // Modeless, from a copy made for the window; a numeric id becomes the help context unless one
    // is set.
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) override;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;

    // FALSE when the initialisation data did not apply; the dialog then sets no focus.
    BOOL OnInitDialog() override;
    // MAKELONG(the width of 4 dialog units, the height of 8) in the dialog's own font.
    DWORD GetDialogBaseUnits() const;
    // A popup menu of the controls' texts, each without its bracketed parts (the mnemonic group).
    void BuildPopupMenu(CMenu* menu, const UINT* ids, int count);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    HGLOBAL m_hTemplate = nullptr; // the modal dialog's rewritten template, owned
    WORD m_nIDD = 0;               // the dialog's resource id
    // No handlers of its own: derived maps chain through it to the class library's dialog map.
};

// The text without every part from "(" to the next ")", both brackets included.
CString RemoveBracketedParts(const char* text);
