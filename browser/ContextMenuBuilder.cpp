/*
 * Builds popup menus from command ids, taking each item's wording from the main window's menu and
 * passing it through ContextMenuLabel.
 */
#include "browser/ContextMenuBuilder.h"

#include "platform/base/Mbcs.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWinThread.h"
#include "platform/win/CWnd.h"

namespace {

// What GetMenuString may copy into the 128-byte item buffer.
constexpr int kMaxMenuText = 127;

} // namespace

CString ContextMenuLabel(const char* menuText)
{
    // For example "Open(&O)...\tCtrl+O" becomes "Open...": copying pauses inside the parentheses
    // and the TAB ends the loop.
    CString label;
    BOOL copying = TRUE;
    for (const char* p = menuText; *p; ++p) {
        const char c = *p;
        if (_ismbblead(BYTE(c))) {
            if (copying)
                label += c;
            // A lead byte with nothing after it must stop here, or the two increments would carry
            // p past the terminator.
            if (!p[1])
                break;
            ++p;
            if (copying)
                label += *p;
        } else if (c == '(') {
            copying = FALSE;
        } else if (c == ')') {
            copying = TRUE;
        } else if (c == '\t') {
            break;
        } else if (copying) {
            label += c;
        }
    }
    return label;
}

BOOL BuildContextMenu(CMenu* menu, const UINT* ids, int count)
{
    if (!menu->CreatePopupMenu())
        return FALSE;
    CWnd* main = AfxGetMainWnd();
    HMENU mainMenu = main ? ::GetMenu(main->m_hWnd) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0) {
            menu->AppendMenu(MF_SEPARATOR);
            continue;
        }
        // Starting empty gives a command without main-menu text an empty label.
        char text[kMaxMenuText + 1] = "";
        if (mainMenu)
            ::GetMenuString(mainMenu, ids[i], text, kMaxMenuText, MF_BYCOMMAND);
        menu->AppendMenu(MF_STRING, ids[i], ContextMenuLabel(text));
    }
    return TRUE;
}
