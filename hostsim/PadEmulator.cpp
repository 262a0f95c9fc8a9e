/*
 * Walks a caller through one of the network dialogues until the call reaches the service. Take
 * gathers bytes into lines, TakeLine answers each by the current state, and Connected marks the
 * call as through, after which Take accepts no more input. ServiceClosed has to be called when the
 * session ends, as nothing else leaves that state.
 */
#include "hostsim/PadEmulator.h"

#include "hostsim/HostRecord.h"

CPadEmulator::CPadEmulator(int dialect, const std::string& lineEnd, CHostRecord* record)
    : m_nDialect(dialect), m_lineEnd(lineEnd), m_pRecord(record)
{
    m_state = dialect == 1 ? sWaitCall : dialect == 7 ? sLogin : sWaitFirstLine;
}

std::string CPadEmulator::Start()
{
    return m_nDialect == 7 ? "Login: " : "";
}

std::string CPadEmulator::Take(const std::string& bytes)
{
    std::string answers;
    for (char c : bytes) {
        if (m_state == sThrough || m_state == sCleared)
            break;
        // CR LF and CR NUL each count as one line end. The flag is a member because the pair may
        // be split over two calls.
        if (m_bSkipLf && (c == '\n' || c == '\0')) {
            m_bSkipLf = false;
            continue;
        }
        m_bSkipLf = false;
        if (c != '\r' && c != '\n') {
            m_input += c;
            // Dialect 1 takes its call request without a line end.
            if (m_state == sWaitCall && m_input.size() >= 4 &&
                m_input.compare(m_input.size() - 4, 4, ".00+") == 0) {
                m_input.clear();
                if (m_pRecord)
                    m_pRecord->Write("pad", ".00+");
                // A busy answer keeps the state, so the caller can ask again: with a count of 1
                // the first ".00+" gets "21+" and the second "COM".
                if (m_nBusy > 0) {
                    --m_nBusy;
                    answers += m_lineEnd + "21+" + m_lineEnd;
                } else
                    answers += m_lineEnd + Connected();
            }
            continue;
        }
        std::string line;
        line.swap(m_input);
        m_bSkipLf = c == '\r';
        // While dialect 1 waits for its call, a line end only drops what was typed, so ".00+" must
        // arrive unbroken.
        if (m_state != sWaitCall)
            answers += TakeLine(line);
    }
    return answers;
}

std::string CPadEmulator::TakeLine(const std::string& line)
{
    if (m_pRecord)
        m_pRecord->Write("pad", m_state == sPassword ? "(password)" : line);
    // Built before the switch changes the state, so a password is echoed as a bare line end.
    std::string answer = (m_state == sPassword ? "" : line) + m_lineEnd;
    switch (m_state) {
    case sWaitFirstLine:
        m_state = sCommand;
        return answer + "HOST NAME?" + m_lineEnd + "*";
    case sCommand:
        if (line == "C QVX") {
            if (m_nBusy > 0) {
                --m_nBusy;
                return answer + "CLR DTE" + m_lineEnd + "*";
            }
            return answer + Connected();
        }
        if (line == "OFF") {
            m_state = sCleared;
            return answer;
        }
        return answer + (line.empty() ? "*" : "ERR" + m_lineEnd + "*");
    case sLogin:
        m_strLogin = line;
        m_state = sPassword;
        return answer + "Password: ";
    case sPassword:
        // Only this name with an empty password gets through; any other pair starts again at the
        // login name.
        if (m_strLogin == "TAVIX" && line.empty()) {
            m_state = sThrough;
            return answer;
        }
        m_state = sLogin;
        return answer + "Login incorrect" + m_lineEnd + "Login: ";
    default:
        return answer;
    }
}

std::string CPadEmulator::Connected()
{
    m_state = sThrough;
    return "COM" + m_lineEnd;
}

// Dialect 1 clears the call at once ("01+"), 2 and 3 go back to the command prompt, 7 hangs up.
std::string CPadEmulator::ServiceClosed()
{
    m_input.clear();
    switch (m_nDialect) {
    case 1:
        m_state = sCleared;
        return m_lineEnd + "01+" + m_lineEnd;
    case 7:
        m_state = sCleared;
        return "";
    default:
        m_state = sCommand;
        return m_lineEnd + "*";
    }
}
