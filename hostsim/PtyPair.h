#pragma once
// A pseudo-terminal for a program's COM port: the link "a" in a folder names its terminal end,
// which the program opens; the far end (a modem, a host) holds the master. The terminal end is
// raw from the start. While the pair holds the terminal end open itself, the program may open and
// close "a" unseen; once it lets go (ReleaseHold), the master reports a hang-up whenever no one has
// the port open, as a modem sees its DTR drop.
#include <string>

class CPtyPair {
public:
    explicit CPtyPair(const std::string& folder);
    ~CPtyPair();
    CPtyPair(const CPtyPair&) = delete;
    CPtyPair& operator=(const CPtyPair&) = delete;

    // Empty once the pair is made; else why not.
    const std::string& StartError() const { return m_startError; }
    std::string PortPath() const { return m_folder + "/a"; }
    // The master, open for reading and writing without blocking; -1 after a failed start.
    int Fd() const { return m_fd; }
    // Hands the master over to a caller that closes it.
    int ReleaseFd();
    void ReleaseHold();

private:
    std::string m_folder;
    std::string m_startError;
    int m_fd = -1;
    int m_holdFd = -1;
};
