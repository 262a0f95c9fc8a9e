/*
 * Splits a fixture file into lines and feeds them to a caller's step. TakeKeywordLines passes each
 * line to TakeKeywordLine, which handles text, blank and comment lines itself and gives the rest
 * to the step; text, the caller's own pointer, carries the open target from line to line.
 */
#include "hostsim/FixtureLines.h"

#include "platform/base/CodePage.h"

#include <fstream>

bool ReadFixtureLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF line, so it is removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return true;
}

std::string FixtureWhere(const std::string& path, size_t index)
{
    return path + ":" + std::to_string(index + 1) + ": ";
}

namespace {

bool TakeKeywordLine(const std::string& line, std::vector<std::string>*& text, const char* textPlaces,
                     const KeywordLineStep& step, std::string& problem)
{
    if (!line.empty() && line[0] == '|') {
        if (!text) {
            problem = std::string("a \"|\" line belongs under ") + textPlaces;
            return false;
        }
        text->push_back(Utf8ToCp932(line.substr(1)));
        return true;
    }
    // Such a line leaves text open, so a comment may stand between two "|" lines.
    if (line.empty() || line[0] == '#')
        return true;
    // Closed before the step runs, since the step may open a new text.
    text = nullptr;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    return step(keyword, words, problem);
}

} // namespace

bool TakeKeywordLines(const std::string& path, const std::vector<std::string>& lines,
                      std::vector<std::string>*& text, const char* textPlaces, const KeywordLineStep& step,
                      std::string& error)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string problem;
        if (!TakeKeywordLine(lines[i], text, textPlaces, step, problem)) {
            error = FixtureWhere(path, i) + problem;
            return false;
        }
    }
    return true;
}
