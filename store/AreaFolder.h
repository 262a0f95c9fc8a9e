#pragma once
// Area names become folder names of the data folder. They come from the host and from stored lists,
// so every path built from one goes through here: a name that is empty or blank, "." or "..", or
// holds a separator ("/", "\", ":") would write outside the area's folder and is refused.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

// TRUE when area can name a folder of the data folder; otherwise message says why.
BOOL CheckAreaName(const char* area, CString& message);
// dataFolder/area. FALSE (path untouched) with CheckAreaName's message for a refused name.
BOOL MakeAreaFolderPath(const char* area, CString& path, CString& message);
// Makes the area's folder of the data folder when it is missing (a capture waiting for its folder
// would wait for ever); nothing for a refused name.
void EnsureAreaFolder(const char* area);
// area/file, relative to the data folder, for COutputFile::Open and the lists. The file name is held
// to the same rules as the area name.
BOOL MakeAreaFileName(const char* area, const char* file, CString& name, CString& message);
// dataFolder/area/file.
BOOL MakeAreaFilePath(const char* area, const char* file, CString& path, CString& message);
// TRUE for a name relative to the data folder whose every part passes CheckAreaName
// ("NEW/NEW.NE$", "WHATSNEW.OUT"); "\" separates like "/".
BOOL IsDataFolderRelativeName(const char* name);
