#pragma once
// The BBS's menus as the BBS autopilots read them: entries "number. name" in the text a menu sends,
// the menu nodes kept in the BBS list, and a theme's title (its menu path) by its log file name.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CBBSDir;

// A menu path longer than this is never entered: the two-machine journal's reader takes a B record
// in a 1024-byte window, and a host whose menus loop would be walked without end.
inline constexpr int kMaxBBSPathBytes = 1000;

// The offset of the next entry number in text: blanks, digits, "." after a blank; the text's length
// when there is none.
int FindMenuNumber(const char* text);
// Empties the node and fills it with "number" TAB "name" per entry of the text. A TAB or 0x05 in a
// name becomes a blank: a path holds one TAB per level and the journal's records end at 0x05.
void ParseBBSMenu(const CString& menuText, CBBSDir& node);
// Keeps the menu of that path from its text: the node replaces the stored one, goes to the
// journal, the themes follow the tree and the BBS selectors are told.
void StoreBBSMenu(const CString& path, const CString& menuText);
// The title (menu path, with its TABs) of the theme whose log file name this is; empty when the name
// is empty or no theme's.
CString GetBBSThemeTitle(const CString& logFileName);
