#pragma once
// The per-user profile behind the class library's profile functions: an INI file of our own
// ("[Section]" and "key=value" lines, CP932 bytes as stored, CR LF). Sections and keys compare
// ignoring ASCII case, as Win32 profiles do.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include <string>

// $QUILVEX_PROFILE when set, else $XDG_CONFIG_HOME/quilvex/quilvex.ini, else
// $HOME/.config/quilvex/quilvex.ini (a Linux path; empty when there is no home either).
std::string GetProfilePath();

CString ProfileGetString(const char* section, const char* entry, const char* defaultValue = nullptr);
// Decimal with an optional sign, 32 bits; a missing or empty entry gives the default.
UINT ProfileGetInt(const char* section, const char* entry, int defaultValue);
// A null value deletes the entry, a null entry the whole section. FALSE when a name cannot be
// stored (a line break, "=" in a key, "]" in a section) or the file cannot be read or replaced.
BOOL ProfileWriteString(const char* section, const char* entry, const char* value);
BOOL ProfileWriteInt(const char* section, const char* entry, int value);
