#pragma once
// Reading MIME header fields: the tokens of RFC 2045 and the unfolding of continuation lines,
// shared by the stored-mail parser, the fragment reader and the received-file reader.
#include "core/TextUtils.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

// The next token from position, after blanks, tabs, CR and LF: a run of token characters, a
// quoted string without its quotes (\" gives a quote; double-byte characters are taken whole), or
// any other single character. FALSE, with the token empty, at the end of the field.
BOOL NextToken(const CString& field, int& position, CString& token);

// TRUE when the token is the name, ignoring the case of single-byte letters.
inline BOOL TokenIs(const CString& token, const char* name)
{
    return token.CompareNoCase(name) == 0;
}

// TRUE when the next token is "=" followed by a value (the position then moves past the value).
BOOL NextParameterValue(const CString& field, int& position, CString& value);

// A line that begins with a blank or a tab continues the previous header (its leading blanks and
// tabs dropped); any other line, or a continuation with no header before it, starts a new one.
void AddUnfoldedHeaderLine(CStringArray& headers, const CString& line);

inline bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}
