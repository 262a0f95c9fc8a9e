#pragma once
// Area codes (a forum's name, or one of the service's special areas such as "MAIL") and sub-area
// codes, their order and their display names for titles, lists and logs.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

// FALSE for the special areas and the internal "z" codes.
BOOL IsForumArea(const char* area);
// "NEW" first, then "MAIL", then the rest byte by byte; -1, 0 or 1.
LONG CompareAreaCodes(const char* a, const char* b);
// "会議室#3" for "ROOM03" of a forum, and so on.
CString GetSubAreaDisplayName(const CString& subArea, const CString& area);
// Title, sub-area and, with withNames, the name of the room, home party or group forum, each
// after a blank; empty for the "z" codes.
CString GetAreaDisplayName(const CString& area, const CString& subArea, BOOL withNames);
