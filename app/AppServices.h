#pragma once
// The application's services that windows and autopilots of every subsystem call: opening an
// area's title window, next-article browsing across areas, the browse mode, the user-ID controls,
// the main frame's automatic title and the autopilot-end sound. They act on the application object
// of the run (GetQuilvexApp()).
#include "core/PlugPoint.h"
#include "platform/base/CString.h"

#include <utility>
#include <vector>

class CToDoItem;

class CComboBox;
class CDocument;
class CListBox;

// Browse modes (the first value of ViewMode).
constexpr int kBrowseUnread = 0;
constexpr int kBrowseNew = 1;
constexpr int kBrowseFound = 2;
constexpr int kBrowseChecked = 3;
constexpr int kBrowseSaved = 4;

// The places (area, room) that a browse mode walks, in the list's order.
using BrowseList = std::vector<std::pair<CString, CString>>;
// The browse modes' lists, which live with the store: mode 1 the done list, 0 the unread, 2 the
// found and 3 the checked list. The application fills the slot once its lists are loaded; with the
// slot empty every list is empty.
class IBrowseListSource {
public:
    virtual ~IBrowseListSource() = default;
    virtual BrowseList GetBrowseList(int mode) = 0;
};

// The index extension of an area's room (".IDX", ".KIX", ...); empty when the pair has none.
CString GetAreaIndexExtension(const CString& area, const CString& room);
// The title window of an area: its index document opened (or activated) and titled with the
// area's display name; null when the pair has no index or it cannot be opened. The names come from
// the host and from stored lists: a pair whose path would leave the data folder is reported and
// not opened.
CDocument* OpenAreaIndex(const CString& area, const CString& room);

// Next-article browsing across the areas of the browse mode's list; an area whose index does not
// open is passed over.
void GoToNextArea(const CString& area, const CString& room);
void GoToPreviousArea(const CString& area, const CString& room);
void GoToFirstArea();
// The no-more-articles sound, and the notice when NoArticleMessage is on.
void ReportNoMoreArticles(BOOL bPrevious);

// The terminal's busy spell on the main frame's title: "Quilvex [自動]" while automatic, else
// "Quilvex"; nothing without the program's main frame.
void SetMainFrameAutoTitle(BOOL automatic);
// The sound of a root autopilot's run that has ended.
void PlayAutoPilotEndSound();

// The message editor on a text (may be null) and a reservation (may be null) with its take-back
// option: the external editor when UseExternalEditor is on, else a new document of the editor's
// template (resource id 10030), opened on the reservation's message file when it names one. FALSE
// when neither could be opened or no editor took the message; the caller then keeps the reservation.
BOOL OpenMessageEditor(const char* text, CToDoItem* reservation, BOOL takeBack);

// A mode outside 0..4 or the current mode: nothing; else mode is put in force and remembered, and
// every MDI child is told at idle time.
void SetBrowseMode(int mode);

// The TAVIX IDs of users 1 to 3 that are set, in order; the entry equal to id selected, else the
// first one.
void FillUserIdCombo(CComboBox* combo, const char* id);
void FillUserIdList(CListBox* list, const char* id);
// The access-point groups' names, in order, the first one selected.
void FillAPGroupCombo(CComboBox* combo);
