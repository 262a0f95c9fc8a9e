#pragma once
// A communication line in memory for tests: what the host sends waits in one byte queue until the
// program reads it, what the program writes gathers in another until the test takes it.
#include "comm/CommLine.h"
#include "platform/os/Clock.h"
#include <deque>
#include <string>
#include <vector>

class CMemoryLine : public CCommLine {
public:
    CMemoryLine() : CCommLine(&m_statistics) {}

    // ---- The test's side ----
    void Feed(const std::string& bytes) { m_incoming.insert(m_incoming.end(), bytes.begin(), bytes.end()); }
    void Feed(const BYTE* data, size_t n) { m_incoming.insert(m_incoming.end(), data, data + n); }
    // Everything written since the last call.
    std::string TakeWritten()
    {
        std::string bytes(m_written.begin(), m_written.end());
        m_written.clear();
        return bytes;
    }
    size_t PendingIncoming() const { return m_incoming.size(); }
    void SetTelnet(BOOL telnet) { m_bTelnet = telnet; }

    // ---- The program's side ----
    void Close() override { m_bOpen = FALSE; }
    int Read(BYTE* buf, int n) override
    {
        int done = 0;
        while (done < n && !m_incoming.empty()) {
            buf[done++] = m_incoming.front();
            m_incoming.pop_front();
        }
        if (done)
            m_dwLastActivityTick = GetTickCount();
        return done;
    }
    int WriteRaw(const BYTE* buf, int n) override
    {
        m_written.insert(m_written.end(), buf, buf + n);
        m_dwLastActivityTick = GetTickCount();
        return n;
    }
    void UnreadByte(BYTE b) override { m_incoming.push_front(b); }
    BOOL IsOpen() override { return m_bOpen; }
    BOOL IsConnected() override { return m_bConnected; }
    void SetConnected(BOOL on) override { m_bConnected = on; }
    void HangUp() override { m_bConnected = FALSE; }
    void SendBreak(DWORD) override {}
    void SetWriteTimeout(DWORD) override {}
    BOOL IsTelnet() override { return m_bTelnet; }

private:
    CCommStatistics m_statistics;
    std::deque<BYTE> m_incoming;
    std::vector<BYTE> m_written;
    BOOL m_bOpen = TRUE;
    BOOL m_bConnected = TRUE;
    BOOL m_bTelnet = FALSE;
};
