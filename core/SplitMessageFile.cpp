#include "core/SplitMessageFile.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

namespace {

constexpr int kMaxLine = 32000;

BOOL ReportCannotOpen()
{
    AfxMessageBox(IDS_10018, MB_OK);
    return FALSE;
}

CString WithoutLineEnd(const CString& line)
{
    const int n = line.GetLength();
    return (n > 0 && line[n - 1] == '\n') ? line.Left(n - 1) : line;
}

// Whether text follows a line that ends a message.
bool HoldsSeveralMessages(CTextFile& file)
{
    CString line;
    bool endSeen = false;
    while (file.ReadLine(line, kMaxLine)) {
        const CString text = WithoutLineEnd(line);
        if (IsHostEndOfTextLine(text))
            endSeen = true;
        else if (endSeen && !text.IsEmpty())
            return true;
    }
    return false;
}

// Writes each message of input, without its end line, into a new upload file.
BOOL WriteMessages(CTextFile& input, CStringList& list)
{
    input.SeekToBegin();
    CTextFile output;
    bool outputOpen = false;
    CString line;
    while (input.ReadLine(line, kMaxLine)) {
        const CString text = WithoutLineEnd(line);
        const bool isEnd = IsHostEndOfTextLine(text) != FALSE;
        if (!outputOpen) {
            // Blank lines between messages are dropped, and so is an end line with no message
            // before it: it would make an empty upload.
            if (text.IsEmpty() || isEnd)
                continue;
            IUploadFileNamer* namer = GetPlugPoint<IUploadFileNamer>();
            const CString name = namer ? namer->MakeUploadFileName() : CString();
            if (name.IsEmpty() || !output.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
                return ReportCannotOpen();
            outputOpen = true;
            list.AddTail(name);
        }
        if (isEnd) {
            output.Close();
            outputOpen = false;
        } else {
            output.WriteString(line);
        }
    }
    if (outputOpen)
        output.Close();
    return TRUE;
}

} // namespace

BOOL SplitMessageFile(const char* path, CStringList& list)
{
    list.RemoveAll();
    CTextFile input;
    if (!input.Open(path, CFile::modeRead | CFile::typeText))
        return ReportCannotOpen();
    if (!HoldsSeveralMessages(input)) {
        list.AddTail(path);
        return TRUE;
    }
    switch (AfxMessageBox(IDS_10399, MB_YESNOCANCEL)) {
    case IDYES:
        return WriteMessages(input, list);
    case IDNO:
        list.AddTail(path);
        return TRUE;
    default:
        return FALSE;
    }
}
