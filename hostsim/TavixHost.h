#pragma once
// The service's side of a session as a byte-in, byte-out engine: it speaks first, sends its prompts
// without a line end, echoes every line it receives (the password excepted) as one complete line
// before it answers, and plays the log-in (connection ID, user ID, password, the notices, the weekly
// news), the main prompt "＞" and its commands: SET, GO NEW and the news documents, GO QVX from the
// closed user group, LOG (another ID on the same connection) and BYE (the farewell, then the close).
// The forums and the option menus are CForumHost's.
#include "hostsim/BBSHost.h"
#include "hostsim/BillHost.h"
#include "hostsim/ClipHost.h"
#include "hostsim/ForumHost.h"
#include "hostsim/HostFixture.h"
#include "hostsim/HostSide.h"
#include "hostsim/KiosaHost.h"
#include "hostsim/MailHost.h"
#include "hostsim/ProfileHost.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CBPlusHost;
class CHostRecord;

// How the host misbehaves. A prompt is named by one of CTavixHost::kPromptNames.
struct CTavixOptions {
    bool bDoubleLogin = false; // every log-in is refused as a second one
    bool bCongestion = false;  // the service is congested: it says so after the user ID and closes
    std::string silentAfter;   // after sending this prompt the host answers nothing more
    std::string dropAfter;     // after sending this prompt the host closes the connection
    std::string lineEnd = "\r\n";
    std::string congestionAt; // this command (its first word or "#") is answered by the congestion line
    std::string uploadFolder; // where the libraries' uploads are written; empty: kept only in memory
    std::string mailOutFolder; // where the mail the host takes is written; empty: only recorded
};

class CTavixHost : public CHostSide {
public:
    // The prompts, as the misbehaviour options name them.
    static constexpr const char* kPromptNames[] = {"connection", "user",  "password", "main",
                                                   "news-page",  "forum", "room",     "number", "mail"};
    static bool IsPromptName(const std::string& name);
    // Titles a page of the log-in news, and text lines a page of a document.
    static constexpr size_t kPageLines = 10;

    CTavixHost(const CHostFixture& fixture, const CTavixOptions& options, CHostRecord* record = nullptr);

    void Receive(const std::string& bytes) override;
    ~CTavixHost() override;
    void Poll() override;
    std::string TakeOutput() override;
    BOOL WantsClose() const override { return m_bClose; }

    // The ID logged in, empty before the password was taken.
    const std::string& LoggedInId() const { return m_strUser; }
    // The value of a SET command ("DLM" -> "ON"), empty when never set.
    std::string Setting(const std::string& name) const;

    // For the area hosts: a complete line, a prompt (named as the options name it, or ""), the
    // service's prompt, and "NAME VALUE" of a SET command.
    void Line(const std::string& text) { m_output += text + m_options.lineEnd; }
    void Prompt(const char* name, const std::string& text);
    void MainPrompt() { Prompt("main", "＞"); }
    // The next line received is a password: recorded as "(password)" and not echoed (its line end is).
    void HideNextLine() { m_bHideNext = true; }
    void ApplySetting(const std::string& arguments);
    // A B Plus transfer takes the line until it ends; then the area host speaks again through done.
    void StartTransfer(std::unique_ptr<CBPlusHost> transfer, std::function<void(CBPlusHost&)> done);
    const CTavixOptions& Options() const { return m_options; }
    CHostRecord* Record() const { return m_pRecord; }
    // The line drops: the host closes the connection now.
    void Drop() { Close(); }

private:
    enum State {
        sConnection,
        sUser,
        sPassword,
        sMain,
        sCugMenu,
        sNewsArea,
        sLoginNewsPage,
        sDocumentPage,
        sBBS,   // in CBBSHost's hands
        sClip,  // in CClipHost's hands
        sForum, // in CForumHost's hands
        sMail,  // in CMailHost's hands
        sBill,  // in CBillHost's hands
        sProfile, // in CProfileHost's hands
        sKiosa    // in CKiosaHost's hands
    };

    void TakeLine(const std::string& line);
    void TakeTransferOutput();
    bool TakesCommands() const;
    bool TakeServiceMailCheck(const std::string& line);
    bool IsCongestionCommand(const std::string& line) const;
    void Close() { m_bClose = true; }

    void TakeConnectionId(const std::string& line);
    void TakeUserId(const std::string& line);
    void TakePassword(const std::string& line);
    void Notices(const CHostUser& user);
    void LoginNewsPage();
    void TakeCommand(const std::string& line);
    void Set(const std::string& arguments);
    bool GoForum(const std::string& line);
    void GoNew();
    void TakeNumbers(const std::string& line);
    void DocumentPage();

    const CHostFixture& m_fixture;
    CTavixOptions m_options;
    CHostRecord* m_pRecord;
    State m_state = sConnection;
    std::string m_input;
    bool m_bSkipLf = false;
    std::string m_output;
    bool m_bClose = false;
    bool m_bSilent = false;
    std::string m_strPromptName; // the last prompt, shown again after a congestion notice
    std::string m_strPrompt;

    std::string m_strTrying; // the user ID whose password is asked
    std::string m_strUser;
    bool m_bInCug = false; // logged in to the closed user group, not yet through to the service
    std::map<std::string, std::string> m_settings;
    size_t m_nNextTitle = 0;                      // the log-in news, page by page
    std::deque<const CNewsDocument*> m_documents; // still to show, the first one under way
    size_t m_nNextLine = 0;
    CBBSHost m_bbs;
    CClipHost m_clip;
    CForumHost m_forum;
    CMailHost m_mail;
    CBillHost m_bill;
    CProfileHost m_profile;
    CKiosaHost m_kiosa;
    bool m_bHideNext = false;
    std::unique_ptr<CBPlusHost> m_pTransfer;
    std::function<void(CBPlusHost&)> m_transferDone;
};
