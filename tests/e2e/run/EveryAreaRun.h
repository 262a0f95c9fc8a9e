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

class CEveryAreaRun {
public:
    CEveryAreaRun();
    ~CEveryAreaRun();
    // The host started, the data folder prepared and the reservations written; false (with the
    // reason in Failure()) when any step failed.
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

private:
    CTestFolder m_folder;
    std::unique_ptr<CChildProgram> m_host;
    std::string m_port;
    std::string m_output;
    std::string m_failure;
};
