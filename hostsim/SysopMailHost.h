#pragma once
// Mail to a forum's sysop on the simulated host: "SYM" at "FORUM>" asks at "＞" whether to write,
// takes the typed text up to "/POST", shows the sysops' absence notices and "－送信完了－", and keeps
// the mail in the mail-out folder; a forum without sysop mail refuses with "◆".
#include "hostsim/ForumFixture.h"

#include <string>

class CHostFixture;
class CTavixHost;

class CSysopMailHost {
public:
    CSysopMailHost(const CHostFixture& fixture, CTavixHost& session) : m_fixture(fixture), m_session(session) {}

    // "SYM" at "FORUM>": FALSE when the line is not it.
    bool Command(const CHostForum& forum, const std::string& line);
    // A line of the dialogue; at "FORUM>" it has ended.
    void TakeLine(const std::string& line);
    bool IsBusy() const { return m_step != sIdle; }

private:
    enum Step { sIdle, sOffer, sText };

    void Leave();

    const CHostFixture& m_fixture;
    CTavixHost& m_session;
    Step m_step = sIdle;
    const CHostForum* m_pForum = nullptr;
    std::string m_strMail;
};
