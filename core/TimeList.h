#pragma once
// The timer's list of times: entries "hour:minute" separated by spaces ("7:5 12:30").
#include "platform/base/Types.h"

// The number of entries (at least 1) of a valid list; 0 for an empty list or one of blanks only;
// otherwise minus the byte offset where the error was found.
int ParseTimeList(const char* text);
// TRUE when an entry equal to hour and minute comes before the end of the text or before its first
// invalid spot: an entry that follows an error never matches.
BOOL TimeListContains(const char* text, int hour, int minute);
