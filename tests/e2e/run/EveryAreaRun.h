#pragma once
// One automatic access over every area: tavixsim on a free port serving the repository's
// every-area fixture, a data folder prepared by qvxprep with two user IDs, the walk entries and
// reservations written through the program's own classes, then quilvex /AQ as a child, offscreen,
// with its own runtime folder. The host stays up afterwards, so the program can call it again.
// Shared by the access's own test and the windows' test that starts the program on the folder it
// leaves; this header holds no literal text in the program's code page, so either may include it.
#include "tests/support/ChildProgram.h"
#include "tests/support/TestFolder.h"

#include <memory>
#include <string>
#include <vector>

class CEveryAreaRun {
public:
    // The places of the fixture that the run works, by their keys.
    static constexpr char kForum[] = "FEVERY";
    static constexpr char kKiosa[] = "GRP1";
    static constexpr char kHolder[] = "CLIP0000";
    static constexpr char kHomeParty[] = "HP000001"; // registered only: no access works home parties
    static constexpr char kFirstID[] = "QVX00001";
    static constexpr char kSecondID[] = "QVX00002";

    // What the access sends, as the run wrote it (the program's code page, lines ended by CR LF
    // where it is text).
    enum Sent {
        kRoomPost,     // a message for the forum's room 2
        kBoardPost,    // a message for the forum's board, under the key "soft"
        kBBSPost,      // a message for the BBS theme
        kKiosaPost,    // the second ID's message for the group forum's room
        kProfile,      // the second ID's profile, registered
        kTextMail,     // the first ID's typed mail to the second
        kMimeText,     // the MIME mail's text (plain ASCII)
        kMimeFile,     // the MIME mail's attachment
        kBinaryMail,   // the binary mail's file
        kOtherIDMail,  // the second ID's typed mail to the first
        kUpload,       // the file uploaded to the forum's library 2
        kUploadName,   // its data name
        kSentCount
    };

    CEveryAreaRun();
    ~CEveryAreaRun();
    // The host started, the data folder prepared and the reservations written; false (with the
    // reason in Failure()) when any step failed. It makes an application object of its own for
    // the program's lists: call it while no other application object lives.
    bool Prepare();
    // quilvex /AQ on the data folder until it quits by itself; its exit code.
    int RunAccess();

    std::string DataFolder() const;
    std::string Port() const { return m_port; }
    // The host's record of every command it received, CP932 as sent.
    std::string Record() const;
    std::string Output() const { return m_output; }
    std::string Failure() const { return m_failure; }
    CTestFolder& Folder() { return m_folder; }

    const std::string& Text(Sent which) const { return m_sent[which]; }
    // The log file name of the BBS theme that the access reads and posts to.
    std::string BBSTheme() const { return m_bbsTheme; }
    // The board posting's date as the board lists it (MM/DD): three days before the run.
    std::string BoardMonthDay() const { return m_boardMonthDay; }
    // The folders where the host keeps what it took: library uploads and mails (001.mail, ...).
    std::string UploadsFolder() const { return m_folder.Path("uploads"); }
    std::string MailOutFolder() const { return m_folder.Path("mail-out"); }
    // The program's environment for a run on the data folder: offscreen, its own runtime folder and
    // profile, the recording xdg-open first on PATH.
    std::vector<std::string> Environment() const;
    // What the recording xdg-open was asked to open, a line a call.
    std::string Opened() const;

private:
    bool CopyFixture();
    bool StartHost();
    bool PrepareFolder();
    void WriteLists();
    void WriteOutgoing();
    void Reserve();

    CTestFolder m_folder;
    std::unique_ptr<CChildProgram> m_host;
    std::string m_port;
    std::string m_output;
    std::string m_failure;
    std::string m_sent[kSentCount];
    std::string m_paths[kSentCount];
    std::string m_bbsTheme;
    std::string m_boardMonthDay;
};
