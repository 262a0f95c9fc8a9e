#pragma once
// A group forum's room-1 line and room prompts as the entry and the room steps read them, and its
// record in the group-forum list.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CKiosaData;

// The unread count of a room-1 line: the number at column 12 when the line is longer than 12
// bytes, else 0.
LONG GetKiosaUnreadCount(const CString& line);
// A freshly received room-1 line: the record's line when its reading ID is logged in, and the unread
// count (only when the line is longer than 12 bytes). No record of that name: nothing.
void UpdateKiosaEntry(const CString& name, const CString& line, LONG* unreadCount);
// "KIOSA(" ... ")>": any room prompt of a group forum.
BOOL IsKiosaRoomPrompt(const CString& text);
// The group-forum list's record of that name, or null.
CKiosaData* FindKiosaRecord(const CString& name);
// Whether the record's reading ID (its first) is the one logged in.
BOOL IsKiosaReadingIdLoggedIn(const CKiosaData* kiosa);
