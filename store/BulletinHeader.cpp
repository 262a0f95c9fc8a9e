/*
 * Reads an area's guide whole into a string; each failure returns the same empty string, so a
 * caller cannot tell the causes apart.
 */
#include "store/BulletinHeader.h"

#include "core/ShareFile.h"
#include "store/AreaFolder.h"

#include <vector>

namespace {
constexpr DWORD kGuideLimit = 30000;
}

CString ReadBulletinHeader(const CString& area, const CString& /*board*/)
{
    CString path, why;
    if (!MakeAreaFilePath(area, "BULHEAD.TXT", path, why))
        return CString();
    CShareFile file;
    if (!file.Open(path, CFile::modeRead))
        return CString();
    const DWORD length = file.GetLength();
    if (length == 0 || length >= kGuideLimit)
        return CString();
    std::vector<char> bytes(length);
    const UINT read = file.Read(bytes.data(), length);
    // The count actually read sizes the string, so a short read leaves no zero bytes at its end.
    return CString(bytes.data(), int(read));
}
