/*
 * Checks the names that become parts of paths in the data folder and builds those paths from them.
 * The path builders pass through CheckAreaName before they join anything, and a refusal leaves the
 * result string untouched and puts a Japanese explanation in message. Names are walked by
 * character because the text is double-byte.
 */
#include "store/AreaFolder.h"

#include "platform/base/CFile.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "platform/base/Mbcs.h"

namespace {

// A trail byte of a double-byte character may be 0x5C ("\"): only single-byte characters count.
bool HoldsSeparator(const char* text)
{
    for (const char* p = text; *p; p = _tcsinc(p)) {
        if (_ismbblead(BYTE(*p)))
            continue;
        if (*p == '/' || *p == '\\' || *p == ':')
            return true;
    }
    return false;
}

// Returns FALSE so that a check can report and refuse in one statement.
BOOL Refuse(const char* area, const char* reason, CString& message)
{
    message.Format("エリア名「%s」はフォルダ名に使えません（%s）。", area, reason);
    return FALSE;
}

} // namespace

BOOL CheckAreaName(const char* area, CString& message)
{
    // A null name is treated as an empty one and refused with the same message.
    area = area ? area : "";
    if (*area == '\0' || IsBlankText(area))
        return Refuse(area, "名前がありません", message);
    if (CString(area) == "." || CString(area) == "..")
        return Refuse(area, "\".\" と \"..\" は使えません", message);
    if (HoldsSeparator(area))
        return Refuse(area, "\"/\" \"\\\" \":\" は使えません", message);
    return TRUE;
}

BOOL MakeAreaFolderPath(const char* area, CString& path, CString& message)
{
    if (!CheckAreaName(area, message))
        return FALSE;
    path = MakePath(GetQuilvexApp()->m_strDataFolder, area);
    return TRUE;
}

void EnsureAreaFolder(const char* area)
{
    // The refusal message is dropped here. An already existing folder just makes CreateDirectory
    // fail, which does no harm.
    CString folder, message;
    if (MakeAreaFolderPath(area, folder, message))
        CreateDirectory(folder, nullptr);
}

BOOL MakeAreaFileName(const char* area, const char* file, CString& name, CString& message)
{
    if (!CheckAreaName(area, message) || !CheckAreaName(file, message))
        return FALSE;
    // Joined without the data folder; MakeAreaFilePath puts that in front.
    name = MakePath(area, file);
    return TRUE;
}

BOOL MakeAreaFilePath(const char* area, const char* file, CString& path, CString& message)
{
    CString name;
    if (!MakeAreaFileName(area, file, name, message))
        return FALSE;
    path = MakePath(GetQuilvexApp()->m_strDataFolder, name);
    return TRUE;
}

BOOL IsDataFolderRelativeName(const char* name)
{
    if (!name || *name == '\0')
        return FALSE;
    CString part;
    CString message;
    // Collects one part up to a separator or the end and checks it there. "NEW/NEW.NE$" is checked
    // as "NEW" and "NEW.NE$"; a leading, doubled or trailing separator yields an empty part and is
    // refused.
    for (const char* p = name;; p = _tcsinc(p)) {
        const bool single = !_ismbblead(BYTE(*p));
        if (*p == '\0' || (single && (*p == '/' || *p == '\\'))) {
            if (!CheckAreaName(part, message))
                return FALSE;
            if (*p == '\0')
                return TRUE;
            part.Empty();
            continue;
        }
        // Both bytes of a double-byte character are copied together, since _tcsinc then steps over
        // the two. A ":" is not a separator here, so it lands in the part and CheckAreaName
        // refuses it.
        part += *p;
        if (!single && p[1] != '\0')
            part += p[1];
    }
}
