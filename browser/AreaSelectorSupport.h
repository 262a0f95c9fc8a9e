#pragma once
// What the group-forum, home-party, BBS and clipping selectors share: the archived entries' keys,
// the refusal while busy, the password entry, the hidden-password text, the selection kept over a
// refill, the configured-ID test and the area files named through the data folder's checks.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <functional>
#include <initializer_list>

class CListBox;

// Shown in a password edit while passwords are hidden; never taken as a password.
extern const char kHiddenPasswordText[];
// Archived entries' keys begin with these two bytes.
extern const char kArchivedPrefix[];
// The walk marks are one double-byte character.
constexpr int kWalkMarkBytes = 2;

BOOL IsArchivedKey(const char* key);
// The archived entry's key of number n ("旧" and six digits).
CString ArchiveId(int n);
// The first archived key from first to last that taken refuses not and that names no file of the
// area with any of exts; empty when all are used.
CString FindFreeArchiveId(const char* area, int first, int last, std::initializer_list<const char*> exts,
                          const std::function<bool(const CString&)>& taken);
// An entry's files moved under another key, one extension to another, in order; the first failed
// rename ends the walk.
struct SelectorFileMove {
    const char* from;
    const char* to;
};
enum class SelectorMoveResult {
    kDone,        // every file moved (a missing one counts as moved)
    kRefused,     // a name was refused; files moved before stay moved
    kNoneMoved,   // a rename failed before any present file had moved
    kPartlyMoved, // a rename failed after some present file had moved
};
SelectorMoveResult MoveSelectorFiles(const char* area, const CString& id, const CString& target,
                                     std::initializer_list<SelectorFileMove> moves);
// The password dialog over the stored password, which the entered one replaces; when cancelled
// the password stays and message 10289 is shown.
void EnterStoredPassword(CString& password, const CString& explanation);
// While the application is busy with an access the message 10079 is shown and TRUE returned.
BOOL RefuseWhileBusy();
// One of the three configured user IDs (an empty key is none).
BOOL IsConfiguredUserId(const char* id);
// The remembered line to select again after a refill of count lines; -1 for none.
int ClampSelection(int remembered, int count);
// The line with its walk mark replaced, at the same index, and selected again.
void ReplaceWalkMark(CListBox& list, int index, const char* mark);
// area/<base><ext> in the data folder. FALSE, path untouched, when either name is refused.
BOOL MakeSelectorFilePath(const char* area, const char* base, const char* ext, CString& path);
BOOL FileExists(const CString& path);
void CreateEmptyFileIfMissing(const CString& path);
// The index's windows are told to close (internal notification 3).
void NotifyIndexDeleting(const CString& indexPath);
