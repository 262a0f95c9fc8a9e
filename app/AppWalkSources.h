#pragma once
// The walk's look-ups over the lists the application owns: the registered forums, home parties and
// group forums give the reading IDs, the bill and mail lists their records, the date list the
// libraries' dates, the restriction list the access restrictions and the main frame's status bar
// the progress. Clipping holders have no list yet: none is known.
#include "autopilot/WalkSources.h"

class CQuilvexApp;

class CAppWalkSources : public IWalkSources {
public:
    explicit CAppWalkSources(CQuilvexApp& app) : m_app(app) {}

    BOOL FindForum(const CString& forum, CString& readingId) override;
    BOOL FindHomeParty(const CString& key, CString& readingId) override;
    BOOL FindKiosa(const CString& name, CString& readingId) override;
    BOOL FindClipHolder(const CString& fileName, CString& userId) override;
    BOOL WantsDailyBill(const CString& userId) override;
    void EnsureMailRecord(const CString& userId) override;
    CTime GetLibraryDate(const CString& forum, const CString& key) override;
    const CRestrictionList* GetRestrictions() override;
    CString GetStatusText() override;
    void SetStatusText(const CString& text) override;

private:
    CQuilvexApp& m_app;
};
