#pragma once
// The packet network between the modem and the service, in its four dialects: 1 (ZOND1: ".00+"
// asks for the host, "COM" answers), 2 and 3 (ZOND2 to ZOND5: "HOST NAME?" after the caller's first
// line, the command prompt "*", "C QVX" calls the host, "OFF" ends the call), 7 (ZOND7: a login host
// with "Login: " and "Password: "). It echoes every line as one complete line before its answer.
#include <string>

class CHostRecord;

class CPadEmulator {
public:
    static bool IsDialect(int dialect)
    {
        return dialect == 1 || dialect == 2 || dialect == 3 || dialect == 7;
    }

    CPadEmulator(int dialect, const std::string& lineEnd, CHostRecord* record = nullptr);

    // The network is busy for the next n calls: "21+" (dialect 1) or "CLR" (2 and 3) before "COM".
    void SetBusyCount(int count) { m_nBusy = count; }

    // What the network says when the modem connects.
    std::string Start();
    // Bytes from the caller while the network has the line; returns its answers.
    std::string Take(const std::string& bytes);
    // TRUE once the call reached the service: from then on the bytes are the service's.
    bool IsThrough() const { return m_state == sThrough; }
    // The service ended its session; returns what the network says then.
    std::string ServiceClosed();
    // TRUE when the network has ended the call: the modem loses its carrier.
    bool IsCleared() const { return m_state == sCleared; }

private:
    enum State { sWaitCall, sWaitFirstLine, sCommand, sLogin, sPassword, sThrough, sCleared };

    std::string TakeLine(const std::string& line);
    std::string Connected();

    int m_nDialect;
    std::string m_lineEnd;
    CHostRecord* m_pRecord;
    State m_state;
    int m_nBusy = 0;
    std::string m_input;
    bool m_bSkipLf = false;
    std::string m_strLogin;
};
