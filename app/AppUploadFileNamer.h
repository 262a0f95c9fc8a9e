#pragma once
// New upload files are the reservations' texts: UPLOAD/<date><code>.STX, named after the last one.
#include "core/SplitMessageFile.h"

class CAppUploadFileNamer : public IUploadFileNamer {
public:
    CString MakeUploadFileName() override;
};
