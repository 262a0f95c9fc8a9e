#include "platform/win/WinGdi.h"

#include "platform/base/CString.h"

#include <memory>
#include <vector>

namespace {

DisplayMetrics g_display;

// An information context only answers questions about the display; its handle is the address of
// one of these, so it never collides with the handles of other device contexts.
struct InformationContext {};
std::vector<std::unique_ptr<InformationContext>> g_contexts;

} // namespace

void SetDisplayMetrics(const DisplayMetrics& metrics)
{
    g_display = metrics;
}

const DisplayMetrics& GetDisplayMetrics()
{
    return g_display;
}

COLORREF GetSysColor(int index)
{
    return index >= 0 && index < kSysColorCount ? g_display.sysColors[index] : 0;
}

int GetSystemMetrics(int index)
{
    const DisplayMetrics& d = g_display;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return d.screenWidth;
    case SM_CYSCREEN:
        return d.screenHeight;
    case SM_CYFULLSCREEN: // the client height of a maximized window
        return d.screenHeight - d.captionHeight;
    case SM_CYCAPTION:
        return d.captionHeight;
    case SM_CYMENU:
        return d.menuHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return d.scrollBarSize;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return d.borderSize;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return d.edgeSize;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return d.dialogFrameSize;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return d.frameSize;
    case SM_CXICON:
    case SM_CYICON:
        return d.iconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return d.smallIconSize;
    default:
        return 0;
    }
}

HDC CreateIC(const char* driver, const char*, const char*, const void*)
{
    if (!driver || CString(driver).CompareNoCase("DISPLAY") != 0)
        return nullptr;
    g_contexts.push_back(std::make_unique<InformationContext>());
    return reinterpret_cast<HDC>(g_contexts.back().get());
}

BOOL DeleteDC(HDC dc)
{
    for (auto it = g_contexts.begin(); it != g_contexts.end(); ++it) {
        if (reinterpret_cast<HDC>(it->get()) == dc) {
            g_contexts.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// Every device context of this program draws on the display, so each answers with its values.
int GetDeviceCaps(HDC dc, int index)
{
    if (!dc)
        return 0;
    switch (index) {
    case HORZRES:
        return g_display.screenWidth;
    case VERTRES:
        return g_display.screenHeight;
    case LOGPIXELSX:
        return g_display.dpiX;
    case LOGPIXELSY:
        return g_display.dpiY;
    default:
        return 0;
    }
}
