#pragma once
// The class library's application: the one application object behind AfxGetApp, the message
// loop of its thread (CWinThread), and the profile functions on the per-user profile.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/win/CWinThread.h"

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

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

    const char* m_pszAppName;

private:
    CString m_strAppName; // the copy m_pszAppName points to
};

// The application object constructed last (the class library allows one).
CWinApp* AfxGetApp();
