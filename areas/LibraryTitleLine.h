#pragma once
// What the library autopilots and the download dialog read from a library's title lines and dates:
// the lines that name an entry, their registration date, and the date a title read starts from.
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Types.h"

// No library data is older: the start of every date range.
CTime LibraryDateFloor();
// A line that begins with a non-zero number and is at least 24 bytes long: an entry's line.
BOOL IsLibraryTitleLine(const CString& line);
// An entry's line with a valid date "YY/MM/DD" at bytes 15-22: TRUE and the date. A date that is
// no calendar date is no date at all, so it can never become a library's newest.
BOOL ReadTitleLineDate(const CString& line, CTime& date);
// A six-digit YYMMDD parameter as a date: FALSE (an empty parameter) when it is no valid date.
BOOL ReadDateParameter(const CString& text, CTime& date);
// newest less gapDays days, never before LibraryDateFloor however large the gap.
CTime LibraryStartDate(CTime newest, UINT gapDays);
