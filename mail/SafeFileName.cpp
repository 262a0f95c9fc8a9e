#include "mail/SafeFileName.h"

#include "platform/base/CodePage.h"
#include "platform/base/Mbcs.h"

#include <string>

namespace {

size_t Utf8Length(const CString& name)
{
    return Cp932ToUtf8(name.str()).size();
}

// The name cut, a whole character at a time, before its extension until it fits the file system;
// the extension (from the last ".", when it is short enough to leave room) stays.
CString Shorten(const CString& name)
{
    if (Utf8Length(name) <= kMaxFileNameUtf8Bytes)
        return name;
    const int dot = name.ReverseFind('.');
    CString extension = dot > 0 ? name.Mid(dot) : CString();
    if (Utf8Length(extension) > kMaxFileNameUtf8Bytes / 2)
        extension.Empty();
    CString stem = name.Left(name.GetLength() - extension.GetLength());
    const size_t room = kMaxFileNameUtf8Bytes - Utf8Length(extension);
    CString kept;
    for (int i = 0; i < stem.GetLength();) {
        const int width = _ismbblead(BYTE(stem[i])) && i + 1 < stem.GetLength() ? 2 : 1;
        const CString next = kept + stem.Mid(i, width);
        if (Utf8Length(next) > room)
            break;
        kept = next;
        i += width;
    }
    return kept + extension;
}

} // namespace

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
    return Shorten(safe);
}
