#pragma once
// A text file that holds several messages for the host, each ended by a line such as "/POST",
// is sent as one upload file a message.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include <functional>

// Hands out the path of a new upload file. The message editor installs it; while none is
// installed no file can be split.
using UploadFileNamer = std::function<CString()>;
// Installs namer (an empty one removes it); returns the one installed before.
UploadFileNamer SetUploadFileNamer(UploadFileNamer namer);

// Fills list with the files to upload for the text file at path: the file itself, or, when it
// holds several messages and the user wants them split, one new upload file a message. FALSE when
// the user cancelled or a file could not be opened (which has been reported).
BOOL SplitMessageFile(const char* path, CStringList& list);
