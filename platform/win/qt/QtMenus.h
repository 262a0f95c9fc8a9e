#pragma once
// Menus on screen: a window's menu bar as a row of titles whose pop-ups the window system opens
// (so WM_INITMENUPOPUP and update-UI run as they do without a screen), and every pop-up as a QMenu
// that runs while the window system's loop keeps dispatching timers, posted messages and sockets.
#include "platform/win/Menu.h"

#include <QString>
#include <string>

class QMenuBar;
class QWidget;
class IWindowBackend;

// A menu text in Qt's form: 0x1E and a letter become "&" and the letter (Alt + letter, underlined);
// 0x1F before a kana letter is dropped, the letter stays; "&" keeps its meaning; a TAB leads the
// accelerator text as in Qt.
QString QtMenuText(const std::string& cp932);

// Builds the bar of the window's menu into bar, again after each change of the menu.
void RebuildMenuBar(QMenuBar& bar, HWND hwnd);

// The handler of every pop-up menu while the Qt backend is in force.
UINT RunQtPopupMenu(const PopupMenuRequest& request, IWindowBackend& backend, QMenuBar* bar);
