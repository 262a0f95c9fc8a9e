#pragma once
// The class library's application: the one application object behind AfxGetApp, the message
// loop of its thread (CWinThread), and the profile functions on the per-user profile.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/win/CWinThread.h"

class CDocTemplate;
class CDocument;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The background and text colour of every dialog and form view of the program (their static
    // texts, buttons and message boxes too; edits and lists keep the window colour).
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192), COLORREF clrCtlText = RGB(0, 0, 0));

    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);

    BOOL InitInstance() override;
    // Without a main window there is nothing to wait for: the loop ends at once.
    int Run() override;
    // Count 0: the thread's update of the user interface, TRUE (more to do); count 1: the
    // thread's clean-up, FALSE. The document templates join at count 0 once they exist.
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    // ---- The document manager: the application owns its templates and deletes them ----
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // The document of that path (ignoring ASCII case) when one is open, its frame activated;
    // otherwise opened by the template whose extension it has (ignoring ASCII case), else by the
    // first template. nullptr when it cannot be opened.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // FALSE when the user cancelled closing some modified document.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

    const char* m_pszAppName;
    // The program's help file: the program's own path with the extension ".HLP".
    const char* m_pszHelpFilePath;

private:
    CString m_strAppName;      // the copy m_pszAppName points to
    CString m_strHelpFilePath; // and m_pszHelpFilePath
    CPtrList m_templateList;
};

// The application object constructed last (the class library allows one).
CWinApp* AfxGetApp();

// The brush of SetDialogBkColor for a WM_CTLCOLOR of a dialog or form view, with the colours set on
// the DC; nullptr when no colour was set or the control keeps its own (edits, lists, scroll bars).
HBRUSH AfxDialogBackground(HDC dc, UINT nCtlColor);
