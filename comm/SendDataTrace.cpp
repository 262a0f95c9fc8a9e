/*
 * Appends what is sent to a text file and counts the records it could not write. Both writers go
 * through OpenTrace, which raises the count when the open fails; TraceSentData also raises it
 * while suspended. The next data record that gets the file open reports the count and sets it back
 * to 0. Suspension is a flag and not a depth, so one resume ends several suspends.
 */
#include "comm/SendDataTrace.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "autopilot/AutoPilot.h"
#include "comm/TerminalDoc.h"

namespace {

BOOL g_bTraceSuspended = FALSE;
int g_nMissingRecords = 0;

BOOL OpenTrace(CTextFile& file)
{
    const CQuilvexApp* app = GetQuilvexApp();
    // modeNoTruncate keeps the records already there, and SeekToEnd then puts the new one behind
    // them.
    if (!app || !file.Open(MakePath(app->m_strDataFolder, "SENDDATA.TR"),
                           CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText)) {
        ++g_nMissingRecords;
        return FALSE;
    }
    file.SeekToEnd();
    return TRUE;
}

CString SenderName()
{
    const CTerminalDoc* doc = GetQuilvexApp()->m_pTerminalDoc;
    const CAutoPilot* ap = doc ? doc->GetDeepestAutoPilot() : nullptr;
    return ap ? CString(ap->GetRuntimeClass()->m_lpszClassName) : CString();
}

} // namespace

void TraceSentData(const BYTE* data, int n)
{
    if (g_bTraceSuspended) {
        ++g_nMissingRecords;
        return;
    }
    CTextFile file;
    if (!OpenTrace(file))
        return;
    CString record;
    if (g_nMissingRecords) {
        record.Format("Missing %d record(s)\n", g_nMissingRecords);
        g_nMissingRecords = 0;
    }
    record += SenderName() + "-> ";
    for (int i = 0; i < n; ++i) {
        // A carriage return becomes \x0D. Bytes from 0x80 up are written unchanged, so double-byte
        // text keeps its form.
        if (data[i] < 0x20) {
            CString escaped;
            escaped.Format("\\x%02X", int(data[i]));
            record += escaped;
        } else {
            record += char(data[i]);
        }
    }
    record += "\n";
    file.WriteString(record);
    file.Close();
}

void TraceSentLine(const CString& text)
{
    CTextFile file;
    if (!OpenTrace(file))
        return;
    file.WriteString(text + "\n");
    file.Close();
}

void SuspendSendTrace()
{
    g_bTraceSuspended = TRUE;
}

void ResumeSendTrace()
{
    g_bTraceSuspended = FALSE;
}

BOOL IsSendTraceSuspended()
{
    return g_bTraceSuspended;
}
