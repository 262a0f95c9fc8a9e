#pragma once
// Where the store meets what other subsystems own: the application's lists that the documents read
// and change, the browser's dialogs and painter that the document commands open. Each stands empty
// (no list, a dialog that is cancelled) until its owner registers it.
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

// The application's lists that the store uses; a missing one is empty and takes nothing.
struct CStoreLists {
    CUnReadList* pUnReadList = nullptr;
    CCheckedList* pCheckedList = nullptr;
    CFoundList* pFoundList = nullptr;
    // The accumulated done list: its time is where the new articles begin.
    CDoneList* pDoneList = nullptr;
    CAutoDeleteList* pAutoDeleteList = nullptr;
    // Start-up found a home-party folder: the setting lists show the home-party kinds.
    BOOL bHomePartyFolder = TRUE;
};
CStoreLists& GetStoreLists();

// The three mark cells at the start of a title line, drawn from a record's flags and time.
class CMarkPainter {
public:
    virtual ~CMarkPainter() = default;
    virtual void DrawMarks(CDC* pDC, const RECT& cells, WORD flags, LONG time) = 0;
};

// The progress box of the string search: it counts and can be cancelled.
class CSearchProgress {
public:
    virtual ~CSearchProgress() = default;
    virtual BOOL IsCancelled() = 0;
    virtual void CountFound() = 0;
    virtual void CountSearched() = 0;
    virtual void UpdateCounts() = 0;
};

// The browser's dialogs that the document commands show. The defaults answer as a cancelled dialog.
class CStoreDialogs {
public:
    virtual ~CStoreDialogs() = default;
    // Dialog 250: an action 0-6, and whether it applies to every article rather than the selected.
    virtual BOOL ChangeMarks(CArticleDoc*, int& action, BOOL& allArticles)
    {
        action = 0;
        allArticles = FALSE;
        return FALSE;
    }
    // Dialog 251: a mark kind 0-4, whether the articles without it are meant, whether to add.
    virtual BOOL SelectMarked(CArticleDoc*, int& kind, BOOL& unmarked, BOOL& add)
    {
        kind = 0;
        unmarked = add = FALSE;
        return FALSE;
    }
    // The search dialog, which calls CArticleDoc::SearchText for every area of its scope.
    virtual void SearchString(CArticleDoc*, const CString& /*area*/, const CString& /*base*/,
                              const CString& /*text*/, BOOL /*severalSelected*/)
    {
    }
    virtual void WhosWho(CSortedStringArray* /*ids*/) {}
    // The text selected in the active title frame's text pane when it shows this document.
    virtual CString GetActiveTitleText(CArticleDoc*) { return CString(); }
};
// Never null: without a registered set, the defaults.
CStoreDialogs* GetStoreDialogs();
// The previous set; null puts the defaults back.
CStoreDialogs* SetStoreDialogs(CStoreDialogs* dialogs);
