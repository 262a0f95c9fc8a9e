#pragma once
// The areas of one forum that have files in its folder: what the string search and the recovery of
// the unread lists walk, since the forum database does not list a forum's rooms.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

// Empties list, then appends the forum's sub-area codes that have an index or a capture, kind by kind
// in this order: "ANN", "BUL", the rooms, the libraries, the closed rooms (each kind in ascending
// order of its upper-cased names, and only when its flag is set). A forum name that cannot be a
// folder of the data folder lists nothing.
void ListForumAreas(CStringList& list, const char* forum, BOOL announcements, BOOL board, BOOL rooms,
                    BOOL libraries, BOOL closedRooms);

// Adds to the ascending list, once each, the upper-cased base name of every file of folder that
// matches pattern (the name without its last four characters, the extension and its dot).
void CollectSubAreas(CStringList& list, const char* folder, const char* pattern);
