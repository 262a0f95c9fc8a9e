/*
 * Picks a free path by probing the disk, first with the subject's name, then with stamped names;
 * nothing is created, so the same path can come back until the file exists.
 */
#include "mail/BinaryMailPath.h"

#include "app/QuilvexApp.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"

namespace {

const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDigitCount = 36;

CString DownloadPath(const CString& name)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return MakePath(app ? app->m_strDataFolder : CString(), CString("DOWNLOAD\\") + name);
}

BOOL IsTaken(const CString& path)
{
    // A folder of that name counts as taken too.
    return GetFileAttributes(path) != 0xFFFFFFFF;
}

} // namespace

CString MakeBinaryMailPath(const CString& subject, const CString& stamp)
{
    const CString name = MakeDosFileName(subject);
    if (!name.IsEmpty() && !IsTaken(DownloadPath(name)))
        return DownloadPath(name);
    const CString base = stamp.Mid(2, 6);
    for (int i = 0; i < kDigitCount * kDigitCount; ++i) {
        // i = 37 gives digits 1 and 1, i = 10 gives 0 and A.
        const CString path = DownloadPath(base + CString(kDigits[i / kDigitCount]) + CString(kDigits[i % kDigitCount]));
        if (!IsTaken(path))
            return path;
    }
    return CString();
}
