#pragma once
// Starting other programs without a shell, with the results that Win32's program start gives, and
// the desktop's opener for documents.
#include "platform/base/Types.h"

#include <string>
#include <vector>

// WinExec's results below 32.
constexpr UINT kStartOutOfMemory = 0;
constexpr UINT kStartFileNotFound = 2;
constexpr UINT kStartPathNotFound = 3;
constexpr UINT kStartAccessDenied = 5;
constexpr UINT kStartBadFormat = 11;
// The result of a program that started.
constexpr UINT kStartSucceeded = 33;

// The running program's own file (a Linux path); empty when it cannot be known.
std::string GetProgramPath();
// The folder of the running program's own file (a Linux path, no trailing slash).
std::string GetProgramFolder();
// The program file that PATH names for name (a name with a "/" is taken as it is); empty when none.
std::string FindProgramOnPath(const std::string& name);

// Starts argv (Linux strings, argv[0] looked up on PATH unless it holds a "/") and returns at once:
// kStartSucceeded, or the code below 32 of why it could not start. The program runs on by itself
// and is never this process's child to await.
UINT StartDetachedProgram(const std::vector<std::string>& argv);
// Starts argv as this process's child (argv[0] as it is, no PATH): its process id in *processId.
// The same results. The child is ended and awaited with EndChildProgram.
UINT StartChildProgram(const std::vector<std::string>& argv, DWORD* processId);
// Waits up to timeoutMs (real time) for the child to end by itself, then kills it; reaps it either
// way. TRUE when it ended by itself.
BOOL EndChildProgram(DWORD processId, DWORD timeoutMs);
// Whether a child started here still runs (a child that ended is reaped).
BOOL IsChildProgramRunning(DWORD processId);

// Opens a file (a Linux path) with the desktop's opener (xdg-open on PATH); FALSE when the file
// does not exist or there is no opener.
BOOL OpenWithDesktopOpener(const std::string& path);
