#pragma once
// Reading the simulated host's fixture files: plain UTF-8 text, one item a line.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The file's lines without their line ends; FALSE when it cannot be read.
bool ReadFixtureLines(const std::string& path, std::vector<std::string>& lines);
// "<path>:<line>: " before a reason, the line of that index counted from 1.
std::string FixtureWhere(const std::string& path, size_t index);

// A keyword line's own step, given its first word and the words after: FALSE with the problem. It may
// open a text for the "|" lines that follow.
using KeywordLineStep =
    std::function<bool(const std::string& keyword, std::istringstream& words, std::string& problem)>;

// The lines of a file of keyword lines: "|TEXT" adds TEXT in CP932 to *text, the text the last keyword line
// opened ("a "|" line belongs under <textPlaces>" where none is open); blank lines and "#" comments pass;
// every other line closes the text and goes to the step. FALSE with "<path>:<line>: <problem>" at the first
// line not taken.
bool TakeKeywordLines(const std::string& path, const std::vector<std::string>& lines,
                      std::vector<std::string>*& text, const char* textPlaces, const KeywordLineStep& step,
                      std::string& error);
