#pragma once
// A board's guide (BULHEAD.TXT in the area's folder), written when the board is read.
#include "platform/base/CString.h"

// The guide's text; empty when the file is missing, empty, 30000 bytes or longer, or the area
// cannot name a folder. The board is not looked at: an area has one guide.
CString ReadBulletinHeader(const CString& area, const CString& board);
