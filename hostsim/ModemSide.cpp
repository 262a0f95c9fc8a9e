/*
 * Sorts the terminal's bytes by one flag: offline they build command lines that Answer turns into
 * result codes, online they pass unchanged into data. A dial that connects sets the flag, and
 * CarrierLost is the one way back, since the data is not searched for an escape sequence.
 */
#include "hostsim/ModemSide.h"

#include "hostsim/HostRecord.h"

namespace {

bool StartsWithAt(const std::string& line)
{
    return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') && (line[1] == 'T' || line[1] == 't');
}

std::string ResultCode(const std::string& text)
{
    return "\r\n" + text + "\r\n";
}

} // namespace

std::string CModemSide::Take(const std::string& bytes, std::string& data)
{
    std::string answers;
    for (char c : bytes) {
        // Tested for each byte, because a CR in this same buffer may connect: of "ATD1\rabc" the
        // abc already goes to data.
        if (m_bOnline) {
            data += c;
            continue;
        }
        if (c == '\n')
            continue;
        if (c != '\r') {
            m_commandLine += c;
            continue;
        }
        std::string command;
        command.swap(m_commandLine);
        if (!command.empty())
            answers += Answer(command);
    }
    return answers;
}

std::string CModemSide::Answer(const std::string& command)
{
    if (!StartsWithAt(command))
        return ResultCode("ERROR");
    m_commands.push_back(command);
    if (m_pRecord)
        m_pRecord->Write("modem", command);
    if (command.size() > 2 && (command[2] == 'D' || command[2] == 'd')) {
        m_bOnline = m_dialResult.compare(0, 7, "CONNECT") == 0;
        return ResultCode(m_dialResult);
    }
    return ResultCode("OK");
}

std::string CModemSide::CarrierLost()
{
    if (!m_bOnline)
        return "";
    m_bOnline = false;
    m_commandLine.clear();
    return ResultCode("NO CARRIER");
}
