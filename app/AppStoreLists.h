#pragma once
// The application's lists as the store and next-article browsing reach them. Each look-up reads the
// application's member at the time, so a list that the exit or a rebuild replaces is never held.
#include "app/AppServices.h"
#include "store/StoreSeams.h"

class CQuilvexApp;

class CAppStoreLists : public IStoreLists {
public:
    explicit CAppStoreLists(CQuilvexApp& app) : m_app(app) {}

    CUnReadList* GetUnReadList() override;
    CCheckedList* GetCheckedList() override;
    CFoundList* GetFoundList() override;
    CDoneList* GetDoneList() override;
    CAutoDeleteList* GetAutoDeleteList() override;
    BOOL HasHomePartyFolder() override;

private:
    CQuilvexApp& m_app;
};

// The browse modes' lists: the done list for the new articles, the room name lists for the others.
class CAppBrowseLists : public IBrowseListSource {
public:
    explicit CAppBrowseLists(CQuilvexApp& app) : m_app(app) {}

    BrowseList GetBrowseList(int mode) override;

private:
    CQuilvexApp& m_app;
};
