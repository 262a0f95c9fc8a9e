/*
 * Keeps each command as one line, in memory in every case and also in the file when one could be
 * opened.
 */
#include "hostsim/HostRecord.h"

CHostRecord::CHostRecord(const std::string& path)
{
    if (!path.empty())
        m_file = std::fopen(path.c_str(), "wb");
}

CHostRecord::~CHostRecord()
{
    if (m_file)
        std::fclose(m_file);
}

void CHostRecord::Write(const char* layer, const std::string& command)
{
    const std::string line = std::string(layer) + ": " + command + "\n";
    m_text += line;
    if (m_file) {
        std::fwrite(line.data(), 1, line.size(), m_file);
        std::fflush(m_file);
    }
}
