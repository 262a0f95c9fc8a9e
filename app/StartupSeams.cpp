/*
 * Gives the start-up, idle and exit steps empty bodies, so the application can call them at their
 * places in the order without effect. The one step with a result, OpenExternalEditor, returns
 * FALSE to report that nothing was handed over.
 */
#include "app/StartupSeams.h"

#include "app/QuilvexApp.h"

void LoadRichEditLibrary() {}
void RegisterAreaDocTemplates(CQuilvexApp&) {}
void LoadListsBeforeWorkspace(CQuilvexApp&) {}
void LoadRemainingListsAfterAutoDelete(CQuilvexApp&) {}
void CreateExternalEditFiles(CQuilvexApp&) {}
void RebuildUnreadChecked(CQuilvexApp&) {}
void OfferMimeAtStart(CQuilvexApp&) {}
void ChooseMailSystem(CQuilvexApp&) {}
void OpenIconCommandWindow(CQuilvexApp&) {}
void PollExternalEditFiles(CQuilvexApp&) {}
void EmptyExternalEditFiles(CQuilvexApp&) {}
void SaveRemainingLists(CQuilvexApp&) {}
void SaveRemainingListsAfterAutoDelete(CQuilvexApp&) {}
void DeleteRemainingLists(CQuilvexApp&) {}
void MarkSpecialReservations(CQuilvexApp&) {}
BOOL OpenExternalEditor(CQuilvexApp&, const char*, CToDoItem*, BOOL)
{
    return FALSE;
}
void GiveMessageEditorDocument(CDocument*, const char*, CToDoItem*, BOOL) {}
