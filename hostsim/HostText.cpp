/*
 * Small stateless helpers for matching commands, reading fixture words and checking dates.
 */
#include "hostsim/HostText.h"

#include "platform/base/CodePage.h"

std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string RestOfLine(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return Utf8ToCp932(rest);
}

bool IsDate(const std::string& text)
{
    // A 0 stands for a digit and the slashes must match. Only the shape counts: "99/99/99" passes,
    // "1/2/99" fails.
    const std::string form = "00/00/00";
    if (text.size() != form.size())
        return false;
    for (size_t i = 0; i < form.size(); ++i)
        if ((form[i] == '0') != (text[i] >= '0' && text[i] <= '9') || (form[i] != '0' && form[i] != text[i]))
            return false;
    return true;
}
