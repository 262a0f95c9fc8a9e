#pragma once
// The start-up, idle and exit operations whose classes this tree does not have yet. Each is named
// after the operation it stands for, does nothing observable, and never loads or saves a file:
// until its class exists the program simply runs without that part.
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

class CDocument;
class CToDoItem;

class CQuilvexApp;

// The rich edit library (loaded once, its result unchecked).
void LoadRichEditLibrary();
// The document templates other than the terminal's (area windows, selectors, editor, icon
// command window).
void RegisterAreaDocTemplates(CQuilvexApp& app);
// The lists of the later start-up step that have no class yet, in their order around the ones
// that have: clipping, BBS, icon array (after the mail list, before the workspace list), one-key
// data, reply-title formats, editor keys, Who's Who (after the automatic-deletion list); and the
// external-editor file list.
void LoadListsBeforeWorkspace(CQuilvexApp& app);
void LoadRemainingListsAfterAutoDelete(CQuilvexApp& app);
void CreateExternalEditFiles(CQuilvexApp& app);
// The unread and checked databases rebuilt from the documents of every area (marks both built).
void RebuildUnreadChecked(CQuilvexApp& app);
// The host's MIME mail option for IDs that lack it, and the mail-system choice (dialog 384).
void OfferMimeAtStart(CQuilvexApp& app);
void ChooseMailSystem(CQuilvexApp& app);
// The icon command window, opened when no window of the last run is reopened.
void OpenIconCommandWindow(CQuilvexApp& app);
// Idle and exit: the external editor's finished edits, and its list emptied.
void PollExternalEditFiles(CQuilvexApp& app);
// The external editor's hand-off of a text and a reservation; FALSE while there is no external
// editor support to hand it to.
BOOL OpenExternalEditor(CQuilvexApp& app, const char* text, CToDoItem* reservation, BOOL takeBack);
// The editor document's text, reservation and take-back option (the message editor's document).
void GiveMessageEditorDocument(CDocument* doc, const char* text, CToDoItem* reservation, BOOL takeBack);
void EmptyExternalEditFiles(CQuilvexApp& app);
// SaveAll's parts for the lists that have no class yet: clipping and BBS lists and the icon array
// (after the mail list); one-key data, reply-title formats, editor keys, Who's Who (after the
// automatic-deletion list).
void SaveRemainingLists(CQuilvexApp& app);
void SaveRemainingListsAfterAutoDelete(CQuilvexApp& app);
void DeleteRemainingLists(CQuilvexApp& app);
// The automatic and timed accesses: the reservations' special pending items (nothing defines what
// marking them means yet).
void MarkSpecialReservations(CQuilvexApp& app);
