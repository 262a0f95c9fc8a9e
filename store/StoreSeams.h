#pragma once
// Where the store meets what other subsystems own: the application's lists that the documents read
// and change, and the browser's dialogs that the document commands open; and the progress box that
// the string search's caller hands to each search.
#include "core/PlugPoint.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CArticleDoc;
class CAutoDeleteList;
class CCheckedList;
class CDC;
class CDoneList;
class CFoundList;
class CSortedStringArray;
class CUnReadList;

// The application's lists that the store uses, once they are loaded. With the slot empty (before
// the lists are loaded, after the exit let them go, and in tests) every list is missing, takes
// nothing and holds nothing, and the home-party kinds are shown. A getter may give null too.
class IStoreLists {
public:
    virtual ~IStoreLists() = default;
    virtual CUnReadList* GetUnReadList() = 0;
    virtual CCheckedList* GetCheckedList() = 0;
    virtual CFoundList* GetFoundList() = 0;
    // The accumulated done list: its time is where the new articles begin.
    virtual CDoneList* GetDoneList() = 0;
    virtual CAutoDeleteList* GetAutoDeleteList() = 0;
    // Start-up found a home-party folder: the setting lists show the home-party kinds.
    virtual BOOL HasHomePartyFolder() = 0;
};

// The browser's dialogs that the document commands show. With the slot empty (no browser yet) each
// answers as a cancelled dialog: nothing chosen, nothing searched, no text selected.
class IStoreDialogs {
public:
    virtual ~IStoreDialogs() = default;
    // Dialog 250: an action 0-6, and whether it applies to every article rather than the selected.
    virtual BOOL ChangeMarks(CArticleDoc* doc, int& action, BOOL& allArticles) = 0;
    // Dialog 251: a mark kind 0-4, whether the articles without it are meant, whether to add.
    virtual BOOL SelectMarked(CArticleDoc* doc, int& kind, BOOL& unmarked, BOOL& add) = 0;
    // The search dialog, which calls CArticleDoc::SearchText for every area of its scope.
    virtual void SearchString(CArticleDoc* doc, const CString& area, const CString& base, const CString& text,
                              BOOL severalSelected) = 0;
    virtual void WhosWho(CSortedStringArray* ids) = 0;
    // The text selected in the active title frame's text pane when it shows this document.
    virtual CString GetActiveTitleText(CArticleDoc* doc) = 0;
};

// The progress box of the string search: it counts and can be cancelled. The search dialog hands it
// to each search (none: nothing is counted and nothing cancels).
class ISearchProgress {
public:
    virtual ~ISearchProgress() = default;
    virtual BOOL IsCancelled() = 0;
    virtual void CountFound() = 0;
    virtual void CountSearched() = 0;
    virtual void UpdateCounts() = 0;
};
