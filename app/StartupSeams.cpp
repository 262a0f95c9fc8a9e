#include "app/StartupSeams.h"

#include "app/QuilvexApp.h"

void LoadRichEditLibrary() {}
void RegisterAreaDocTemplates(CQuilvexApp&) {}
void ConvertOldAccessFiles(CQuilvexApp&) {}
void LoadReservationLists(CQuilvexApp&) {}
void LoadWalkAndDateLists(CQuilvexApp&) {}
void LoadListsBeforeWorkspace(CQuilvexApp&) {}
void LoadRemainingListsAfterAutoDelete(CQuilvexApp&) {}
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
void SaveRemainingListsAfterAutoDelete(CQuilvexApp&) {}
void DeleteRemainingLists(CQuilvexApp&) {}
void ReleaseNextTimerHolds(CQuilvexApp&) {}
void MarkSpecialReservations(CQuilvexApp&) {}
BOOL StartCallAutoPilot(CQuilvexApp&, int, BOOL, BOOL, BOOL, BOOL, BOOL, BOOL, const CStringList&)
{
    return FALSE;
}
