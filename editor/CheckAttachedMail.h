#pragma once
// Before a text mail with attachments is reserved, the whole mail is built in memory once, so that
// a file that cannot be read or a mail too large to send is found now and not during the access.
#include "platform/base/Types.h"

// TRUE when the mail of the text file at textPath with the attachments of spec can be built for
// userId; FALSE after showing the encoder's reason. Nothing is written to disk.
BOOL CheckAttachedMail(const char* userId, const char* textPath, const char* spec);
