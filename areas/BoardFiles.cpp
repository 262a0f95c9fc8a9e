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
    // The folder is made when missing: retrying could not make it appear.
    CString folder;
    if (MakeAreaFolderPath(area, folder, message))
        CreateDirectory(folder, nullptr);
    if (!file.Open(name, FALSE))
        return BOARD_FILE_BUSY;
    file.SetPlainText();
    return BOARD_FILE_OPEN;
}
