#pragma once
// Macintosh files sent as BinHex text in a mail body: BinHex 4.0 and the older hexadecimal form.
// Only the data fork is written; the resource fork is checked and dropped.
#include "platform/base/CFile.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

// A parsed mail's lines as the MIME parser indexes them: line i is lineLengths[i] bytes of text
// from lineStarts[i], its LF included; the text is textLength bytes.
struct MailLines {
    const char* text;
    DWORD textLength;
    const CDWordArray& lineStarts;
    const CDWordArray& lineLengths;
};

// Decodes from line lineIndex without writing. On success name is the Macintosh file name made
// safe for the disk (empty for the older form), lineIndex the line after the last one read.
BOOL BinHexScan(const MailLines& lines, int& lineIndex, CString& name);
// Decodes from line lineIndex and writes the data fork to out. Bytes written before a failure
// stay in the file.
BOOL BinHexDecode(const MailLines& lines, int lineIndex, CFile& out);
