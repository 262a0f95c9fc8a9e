#pragma once
// Text steps the simulated host's sides and fixture readers share.
#include <sstream>
#include <string>

// ASCII letters raised, for matching commands only: trail bytes may change, the copy is never sent.
std::string AsciiUpper(std::string text);
// The rest of the line after the words read, leading blanks dropped, in CP932.
std::string RestOfLine(std::istringstream& words);
// "YY/MM/DD"
bool IsDate(const std::string& text);
