#pragma once
// The independent tools our codecs are checked against (nkf, iconv, base64, uuencode, binhex,
// mpack, python3): a program started by its argument list, no shell, bytes on its standard input.
// A tool that is missing from PATH, or that fails, fails the test that needs it: an empty output
// must never pass for the tool's answer.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

struct ReferenceToolOptions {
    std::string input{};                    // its standard input
    std::string folder{};                   // its working folder; empty: the test's own
    std::vector<std::string> environment{}; // "NAME=value" entries on top of the test's own
};

struct ReferenceToolResult {
    bool found = false;    // argv[0] named a program on PATH
    bool timedOut = false; // it was killed for running too long
    int status = -1;       // its exit code; -1 when it did not end by itself with one
    std::string output;    // its standard output
    std::string errors;    // its standard error
};

// Runs argv (argv[0] looked up on PATH) to its end, or kills it after a minute.
ReferenceToolResult RunProgram(const std::vector<std::string>& argv,
                               const ReferenceToolOptions& options = {});

// Success when the tool was found and exited 0; else why not, its command and error output.
::testing::AssertionResult ReferenceToolSucceeded(const std::vector<std::string>& argv,
                                                  const ReferenceToolResult& result);

// The tool's output when it succeeded; otherwise the test fails (non-fatally) and there is none.
std::optional<std::string> RunReferenceTool(const std::vector<std::string>& argv,
                                            const ReferenceToolOptions& options = {});

// Whether the tool is on PATH; the test fails (non-fatally) when it is not.
bool HaveReferenceTool(const std::string& name);
