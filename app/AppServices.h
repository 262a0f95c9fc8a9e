#pragma once
// The application's services that windows and autopilots of every subsystem call: opening an
// area's title window, next-article browsing across areas, the browse mode and the user-ID
// controls. They act on the application object of the run (GetQuilvexApp()).
#include "platform/base/CString.h"

#include <functional>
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
// The lists live with the store, which hands them over here: mode 1 the done list, 0 the unread,
// 2 the found and 3 the checked list. Until a source is set every list is empty.
using BrowseListSource = std::function<BrowseList(int mode)>;
void SetBrowseListSource(BrowseListSource source);

// The index extension of an area's room (".IDX", ".KIX", ...); empty when the pair has none.
CString GetAreaIndexExtension(const CString& area, const CString& room);
// The title window of an area: its index document opened (or activated) and titled with the
// area's display name; null when the pair has no index or it cannot be opened.
CDocument* OpenAreaIndex(const CString& area, const CString& room);

// Next-article browsing across the areas of the browse mode's list.
void GoToNextArea(const CString& area, const CString& room);
void GoToPreviousArea(const CString& area, const CString& room);
void GoToFirstArea();
// The no-more-articles sound, and the notice when NoArticleMessage is on.
void ReportNoMoreArticles(BOOL bPrevious);

// The message editor on a text (may be null) and a reservation (may be null) with its take-back
// option: the external editor when UseExternalEditor is on, else a new document of the editor's
// template (the ninth), opened on the reservation's message file when it names one. FALSE when
// neither could be opened.
BOOL OpenMessageEditor(const char* text, CToDoItem* reservation, BOOL takeBack);

// -1 or the current mode: nothing; else mode is put in force and remembered, and every MDI child
// is told at idle time.
void SetBrowseMode(int mode);

// The TAVIX IDs of users 1 to 3 that are set, in order; the entry equal to id selected, else the
// first one.
void FillUserIdCombo(CComboBox* combo, const char* id);
void FillUserIdList(CListBox* list, const char* id);
