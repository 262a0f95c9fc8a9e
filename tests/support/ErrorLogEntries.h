#pragma once
// The messages of ERRORLOG.TXT's entries, in order: each entry line without its time stamp; the
// section headers and the detail lines left out.
#include <string>
#include <vector>

inline std::vector<std::string> ErrorLogMessages(const std::string& log)
{
    std::vector<std::string> messages;
    for (size_t pos = 0; pos < log.size();) {
        size_t end = log.find('\n', pos);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 9 && line.rfind("---", 0) != 0 && line.rfind("  ", 0) != 0)
            messages.push_back(line.substr(9));
        pos = end + 1;
    }
    return messages;
}
