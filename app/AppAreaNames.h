#pragma once
// The area display names' look-ups over the lists the application owns: the home parties' and the
// group forums' names, as their selectors give them, the BBS themes' titles and the clipping
// holders' names. The forums' room and library lists have no list yet: their names are not known,
// and the display names show the codes.
#include "core/AreaNameSources.h"

class CQuilvexApp;

class CAppAreaNames : public IAreaNameSource {
public:
    explicit CAppAreaNames(CQuilvexApp& app) : m_app(app) {}

    CString GetRoomTitle(const CString& forum, const CString& subArea) override;
    CString GetHomePartyName(const CString& key) override;
    CString GetKiosaName(const CString& key) override;
    CString GetBBSThemeTitle(const CString& logFileName) override;
    CString GetClipHolderName(const CString& fileName) override;

private:
    CQuilvexApp& m_app;
};
