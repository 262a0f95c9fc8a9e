#pragma once
// Building and comparing the program's paths. "/" is the separator the program writes; "\" is
// taken as one too, since stored paths and names from the host may carry it. Every walk is DBCS
// aware: the second byte of a double-byte character is never a separator.
#include "platform/base/CString.h"

// folder + "/" + name; no separator is added when the folder already ends with one.
CString MakePath(const CString& folder, const CString& name);
// The name itself when it is already a path (it holds a separator, or a drive as its second
// character is ":"), otherwise MakePath(folder, name).
CString MakePathIfRelative(const CString& folder, const CString& name);

// name in the data folder of the run.
CString GetDataFolderPath(const char* name);

// Bytes free to the user on the file system of the data folder; 0 when that cannot be told.
double GetDiskFreeBytes();

// result = path without a final separator.
void RemoveTrailingBackslash(CString& result, const char* path);
// TRUE when text begins with folder (ASCII letters in either case, "/" and "\" alike, double-byte
// characters byte for byte) and a separator follows it.
BOOL IsPathPrefix(const char* text, const char* folder);
// TRUE when both paths are equal by the comparison of IsPathPrefix.
BOOL ComparePathsNoCase(const char* a, const char* b);
// Every path in text that lies in oldFolder is moved into newFolder (the data folder has moved).
void ReplacePathPrefix(CString& text, const char* oldFolder, const char* newFolder);
