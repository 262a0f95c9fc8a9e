#include "mail/SafeFileName.h"

#include "platform/base/Mbcs.h"

CString MakeSafeAttachmentName(const CString& name)
{
    CString safe;
    const int length = name.GetLength();
    for (int i = 0; i < length; ++i) {
        const BYTE b = BYTE(name[i]);
        if (_ismbblead(b)) {
            if (i + 1 < length && name[i + 1] != '\0') {
                safe += char(b);
                safe += name[++i];
            }
            // A lead byte without its trail would swallow whatever is appended to the name.
            continue;
        }
        const bool leading = safe.IsEmpty();
        if (b < 0x20 || b == 0x7F || b == '/' || b == '\\' || b == ':' || (leading && (b == '.' || b == '-')))
            safe += '_';
        else
            safe += char(b);
    }
    if (safe.IsEmpty())
        return CString(kMadeUpAttachmentName);
    return safe;
}
