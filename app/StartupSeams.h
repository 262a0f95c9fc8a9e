#pragma once
// The start-up, idle and exit operations whose classes this tree does not have yet. Each is named
// after the operation it stands for, does nothing observable, and never loads or saves a file:
// until its class exists the program simply runs without that part.
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

class CQuilvexApp;

// The rich edit library (loaded once, its result unchecked).
void LoadRichEditLibrary();
// The document templates other than the terminal's (area windows, selectors, editor, icon
// command window).
void RegisterAreaDocTemplates(CQuilvexApp& app);
// The access files of older versions, converted when neither ACCESSM2.DAT nor ACCESSST.DAT was read.
void ConvertOldAccessFiles(CQuilvexApp& app);
// The reservation list (loaded), the run and returned lists (empty).
void LoadReservationLists(CQuilvexApp& app);
// The lists of the later start-up step that have no class yet, in their order around the ones
// that have: walk, date (before the done list), mail, clipping, BBS, icon array (after the bill
// list, before the workspace list), one-key data, reply-title formats, editor keys, Who's Who
// (after the automatic-deletion list); and the external-editor file list.
void LoadWalkAndDateLists(CQuilvexApp& app);
void LoadListsBeforeWorkspace(CQuilvexApp& app);
void LoadRemainingListsAfterAutoDelete(CQuilvexApp& app);
void CreateExternalEditFiles(CQuilvexApp& app);
// The reservation list's stored paths after the data folder moved.
void ReplaceReservationPaths(CQuilvexApp& app, const char* oldFolder, const char* newFolder);
// The unread and checked databases rebuilt from the documents of every area (marks both built).
void RebuildUnreadChecked(CQuilvexApp& app);
// The host's MIME mail option for IDs that lack it, and the mail-system choice (dialog 384).
void OfferMimeAtStart(CQuilvexApp& app);
void ChooseMailSystem(CQuilvexApp& app);
// The icon command window, opened when no window of the last run is reopened.
void OpenIconCommandWindow(CQuilvexApp& app);
// Idle and exit: the external editor's finished edits, and its list emptied.
void PollExternalEditFiles(CQuilvexApp& app);
void EmptyExternalEditFiles(CQuilvexApp& app);
// SaveAll's parts for the lists that have no class yet: walk and date lists, the run and returned
// lists moved back into the reservations, and the reservations (with the upload files no
// reservation refers to, at exit).
void SaveAccessRunLists(CQuilvexApp& app, BOOL bExit);
// Mail, clipping and BBS lists and the icon array (after the bill list); one-key data, reply-title
// formats, editor keys, Who's Who (after the automatic-deletion list).
void SaveRemainingLists(CQuilvexApp& app);
void SaveRemainingListsAfterAutoDelete(CQuilvexApp& app);
void DeleteRemainingLists(CQuilvexApp& app);
// The automatic and timed accesses: the walk and reservation holds, the due walk items, and the
// call autopilot handed to the terminal document.
void ReleaseNextTimerHolds(CQuilvexApp& app);
void MarkSpecialReservations(CQuilvexApp& app);
// TRUE when the call was started.
BOOL StartCallAutoPilot(CQuilvexApp& app, int group, BOOL mail, BOOL reservations, BOOL walk, BOOL hangUp,
                        BOOL clearNewMarks, BOOL takeDueWalkItems, const CStringList& ids);
