/*
 * Appends the autopilots' failures to a text log in the data folder. Both public functions set the
 * application's errors-logged flag first and then go through one open helper, so the flag is right
 * even when the file cannot be opened. A text is put together in memory and written with a single
 * call.
 */
#include "autopilot/ErrorLog.h"

#include "core/AreaCodes.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "platform/base/Resources.h"

namespace {

// FALSE when the log cannot be opened: the entry is then lost, the run goes on.
BOOL OpenErrorLog(CShareStdioFile& file)
{
    const CString path = MakePath(GetQuilvexApp()->m_strDataFolder, "ERRORLOG.TXT");
    StripTrailingEof(path);
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText))
        return FALSE;
    // The file is opened without truncation at position 0; without this seek a write would overlay
    // the oldest entries.
    file.SeekToEnd();
    return TRUE;
}

} // namespace

void ErrorLogStart()
{
    GetQuilvexApp()->m_bErrorsLogged = FALSE;
    CShareStdioFile file;
    if (!OpenErrorLog(file))
        return;
    const CTime now = CTime::GetCurrentTime();
    CString header;
    header.Format("--- 開始 : %04d/%02d/%02d %02d:%02d:%02d\n", now.GetYear(), now.GetMonth(), now.GetDay(),
                  now.GetHour(), now.GetMinute(), now.GetSecond());
    file.WriteString(header);
    file.Close();
}

void ErrorLog(UINT id, const char* area, const char* subArea, const char* detail1, const char* detail2)
{
    CQuilvexApp* app = GetQuilvexApp();
    app->m_bErrorsLogged = TRUE;
    CShareStdioFile file;
    if (!OpenErrorLog(file))
        return;
    const CTime now = CTime::GetCurrentTime();
    CString entry;
    entry.Format("%02d:%02d:%02d ", now.GetHour(), now.GetMinute(), now.GetSecond());
    entry += LoadStringResource(id);
    entry += "\n";
    if (area) {
        // Null and empty differ: area "X" with sub-area "" gives the current ID and the display
        // name, with null just "X".
        if (subArea)
            entry += "  " + app->m_strCurrentID + " " + GetAreaDisplayName(area, subArea, 0) + "\n";
        else
            entry += CString("  ") + area + "\n";
    }
    for (const char* detail : {detail1, detail2})
        if (detail)
            entry += CString("  ") + detail + "\n";
    file.WriteString(entry);
    file.Close();
}
