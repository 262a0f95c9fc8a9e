/*
 * Builds the data-folder name of a room's capture file and opens it, keeping a name that cannot be
 * used apart from a file that cannot be opened. OpenRoomCaptureLogged wraps OpenRoomCapture.
 */
#include "areas/RoomCapture.h"

#include "autopilot/ErrorLog.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/OutputFile.h"

CaptureOpenResult OpenRoomCapture(COutputFile& file, const CString& forum, const CString& room,
                                  const char* extension)
{
    CString name, message;
    if (!MakeAreaFileName(forum, room + extension, name, message))
        return CAPTURE_REFUSED;
    return file.Open(name, TRUE) ? CAPTURE_OPEN : CAPTURE_BUSY;
}

CaptureOpenResult OpenRoomCaptureLogged(COutputFile& file, const CString& forum, const CString& room,
                                        const char* extension)
{
    const CaptureOpenResult result = OpenRoomCapture(file, forum, room, extension);
    // A busy file is not logged, since a later try may succeed.
    if (result == CAPTURE_REFUSED)
        ErrorLog(IDS_10288, forum, room);
    return result;
}
