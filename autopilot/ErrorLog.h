#pragma once
// ERRORLOG.TXT: a section per run that starts without a line, one entry per failure of an
// autopilot. The file is opened and closed for every entry, so a reader always sees whole entries.
#include "platform/base/Types.h"

// Clears the application's errors-logged flag and starts a section.
void ErrorLogStart();
// The string-table message id, then what is given of the area, the sub-area (an empty text counts
// as given) and two details; null means not given.
void ErrorLog(UINT id, const char* area = nullptr, const char* subArea = nullptr,
              const char* detail1 = nullptr, const char* detail2 = nullptr);
