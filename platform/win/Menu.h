#pragma once
// Pop-up menus without a screen: who chooses an item. TrackPopupMenu (and a menu-bar pop-up that
// Alt + letter opens) first lets the loop dispatch what is ready, then asks the handler which
// command the user chose; 0 dismisses the menu. The default handler dismisses every menu.
#include "platform/win/WinUser.h"

#include <functional>
#include <string>

struct PopupMenuRequest {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    UINT firstItemId = 0;  // the id of the first item (0 for a separator, (UINT)-1 for a pop-up)
    std::string firstText; // the text of the first item, CP932
    BOOL fromMenuBar = FALSE;
    int barPosition = 0; // the pop-up's place on the menu bar, when it comes from there
    POINT pt{};          // where TrackPopupMenu was asked to show it, on the screen
};

using PopupMenuHandler = std::function<UINT(const PopupMenuRequest&)>;

// Installs the handler; returns the previous one. An empty handler restores the default.
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);

// The id of the item of the menu (not its pop-ups) whose mnemonic is key: 0x1E + the letter
// (ASCII case ignored), 0x1F + the kana letter, or "&" + the letter. key is one CP932 byte. 0 when
// none, (UINT)-1 for a pop-up item. position, when given, receives the item's position.
UINT FindMenuMnemonic(HMENU menu, char key, int* position = nullptr);

// Alt + letter on a window with a menu bar: opens the pop-up whose mnemonic it is, as a pop-up
// menu of the window, and runs the chosen command. FALSE when no pop-up has that mnemonic.
BOOL MenuBarKey(HWND hwnd, char key);
// Opens the menu bar's pop-up at position the same way.
BOOL OpenMenuBarPopup(HWND hwnd, int position);

// CMenu.cpp: the temporary CMenu of a handle dies with the menu.
void AfxMenuHandleDestroyed(HMENU menu);
