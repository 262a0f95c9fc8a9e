#pragma once
// The class library's dialog: CDialog over the dialog manager (Dialog.cpp), with data exchange
// (CDataExchange, the DDX_ and DDV_ functions) and the dialog-initialisation data of a template.
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CWnd.h"
#include "platform/win/Dialog.h"

#include <stdexcept>

// The class library's prompts of data exchange; their texts are in the program's string table.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

// The resource editor's forms of LB_ADDSTRING and CB_ADDSTRING in dialog-initialisation data.
constexpr UINT WIN16_LB_ADDSTRING = 0x0401;
constexpr UINT WIN16_CB_ADDSTRING = 0x0403;

// Data exchange names a control the dialog does not have: a fault of the program, never of input.
class CMissingDialogControl : public std::logic_error {
public:
    CMissingDialogControl(int controlId, const std::string& where);
    int ControlId() const { return m_controlId; }

private:
    int m_controlId;
};

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // The control with the id; throws CMissingDialogControl when the dialog has none.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last control prepared (selecting an edit control's text) and throws
    // CUserException; the caller has already told the user why.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // DWORD is UINT here
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The group of radio buttons that starts at nIDC (a WS_GROUP control): the checked one's index, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);

// Replaces %1 and %2 of the string resource nIDS.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal from a template in memory.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const;

    // Members to controls (FALSE) or controls to members with validation (TRUE); FALSE when
    // validation failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // The template's dialog-initialisation data (list and combo box strings); FALSE when a control
    // refused an entry.
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
    BOOL ExecuteDlgInit(const void* lpResource, size_t size);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr; // MAKEINTRESOURCE of the id, or the name
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    afx_msg void OnOKButton() { OnOK(); }
    afx_msg void OnCancelButton() { OnCancel(); }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    BOOL CreateFromTemplate(LPCDLGTEMPLATE lpDialogTemplate, HWND hWndParent);
    ModalDialogInfo DescribeForHook() const;

    DECLARE_MESSAGE_MAP()

private:
    CString m_strTemplateName; // keeps a named template's name alive
    HWND m_hWndDisabledOwner = nullptr; // the window DoModal disabled, enabled again by EndDialog
};

// What a dialog or form view answers WM_CTLCOLOR with: the control's own colours (reflected), else
// the dialogs' background of SetDialogBkColor; nullptr when neither applies.
HBRUSH AfxDialogCtlColor(CWnd* dialog, CDC* pDC, CWnd* pWnd, UINT nCtlColor);
