#pragma once
// The program's right-click menus are built from lists of command ids, each item named as the
// main menu names that command, so a context menu never says anything the menu bar does not.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CMenu;

// Makes menu (empty when given) a popup with one item per id, in order; 0 is a separator. Each
// item's text is the main window's menu text of that command without its parenthesised parts and
// without what follows a TAB; a command the main menu lacks gets an empty text. FALSE when the
// popup cannot be made (menu stays empty).
BOOL BuildContextMenu(CMenu* menu, const UINT* ids, int count);

// The label of a main-menu text, as BuildContextMenu takes it: "(" stops copying and ")" resumes
// it, neither copied; a TAB ends the label; the second byte of a double-byte character is never
// read as either.
CString ContextMenuLabel(const char* menuText);
