#pragma once
// The program's main window: the MDI frame that holds every area window, the terminal window and
// the message editors.
#include "platform/win/CMDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;
};
