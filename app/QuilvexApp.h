#pragma once
// The application object. It is also the settings object: every SETTING.DAT value is a public
// member. Start-up, idle processing and the window registry join it with the window system.
#include "platform/base/CString.h"
#include "platform/win/CWinApp.h"

class CQuilvexApp : public CWinApp {
public:
    CQuilvexApp();
    ~CQuilvexApp() override;

    // The data folder (absolute; every data file lives in it).
    CString m_strDataFolder;
};

inline CQuilvexApp* GetQuilvexApp() { return static_cast<CQuilvexApp*>(AfxGetApp()); }
