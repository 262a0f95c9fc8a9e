#include "app/StartupSeams.h"

#include "app/QuilvexApp.h"

void LoadRichEditLibrary() {}
void InitializeTapi(CQuilvexApp&) {}
void ShutdownTapi(CQuilvexApp&) {}
void CreateConnectionStats(CQuilvexApp&) {}
void DeleteConnectionStats(CQuilvexApp&) {}
void RegisterAreaDocTemplates(CQuilvexApp&) {}
void LoadAccessLists(CQuilvexApp&) {}
void LoadWalkAndDateLists(CQuilvexApp&) {}
void LoadListsBeforeWorkspace(CQuilvexApp&) {}
void LoadRemainingListsAfterFound(CQuilvexApp&) {}
void CreateExternalEditFiles(CQuilvexApp&) {}
void ReplaceReservationPaths(CQuilvexApp&, const char*, const char*) {}
void RebuildUnreadChecked(CQuilvexApp&) {}
void OfferMimeAtStart(CQuilvexApp&) {}
void ChooseMailSystem(CQuilvexApp&) {}
void OpenIconCommandWindow(CQuilvexApp&) {}
void PollExternalEditFiles(CQuilvexApp&) {}
void EmptyExternalEditFiles(CQuilvexApp&) {}
void SaveAccessRunLists(CQuilvexApp&, BOOL) {}
void SaveRemainingLists(CQuilvexApp&) {}
void SaveRemainingListsAfterFound(CQuilvexApp&) {}
void DeleteRemainingLists(CQuilvexApp&) {}
int FindAccessPointGroup(CQuilvexApp&, const char*)
{
    return -1;
}
int AccessPointGroupCount(CQuilvexApp&)
{
    return 0;
}
void ReleaseNextTimerHolds(CQuilvexApp&) {}
void MarkSpecialReservations(CQuilvexApp&) {}
BOOL StartCallAutoPilot(CQuilvexApp&, int, BOOL, BOOL, BOOL, BOOL, BOOL, BOOL, const CStringList&)
{
    return FALSE;
}
void SetBrowseModeAtAccess(CQuilvexApp&, int) {}
