/*
 * Passes the naming of upload files on to the editor document.
 */
#include "app/AppUploadFileNamer.h"

#include "editor/MesEditDoc.h"

CString CAppUploadFileNamer::MakeUploadFileName()
{
    return CMesEditDoc::MakeUploadFileName();
}
