#pragma once
// A text file that holds several messages for the host, each ended by a line such as "/POST",
// is sent as one upload file a message.
#include "core/PlugPoint.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

// Hands out the paths of new upload files, which the reservations own. With the slot empty no file
// can be split: the first message is reported as a file that cannot be opened.
class IUploadFileNamer {
public:
    virtual ~IUploadFileNamer() = default;
    // A new, unused path; empty when none is left.
    virtual CString MakeUploadFileName() = 0;
};

// Fills list with the files to upload for the text file at path: the file itself, or, when it
// holds several messages and the user wants them split, one new upload file a message. FALSE when
// the user cancelled or a file could not be opened (which has been reported).
BOOL SplitMessageFile(const char* path, CStringList& list);
