/*
 * Carries one mail from a forum's prompt to its sysops as a short dialogue. Command opens it and
 * keeps a pointer to the forum, TakeLine walks from the offer to the text, and Leave closes it on
 * either way out. TakeLine reads the forum through that pointer, so it must be called only while
 * IsBusy is true.
 */
#include "hostsim/SysopMailHost.h"

#include "hostsim/HostFixture.h"
#include "hostsim/HostRecord.h"
#include "hostsim/MailFixture.h"
#include "hostsim/MailHost.h"
#include "hostsim/TavixHost.h"

bool CSysopMailHost::Command(const CHostForum& forum, const std::string& line)
{
    if (line != "SYM" && line != "sym")
        return false;
    if (forum.bNoSysopMail || forum.sysops.empty()) {
        m_session.Line("◆この機能は本フォーラムではご利用できません◆");
        m_session.Prompt("forum", "FORUM>");
        return true;
    }
    m_pForum = &forum;
    m_session.Line("SYSOP宛にメールを書きます（1:書く　2:やめる）");
    m_step = sOffer;
    m_session.Prompt("", "＞");
    return true;
}

void CSysopMailHost::TakeLine(const std::string& line)
{
    if (m_step == sOffer) {
        if (line != "1") {
            m_session.Line("－送信を中止しました－");
            Leave();
            return;
        }
        m_strMail.clear();
        m_session.Line("本文を入力してください（/POSTで送信）");
        m_step = sText;
        return;
    }
    // A text line is stored with LF, whatever line end the session uses. Only the exact "/POST"
    // ends the text: "/post" becomes part of the mail.
    if (line != "/POST") {
        m_strMail += line + "\n";
        return;
    }
    std::string to;
    // Sysops A and B give "A,B".
    for (const std::string& id : m_pForum->sysops)
        to += (to.empty() ? "" : ",") + id;
    if (m_session.Record())
        m_session.Record()->Write("mail", "sysop mail " + m_pForum->name + " to " + to + " bytes " +
                                              std::to_string(m_strMail.size()));
    WriteMailOut(m_session.Options().mailOutFolder, m_strMail);
    for (const std::string& id : m_pForum->sysops) {
        const CHostMailbox* box = m_fixture.FindMailbox(id);
        if (!box || box->absence.empty())
            continue;
        m_session.Line(id + "不在通知：");
        for (const std::string& row : box->absence)
            m_session.Line(row);
    }
    m_session.Line("－送信完了－");
    Leave();
}

void CSysopMailHost::Leave()
{
    m_step = sIdle;
    m_pForum = nullptr;
    m_session.Prompt("forum", "FORUM>");
}
