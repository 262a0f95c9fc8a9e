#pragma once
// The service's mail, as the session plays it: "MAIL" or "GO NEWMAIL" enters the user's mailbox at
// "MAIL>", where "LIST" lists the waiting mail (in two lines a mail, or in one by the mailbox's
// flag), "REA" shows a mail (paged by "SET LINE"/"SET PAGE") up to "action:", "DOW"/"DOWN" send
// a MIME or binary mail with B Plus and ask whether to delete it, "DEL" deletes one. "COM" takes a
// typed mail up to "/POST", "UPL TYPE:TXT PROT:BPL" one uploaded with B Plus (a MIME mail
// or a part of one with "UPL TYPE:MIM PROT:BPL", a file as binary mail with "UPL TYPE:BIN"), "MEXP" allows long
// mail, "OPT" opens the option menu (absence notice, MIME option), "ADD" the address book, "SMCHK" tells another ID's counts; a mail taken goes to the mail-out folder, its destinations' absence notices shown. The mailbox's
// and the mails' flags make the host misbehave as hostsim/README.md lists.
#include "hostsim/AddressBookHost.h"

#include <string>
#include <vector>

// Writes mail as it came as the next numbered file (001.mail, ...) of folder; nothing when empty.
void WriteMailOut(const std::string& folder, const std::string& mail);

class CBPlusHost;
class CHostFixture;
class CTavixHost;
struct CHostMail;
struct CHostMailbox;

class CMailHost {
public:
    CMailHost(const CHostFixture& fixture, CTavixHost& session);

    // At the service's prompt; FALSE when the session stays there (the new mail system refused).
    bool Enter(bool newMail);
    // A line while in mail; FALSE when it is no mail command: the session leaves mail and takes it.
    bool TakeLine(const std::string& line);
    bool IsInside() const { return m_step != sOutside; }
    // At "MAIL>", where a line is a command.
    bool TakesCommands() const { return m_step == sPrompt; }
    // "SMCHK <ID>": the other ID's mail counts in one line, or a "◆" refusal; the caller prompts.
    void MailCheck(const std::string& otherId);

private:
    enum Step {
        sOutside, sPrompt, sMenu, sMore, sAction, sQuestion, sFileName, sTransfer, sDelete,
        sCompose, sUploadName, sUploadEdit, sSendQuestion, sAgainTo, sAgainSubject, sSubject,
        sMimeSubject, sMimeCheck, sMimeSend, sBinarySubject, sBinaryQuestion, sBinaryTo, sBinaryConfirm,
        sBinarySend, sBinaryCancel, sOptMenu, sNoticeMenu, sNoticeText, sNoticeFirst, sNoticeRegister,
        sNoticeCancel, sMimeOption, sDeleteQuestion, sCompressFirst, sCompressSecond, sAddressBook
    };

    CHostMailbox* Mailbox() const;
    CHostMail* FindMail(const std::string& key) const;
    void MailPrompt();
    void Command(const std::string& line);
    void List();
    void TwoLineEntry(int number, const CHostMail& mail);
    void OneLineEntry(int number, const CHostMail& mail);
    void Read(const std::string& key);
    void ShowPage();
    void Action(const std::string& answer);
    void Download(const std::string& key, bool binary);
    void StartDownload(const std::string& name);
    void DownloadDone(CBPlusHost& transfer);
    void Delete(const std::string& key);
    void Compose(const std::string& line);
    void StartUpload(const std::string& name);
    void UploadDone(CBPlusHost& transfer);
    void MimeUploadDone(CBPlusHost& transfer);
    void BinaryUploadDone(CBPlusHost& transfer);
    void BinaryDestination(const std::string& id);
    void OptionMenu();
    void Option(const std::string& line);
    void NoticeEnd();
    // The mail's header lines read: FALSE when the host asked for what is missing.
    bool ReadMail(const std::string& text);
    void Confirm(const char* endLine);
    void Store();

    const CHostFixture& m_fixture;
    CTavixHost& m_session;
    Step m_step = sOutside;
    std::string m_strKey; // the mail being read or downloaded
    size_t m_nNextLine = 0;
    std::string m_strMail; // the mail being composed or uploaded, as it came
    std::vector<std::string> m_destinations;
    std::string m_strSubject;
    char m_chUploadType = 'T'; // T a text mail, M a MIME mail, B a binary mail
    CAddressBookHost m_addressBook;
};
