#pragma once
// Where the subsystems that this tree does not have yet plug into the application's start-up, idle
// time, accesses and exit. The application calls each through its slot at its place in the order;
// with a slot empty it does nothing there and loads or saves no file, so the program simply runs
// without that part.
#include "core/PlugPoint.h"
#include "platform/base/Types.h"

class CDocument;
class CQuilvexApp;
class CToDoItem;

// The lists of the area subsystems that have no class yet, in their places around the lists that
// have one: before the clipping, BBS and icon lists (after the mail list); Who's Who (after the
// automatic-deletion list, the one-key data, the reply-title formats and the editor keys).
class IAreaListStore {
public:
    virtual ~IAreaListStore() = default;
    virtual void LoadListsBeforeWorkspace(CQuilvexApp& app) = 0;
    virtual void LoadListsAfterAutoDelete(CQuilvexApp& app) = 0;
    // SaveAll's parts, at the same places.
    virtual void SaveListsAfterMail(CQuilvexApp& app) = 0;
    virtual void SaveListsAfterAutoDelete(CQuilvexApp& app) = 0;
    // The exit lets them go, after the lists that have a class.
    virtual void DeleteLists(CQuilvexApp& app) = 0;
};

// The external editor: its file list, made at start-up, polled at idle time for finished edits and
// emptied at exit, and its hand-off of a text and a reservation.
class IExternalEditor {
public:
    virtual ~IExternalEditor() = default;
    virtual void CreateEditFiles(CQuilvexApp& app) = 0;
    virtual void PollEditFiles(CQuilvexApp& app) = 0;
    virtual void EmptyEditFiles(CQuilvexApp& app) = 0;
    // FALSE when the text could not be handed over (with the slot empty: always).
    virtual BOOL OpenEditor(CQuilvexApp& app, const char* text, CToDoItem* reservation, BOOL takeBack) = 0;
};

// The message editor's document: the text, reservation and take-back option of a new editor window.
class IMessageEditorDocument {
public:
    virtual ~IMessageEditorDocument() = default;
    // FALSE when the document is not the editor's: then nothing was taken.
    virtual BOOL TakeMessage(CDocument* doc, const char* text, CToDoItem* reservation, BOOL takeBack) = 0;
};

// The mail subsystem's questions at start-up: the host's MIME mail option for the configured IDs not
// offered yet (also after the user information changed; offerAll: every configured ID), and the
// mail-system choice (dialog 384) while UseNewMail is unset.
class IMailStartup {
public:
    virtual ~IMailStartup() = default;
    virtual void OfferMimeMailOption(CQuilvexApp& app, BOOL offerAll) = 0;
    virtual void ChooseMailSystem(CQuilvexApp& app) = 0;
};

// The rich edit library, loaded once at start-up and kept until the exit.
class IRichEditLibrary {
public:
    virtual ~IRichEditLibrary() = default;
    virtual void Load() = 0;
};

// The reservations' special pending items, marked at the start of an automatic or timed access.
class ISpecialReservations {
public:
    virtual ~ISpecialReservations() = default;
    virtual void MarkSpecialReservations(CQuilvexApp& app) = 0;
};
