/*
 * Shows the window system's menus through Qt and reports back what the user does in them. A bar
 * title only asks the window system to open its pop-up, or posts its command; RunQtPopupMenu fills
 * a QMenu from the menu's items and runs it until it hides. While it is open, the owner gets
 * WM_INITMENUPOPUP for nested pop-ups and WM_MENUSELECT for hovered items, and the chosen ID is
 * returned to the caller instead of being sent.
 */
#include "platform/win/qt/QtMenus.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"
#include "platform/win/WindowBackend.h"
#include "platform/win/qt/QtModal.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

std::string ItemText(HMENU menu, int position)
{
    char text[512] = {};
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Fills a QMenu from the pop-up's items now; a nested pop-up is filled when it opens, after its
// owner has prepared it.
void FillMenu(QMenu& qmenu, HMENU menu, HWND owner, UINT& chosen)
{
    // A nested pop-up is filled again at each opening, so the previous items must go first.
    qmenu.clear();
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        // MF_POPUP is tested first because Win32 packs a pop-up's item count into the state's high
        // byte: 8 items give 0x800, the same bit as MF_SEPARATOR.
        if (!(state & MF_POPUP) && (state & MF_SEPARATOR)) {
            qmenu.addSeparator();
            continue;
        }
        const QString text = QtMenuText(ItemText(menu, i));
        const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
        if (HMENU popup = GetSubMenu(menu, i)) {
            QMenu* sub = qmenu.addMenu(text);
            sub->setEnabled(enabled);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, owner, i, &chosen] {
                // Sent, not posted: the owner must have finished changing texts, checks and grey
                // states before FillMenu reads them.
                SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                            MAKELPARAM(WORD(i), FALSE));
                FillMenu(*sub, popup, owner, chosen);
            });
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        QAction* action = qmenu.addAction(text);
        action->setEnabled(enabled);
        if (state & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::hovered, action, [owner, menu, id, state] {
            SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(WORD(id), WORD(state & 0xFFFF)),
                        reinterpret_cast<LPARAM>(menu));
        });
        // chosen is the local of RunQtPopupMenu, passed by reference through all nesting levels,
        // so an item at any depth sets the same result.
        QObject::connect(action, &QAction::triggered, action, [id, &chosen] { chosen = id; });
    }
}

} // namespace

// Works on the CP932 bytes before the conversion and copies two-byte characters whole. The byte
// 0x1E followed by "F&G" gives "&F&&G": F is the mnemonic and the second "&" is shown as text.
QString QtMenuText(const std::string& cp932)
{
    std::string marked;
    for (size_t i = 0; i < cp932.size(); ++i) {
        const BYTE c = BYTE(cp932[i]);
        if (_ismbblead(c) && i + 1 < cp932.size()) {
            marked += cp932.substr(i, 2);
            ++i;
        } else if (c == 0x1E && i + 1 < cp932.size()) {
            marked += '&';
        } else if (c == '&') {
            marked += "&&"; // a text's own "&" (an ID, a window title) is no mnemonic
        } else if (c != 0x1F) {
            marked += char(c);
        }
    }
    return QString::fromStdString(Cp932ToUtf8(marked));
}

void RebuildMenuBar(QMenuBar& bar, HWND hwnd)
{
    bar.clear();
    HMENU menu = GetMenu(hwnd);
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        if (!(state & MF_POPUP) && (state & MF_SEPARATOR))
            continue;
        QAction* title = bar.addAction(QtMenuText(ItemText(menu, i)));
        title->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        const bool popup = GetSubMenu(menu, i) != nullptr;
        const UINT id = GetMenuItemID(menu, i);
        // The window may be gone by the time of the click, hence the IsWindow test. A plain title
        // posts its command, so the handler runs from the message loop and not inside Qt's signal.
        QObject::connect(title, &QAction::triggered, title, [hwnd, i, popup, id] {
            if (!IsWindow(hwnd))
                return;
            if (popup)
                OpenMenuBarPopup(hwnd, i);
            else
                PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
        });
    }
}

UINT RunQtPopupMenu(const PopupMenuRequest& request, IWindowBackend& backend, QMenuBar* bar)
{
    UINT chosen = 0;
    QMenu qmenu;
    FillMenu(qmenu, request.menu, request.owner, chosen);
    // The cursor position serves when the bar has no title at the requested position, or when the
    // request's point is (0, 0), which counts as none given.
    QPoint at = QCursor::pos();
    if (request.fromMenuBar && bar) {
        const QList<QAction*> titles = bar->actions();
        if (request.barPosition >= 0 && request.barPosition < titles.size())
            at = bar->mapToGlobal(bar->actionGeometry(titles[request.barPosition]).bottomLeft());
    } else if (request.pt.x || request.pt.y) {
        at = QPoint(request.pt.x, request.pt.y);
    }
    bool open = true;
    QObject::connect(&qmenu, &QMenu::aboutToHide, &qmenu, [&open] { open = false; });
    // popup returns at once; the modal loop below does the waiting, until aboutToHide clears the
    // flag.
    qmenu.popup(at);
    RunQtModal(
        backend, [&open] { return open; }, [&qmenu] { qmenu.close(); });
    // Still 0 when the menu closed without a choice.
    return chosen;
}
