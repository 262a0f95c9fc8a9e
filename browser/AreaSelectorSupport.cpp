/*
 * Gives the selectors their common steps on keys, files, passwords and list lines.
 * MakeSelectorFilePath is the one gate to the area's files here: FindFreeArchiveId and
 * MoveSelectorFiles build each path through it and treat a refused name as a reason not to go on
 * with that key. A key found by the first can be the target of the second. The functions keep no
 * state of their own; the busy flag and the user IDs are read from the application at each call.
 */
#include "browser/AreaSelectorSupport.h"

#include "app/PasswordChangeDlg.h"
#include "app/QuilvexApp.h"
#include "core/InternalNotification.h"
#include "core/ShareFile.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"
#include "store/AreaFolder.h"

#include <cstring>

const char kHiddenPasswordText[] = "DUMMY dummy DUMMY dummy DUMMY dummy ";
const char kArchivedPrefix[] = "旧";

BOOL IsArchivedKey(const char* key)
{
    return std::strncmp(key, kArchivedPrefix, std::strlen(kArchivedPrefix)) == 0;
}

// Number 7 gives "旧000007"; a number above 999999 is not cut but makes a longer key.
CString ArchiveId(int n)
{
    CString id;
    id.Format("旧%06d", n);
    return id;
}

CString FindFreeArchiveId(const char* area, int first, int last, std::initializer_list<const char*> exts,
                          const std::function<bool(const CString&)>& taken)
{
    for (int n = first; n <= last; ++n) {
        const CString candidate = ArchiveId(n);
        // The caller's test comes first and spares the file checks. With 1 taken and a file
        // present for 2, a search from 1 to 3 returns the key of 3.
        if (taken(candidate))
            continue;
        bool used = false;
        for (const char* ext : exts) {
            CString path;
            // A refused name counts as used, so no key is returned whose files could not be named.
            if (!MakeSelectorFilePath(area, candidate, ext, path) || FileExists(path)) {
                used = true;
                break;
            }
        }
        if (!used)
            return candidate;
    }
    return CString();
}

SelectorMoveResult MoveSelectorFiles(const char* area, const CString& id, const CString& target,
                                     std::initializer_list<SelectorFileMove> moves)
{
    bool moved = false;
    for (const SelectorFileMove& m : moves) {
        CString from, to;
        if (!MakeSelectorFilePath(area, id, m.from, from) || !MakeSelectorFilePath(area, target, m.to, to))
            return SelectorMoveResult::kRefused;
        // Asked before the rename, since afterwards the old name is gone either way. Only a file
        // that was present makes a later failure kPartlyMoved; if the earlier ones were all
        // missing, it is kNoneMoved.
        const bool present = FileExists(from);
        if (!RenameFileWithRetry(from, to))
            return moved ? SelectorMoveResult::kPartlyMoved : SelectorMoveResult::kNoneMoved;
        moved = moved || present;
    }
    return SelectorMoveResult::kDone;
}

void EnterStoredPassword(CString& password, const CString& explanation)
{
    CPasswordChangeDlg dialog;
    dialog.m_strExplanation = explanation;
    dialog.m_strCurrentPassword = password;
    dialog.m_strOldPassword = password;
    if (dialog.DoModal() == IDOK)
        password = dialog.m_strNewPassword;
    else
        AfxMessageBox(IDS_10289);
}

BOOL RefuseWhileBusy()
{
    if (!GetQuilvexApp()->IsBusy())
        return FALSE;
    AfxMessageBox(IDS_10079);
    return TRUE;
}

BOOL IsConfiguredUserId(const char* id)
{
    const CQuilvexApp* app = GetQuilvexApp();
    // An empty ID is turned away first, because it would equal a configured ID that is not set.
    if (!app || !*id)
        return FALSE;
    for (const CString* configured : {&app->TavixID, &app->TavixID2, &app->TavixID3})
        if (*configured == id)
            return TRUE;
    return FALSE;
}

// With 5 lines, a remembered 7 gives 4 and a remembered -1 gives 0.
int ClampSelection(int remembered, int count)
{
    if (count <= 0)
        return -1;
    if (remembered < 0)
        return 0;
    return remembered < count ? remembered : count - 1;
}

void ReplaceWalkMark(CListBox& list, int index, const char* mark)
{
    CString line;
    list.GetText(index, line);
    // A line no longer than the mark has no text to keep. The line is then deleted and inserted
    // anew, which loses its selection, so that is set again at the end.
    const CString rest = line.GetLength() > kWalkMarkBytes ? line.Mid(kWalkMarkBytes) : CString();
    list.DeleteString(UINT(index));
    list.InsertString(index, CString(mark) + rest);
    list.SetCurSel(index);
}

BOOL MakeSelectorFilePath(const char* area, const char* base, const char* ext, CString& path)
{
    CString message;
    // The base name is checked alone, so that an extension cannot make a hostile name pass.
    return CheckAreaName(base, message) && MakeAreaFilePath(area, CString(base) + ext, path, message);
}

BOOL FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

void CreateEmptyFileIfMissing(const CString& path)
{
    // An existing file must be left alone here, as modeCreate would empty it.
    if (FileExists(path))
        return;
    CFile file;
    if (file.Open(path, CFile::modeCreate | CFile::modeWrite))
        file.Close();
}

void NotifyIndexDeleting(const CString& indexPath)
{
    // The notification carries a bare pointer into indexPath, so a receiver that needs the text
    // later has to copy it.
    SendNotificationToAllChildren(kNotifyIndexDeleting, reinterpret_cast<LPARAM>(indexPath.GetString()));
}
