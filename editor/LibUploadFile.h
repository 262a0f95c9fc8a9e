#pragma once
// The history files of library uploads (UPLOAD/*.LUP): the host's registration dialogue as the
// upload wrote it down, read back by its labels so that a later upload can take its data over.
#include "platform/base/CString.h"

enum LibUploadType { kLibUploadBinary = 0, kLibUploadText = 1, kLibUploadNaplps = 2, kLibUploadJpeg = 3 };

// FALSE only when the file cannot be opened (then everything is empty and the type binary). Lines
// that carry no label are passed over; a file with none gives empty data.
BOOL ReadLibUploadFile(const char* path, CString& dataName, CString (&keywords)[5], int& type,
                       CString& description, CString& filePath);
