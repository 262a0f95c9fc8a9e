#pragma once
// What the forum autopilots share of the access state: the current ID's handle slot in a forum's
// record, and whether the ID's host options were optimised once and for all.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

struct CUserHandlePairs;

// The handle of the pair whose ID is the current user ID (pairs 1, 2, 3 in order) of a forum's or a
// group forum's record; none without one.
CString* FindCurrentHandleSlot(CUserHandlePairs* pairs);
// TRUE when the current user ID is in "WalkOptimizedIDs=".
BOOL IsCurrentIdWalkOptimized();
// The leading decimal value after leading blanks, 0 when none.
long LeadingNumber(const char* text);

// The first lines after "GO" with which the host refuses a forum, null-terminated; the first five
// are the maintenance and suspension notices.
extern const char* const kForumRefusals[];
constexpr int kMaintenanceNotices = 5;
// "1:お知らせ" or "*:お知らせ": the forum's menu, shown before its prompt.
BOOL IsForumMenuLine(const CString& line);
