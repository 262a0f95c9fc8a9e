#pragma once
// The browser's answers to the store's document commands: the mark dialogs, the string search and
// the text selected in the title window that shows a document; Who's Who with the articles' senders.
#include "store/StoreSeams.h"

class CBrowserStoreDialogs : public IStoreDialogs {
public:
    BOOL ChangeMarks(CArticleDoc* doc, int& action, BOOL& allArticles) override;
    BOOL SelectMarked(CArticleDoc* doc, int& kind, BOOL& unmarked, BOOL& add) override;
    void SearchString(CArticleDoc* doc, const CString& area, const CString& base, const CString& text,
                      BOOL severalSelected) override;
    // Stand-alone, offered the senders of the selected articles.
    void WhosWho(CSortedStringArray* ids) override;
    CString GetActiveTitleText(CArticleDoc* doc) override;
};
