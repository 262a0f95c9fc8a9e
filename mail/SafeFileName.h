#pragma once
// Names that come from a mail (attachment names, Macintosh file names, fragment names) become
// file names in one of the program's folders; this keeps them there.
#include "platform/base/CString.h"
#include <cstddef>

// The name given to a file whose name from the mail had nothing usable left.
constexpr const char* kMadeUpAttachmentName = "NONAME.DAT";
constexpr size_t kMaxFileNameUtf8Bytes = 255;

// Path separators, drive colons, control bytes, a leading "." (so also "." and "..") and a
// leading "-" become "_"; a double-byte character is kept whole, so a trail byte 0x5C stays.
// An empty result gives kMadeUpAttachmentName. A name longer than a Linux file name may be (in UTF-8)
// is shortened before its extension.
CString MakeSafeAttachmentName(const CString& name);
