#pragma once
// Where a received binary mail goes in the data folder's DOWNLOAD folder.
#include "platform/base/CString.h"

// DOWNLOAD\ + the 8.3 name at the start of the subject when that is free, else the first free
// <YYMMDD><two of 0-9A-Z> of the 14-digit stamp; empty when all 1296 of those are taken.
CString MakeBinaryMailPath(const CString& subject, const CString& stamp);
