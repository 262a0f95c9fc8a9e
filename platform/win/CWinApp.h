#pragma once
// The least of the class library's application class that the data services need: the one
// application object behind AfxGetApp, and the profile functions on the per-user profile.
// The window system grows it into the message-loop application.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CWinApp : public CObject {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);

    const char* m_pszAppName;

private:
    CString m_strAppName; // the copy m_pszAppName points to
};

// The application object constructed last (the class library allows one).
CWinApp* AfxGetApp();
