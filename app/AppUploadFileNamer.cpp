#include "app/AppUploadFileNamer.h"

#include "autopilot/UploadText.h"

CString CAppUploadFileNamer::MakeUploadFileName()
{
    return MakeUploadTextPath();
}
