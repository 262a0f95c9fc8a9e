#pragma once
// The opening of a room's capture file (<forum>\<room>.ME$, .TT$ ...), which the reading autopilots
// append their records to.
#include "platform/base/CString.h"

class COutputFile;

enum CaptureOpenResult { CAPTURE_OPEN, CAPTURE_BUSY, CAPTURE_REFUSED };

// Opens <forum>\<room><extension> for appending. BUSY when the file is in use (the caller retries);
// REFUSED when forum or room cannot name a file of the data folder: no retry can help then.
CaptureOpenResult OpenRoomCapture(COutputFile& file, const CString& forum, const CString& room,
                                  const char* extension);
// OpenRoomCapture that also logs a REFUSED name (10288) with forum and room.
CaptureOpenResult OpenRoomCaptureLogged(COutputFile& file, const CString& forum, const CString& room,
                                        const char* extension);
