#pragma once
// What the simulated host serves: its users, the weekly news and the forums, read from a fixture
// folder of plain UTF-8 text files (hostsim/README.md describes them). Texts are held in CP932, as
// they go on the line.
#include "hostsim/BBSHost.h"
#include "hostsim/BillHost.h"
#include "hostsim/ClipHost.h"
#include "hostsim/ForumFixture.h"
#include "hostsim/KiosaHost.h"
#include "hostsim/MailFixture.h"
#include "hostsim/ProfileHost.h"

#include <string>
#include <vector>

struct CHostUser {
    std::string id;
    std::string password;
    bool bUnreadMail = false;  // "－－メール..." before the main prompt
    bool bReadMail = false;    // "－メール..." (mail kept, none unread)
    bool bAbsence = false;     // an absence notice is registered
    bool bCug = false;         // logs in to the closed user group first
    bool bNoNews = false;      // the weekly news is not announced at log-in
    bool bPageControl = false; // the host's page control is on: it clears the screen after "SET"
};

struct CNewsDocument {
    int number = 0;
    std::string title;
    std::vector<std::string> lines;
};

class CHostFixture {
public:
    // Reads users.txt (required), news.txt, myforum.txt and forums/ (optional) of the folder. FALSE with the
    // reason (file and line) on a file that is missing or malformed; the fixture is then left empty.
    bool Load(const std::string& folder, std::string& error);
    const CHostUser* FindUser(const std::string& id) const;
    // The forum of that name (ASCII letters in either case), or none.
    CHostForum* FindForum(const std::string& name) const;
    // The user's mailbox (mail/<ID>/), or none.
    CHostMailbox* FindMailbox(const std::string& id) const;

    std::vector<CHostUser> users;
    std::vector<CNewsDocument> news;
    // The weekly-news area is closed for maintenance.
    bool bNewsClosed = false;
    // Sessions read, post and join here, one after another: each leaves its changes to the next.
    mutable std::vector<CHostForum> forums;
    std::vector<CMyForumLine> myForums;
    // Read and deleted mail stays so for the sessions after.
    mutable std::vector<CHostMailbox> mailboxes;
    // Each ID's charges (bills/<ID>.txt).
    std::vector<CHostBill> bills;
    // The profiles (profiles/): registrations and deletions stay for the sessions after.
    mutable CHostProfiles profiles;
    // The BBS (bbs.txt): posts stay for the sessions after.
    mutable CHostBBS bbs;
    // The clipping holders (clip.txt): articles read stay read for the sessions after.
    mutable CHostClip clip;
    // The group forums (kiosas/): members, posts, opening messages and titles stay for the sessions after.
    mutable std::vector<CHostKiosa> kiosas;

private:
    bool LoadUsers(const std::string& path, std::string& error);
    bool LoadNews(const std::string& path, std::string& error);
    bool LoadForums(const std::string& folder, std::string& error);
};
