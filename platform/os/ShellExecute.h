#pragma once
// The shell's "open" verb, with no shell: a program file is started with its parameters split into
// an argument list, any other file is handed to the desktop's opener. Paths are the program's
// (CP932, "\" or "/"). The result is Win32's: above 32 when something was started.
#include "platform/base/Types.h"

struct HWND__;

constexpr UINT SE_ERR_FNF = 2;
constexpr UINT SE_ERR_PNF = 3;
constexpr UINT SE_ERR_ACCESSDENIED = 5;
constexpr UINT SE_ERR_OOM = 8;
constexpr UINT SE_ERR_NOASSOC = 31;

// operation NULL or "open" (any other verb: SE_ERR_NOASSOC); a relative file is taken in directory
// when one is given. parameters go to a program file only, split at blanks, double quotes keeping
// blanks in one. The window state is the started program's own business.
HINSTANCE ShellExecute(HWND__* hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       int showCmd);
