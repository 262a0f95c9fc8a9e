#pragma once
// A capture written through the output file as the autopilots write it: lines beginning "/)$" as the
// writer's marker lines, the others as host text.
#include "store/OutputFile.h"
#include <gtest/gtest.h>
#include <string>

inline void WriteCaptureLines(const char* name, const std::string& text)
{
    COutputFile out;
    ASSERT_TRUE(out.Open(name, TRUE));
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.rfind("/)$", 0) == 0)
            out.WriteMarkerLine(line.substr(0, line.size() - (line.back() == '\n' ? 1 : 0)).c_str());
        else
            out.WriteString(line.c_str());
        at = end;
    }
    out.Close();
}
