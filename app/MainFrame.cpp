#include "app/MainFrame.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;
