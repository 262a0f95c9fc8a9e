/*
 * NextToken cuts a field into tokens by moving the caller's position forward, and
 * NextParameterValue uses it twice to read "=" and a value. AddUnfoldedHeaderLine joins
 * continuation lines first, so that a field can be scanned as one string.
 */
#include "mail/MimeTokenizer.h"

#include "core/TextUtils.h"
#include "platform/base/Mbcs.h"

BOOL NextToken(const CString& field, int& position, CString& token)
{
    token.Empty();
    const int length = field.GetLength();
    int p = position < 0 ? 0 : position;
    while (p < length && (field[p] == ' ' || field[p] == '\t' || field[p] == '\r' || field[p] == '\n'))
        ++p;
    if (p >= length) {
        position = length;
        return FALSE;
    }
    const char* text = field;
    if (GetCharClass(BYTE(text[p]))) {
        const int start = p;
        while (p < length && GetCharClass(BYTE(text[p])))
            ++p;
        token = CString(text + start, p - start);
    } else if (text[p] == '"') {
        std::string value;
        ++p;
        while (p < length && text[p] != '"') {
            // The second byte of a Shift-JIS character can be 0x5C, the backslash; taking the pair
            // whole keeps it from being read as an escape.
            if (_ismbblead(BYTE(text[p])) && p + 1 < length) {
                value.append(text + p, 2);
                p += 2;
            } else if (text[p] == '\\' && p + 1 < length && text[p + 1] == '"') {
                value += '"';
                p += 2;
            } else {
                value += text[p++];
            }
        }
        if (p < length)
            ++p; // the closing quote
        // An empty quoted string gives an empty token with TRUE, so callers must use the result,
        // not the token, to detect the end.
        token = CString(std::move(value));
    } else {
        token = CString(text + p, 1);
        ++p;
    }
    position = p;
    return TRUE;
}

BOOL NextParameterValue(const CString& field, int& position, CString& value)
{
    int p = position;
    CString token;
    if (!NextToken(field, p, token) || token != "=")
        return FALSE;
    if (!NextToken(field, p, value))
        return FALSE;
    // Stored only on success, so a caller can resume right after the parameter name.
    position = p;
    return TRUE;
}

void AddUnfoldedHeaderLine(CStringArray& headers, const CString& line)
{
    if (line.IsEmpty() || !IsBlankOrTab(line[0]) || headers.GetSize() == 0) {
        headers.Add(line);
        return;
    }
    int skip = 0;
    while (skip < line.GetLength() && IsBlankOrTab(line[skip]))
        ++skip;
    headers[headers.GetSize() - 1] += line.Mid(skip);
}
