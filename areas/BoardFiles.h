#pragma once
// The board's files beside its capture: the guide BULHEAD.TXT, the key list <board>.KWD and the BBS's
// usage guide are no captures, so they keep the host's lines as sent (no escape).
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class COutputFile;

enum BoardFileOpen { BOARD_FILE_OPEN, BOARD_FILE_BUSY, BOARD_FILE_REFUSED };

// Opens <area>\<file> anew for plain text. REFUSED when the names can name no file of the data
// folder (logged with 10288); BUSY when the file is in use.
BoardFileOpen OpenBoardFile(COutputFile& file, const CString& area, const CString& fileName);
