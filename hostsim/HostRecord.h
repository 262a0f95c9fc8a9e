#pragma once
// What the simulated host received, one command a line, for the tests to read: "<layer>: <command>"
// with the layer "modem" (AT commands), "pad" (the packet network's commands) or "host" (the
// service). Commands are written byte for byte as they came (CP932), each ended by LF; a password is
// written as "(password)", never in the clear. Every line is flushed at once, so a test can read the
// file while the host runs.
#include <cstdio>
#include <string>

class CHostRecord {
public:
    // An empty path records nothing. The file is rewritten.
    explicit CHostRecord(const std::string& path = "");
    ~CHostRecord();
    CHostRecord(const CHostRecord&) = delete;
    CHostRecord& operator=(const CHostRecord&) = delete;

    // FALSE when a path was given and the file cannot be written.
    bool IsOpen() const { return m_file != nullptr; }
    void Write(const char* layer, const std::string& command);
    // Every line written so far, as it stands in the file.
    const std::string& Text() const { return m_text; }

private:
    FILE* m_file = nullptr;
    std::string m_text;
};
