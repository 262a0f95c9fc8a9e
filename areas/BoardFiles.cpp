/*
 * Opens a board's plain-text file by area and name, checking the names before the folder is made;
 * a busy file is reported without logging, so the caller can retry.
 */
#include "areas/BoardFiles.h"

#include "autopilot/ErrorLog.h"
#include "platform/base/CFile.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/OutputFile.h"

BoardFileOpen OpenBoardFile(COutputFile& file, const CString& area, const CString& fileName)
{
    CString name, message;
    if (!MakeAreaFileName(area, fileName, name, message)) {
        ErrorLog(IDS_10288, area, fileName);
        return BOARD_FILE_REFUSED;
    }
    EnsureAreaFolder(area);
    if (!file.Open(name, FALSE))
        return BOARD_FILE_BUSY;
    file.SetPlainText();
    return BOARD_FILE_OPEN;
}
