#pragma once
// The mailboxes the simulated host serves, read from the fixture's mail/ folder: a folder a user
// (mail/<ID>/), a plain UTF-8 file a mail, and mailbox.txt for the mailbox's flags. hostsim/README.md
// describes them. Texts are held in CP932, as they go on the line; a binary mail's file is taken as
// it is. Sessions read and delete mail one after another, each seeing what the ones before left.
#include <set>
#include <string>
#include <vector>

struct CHostMail {
    std::string key;       // the 8 characters "REA", "DOW", "DOWN" and "DEL" name it by
    char kind = 'T';       // T text, S, M MIME, B binary, N NAPLPS, A address book
    char flag = '-';       // the list's flag character
    std::string sender;    // the sender's field, a user ID or an Internet address
    std::string name;      // the sender's name
    std::string subject;
    bool bRead = false;    // listed with "*"
    std::vector<std::string> lines; // the text shown by "REA" (a MIME mail's raw message)
    std::string content;   // what a download sends: the raw message, or the file beside
    std::set<std::string> faults;

    bool Has(const char* fault) const { return faults.count(fault) != 0; }
};

// A mailing group of the host's address book: its members' IDs and names, in order.
struct CHostAddressGroup {
    std::string name;
    std::vector<std::pair<std::string, std::string>> members;
};

struct CHostMailbox {
    std::string id;
    std::set<std::string> flags;
    std::vector<std::string> absence; // the absence notice's lines (absence.txt), empty when none
    std::vector<std::string> sentBook; // the sent-mail book's lines (sdl.txt), empty when none
    std::vector<CHostAddressGroup> addressBook; // address.txt: "GROUP ID [NAME]" a line
    std::vector<CHostMail> mails; // in the order of their files' names

    bool Has(const char* flag) const { return flags.count(flag) != 0; }
    CHostMail* Find(const std::string& key);
    bool Remove(const std::string& key);
    bool HasUnread() const;
};

// Reads folder (mail/); a missing folder is no mailbox at all. FALSE with the file and the reason
// on a malformed one.
bool LoadMailboxes(const std::string& folder, std::vector<CHostMailbox>& mailboxes, std::string& error);
