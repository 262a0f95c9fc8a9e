/*
 * Holds the mail index in memory and gives the base document access to its records, whose offsets
 * and lengths point into the separate text file. There is one table in one order, so the order
 * arguments are ignored and an index converts to itself. Loading reads the head, then the table,
 * then upgrades records of older index versions in place. New mail enters through the capture
 * import, which hands ReadContents to the base class.
 */
#include "mail/MailDoc.h"

#include "app/QuilvexApp.h"
#include "core/BigDWordArray.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MailDB.h"
#include "platform/base/CArchive.h"
#include "store/TextExtentSteps.h"
#include <cstring>

IMPLEMENT_DYNCREATE(CMailDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CMailDoc, CArticleDoc)
    ON_COMMAND(kCmdUploadReservation, OnUploadReservation)
    ON_COMMAND(kCmdDownloadReservation, OnDownloadReservation)
    ON_COMMAND(kCmdDeleteAttachments, OnDeleteAttachments)
END_MESSAGE_MAP()

namespace {

// The record of index versions 1 and 2: the length was 16 bits and the key followed it at 14.
constexpr size_t kOldLengthAt = 12;
constexpr size_t kOldKeyAt = 14;

} // namespace

BOOL CMailDoc::OnNewDocument()
{
    return CArticleDoc::OnNewDocument() != FALSE;
}

WORD* CMailDoc::GetRecordFlags(int, int index)
{
    // An index without a record gives null, which is passed on for the caller to test.
    MailIndexRecord* record = m_Table.GetRecord(index);
    return record ? &record->wFlags : nullptr;
}

LONG* CMailDoc::GetRecordTime(int, int index)
{
    MailIndexRecord* record = m_Table.GetRecord(index);
    return record ? &record->lTime : nullptr;
}

void CMailDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    ReadTextExtent(m_Table.GetRecord(index), offset, length);
}

int CMailDoc::ConvertIndex(int, int index)
{
    return index;
}

void CMailDoc::RemoveRecord(int index)
{
    m_Table.RemoveAt(index);
}

void CMailDoc::ImportCaptureFile()
{
    CString path;
    GetDocumentPath(path);
    CTextFile probe;
    // Only tests whether a capture can be opened. Without one there is nothing to take in and the
    // views are just redrawn.
    if (!probe.Open(ReplaceExtension(path, ".NE$"), CFile::modeRead | CFile::typeText)) {
        UpdateAllViews(nullptr);
        return;
    }
    // Closed before the import starts, so that the probe does not hold the file the import works
    // on.
    probe.Close();
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

void CMailDoc::OnSenderNamesChanged()
{
    UpdateAllViews(nullptr);
}

int CMailDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectRecordTextExtents(GetRecordCount(), offsets, lengths,
                                    [this](int i) { return m_Table.GetRecord(i); });
}

DWORD CMailDoc::GetCompactedTextSize()
{
    return SumRecordTextLengths(GetRecordCount(), [this](int i) { return m_Table.GetRecord(i); });
}

void CMailDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreRecordTextOffsets(GetRecordCount(), offsets, [this](int i) { return m_Table.GetRecord(i); });
    // The new offsets exist only in memory until the index is saved; unsaved, the old index would
    // point at wrong places in the rewritten text file.
    SetModifiedFlag();
}

void CMailDoc::DeleteContents()
{
    m_Table.RemoveAll();
}

void CMailDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreIndexHead(ar, kIndexVersion);
        m_Table.Serialize(ar);
        return;
    }
    WORD viewLevel = 0;
    const WORD version = LoadIndexHead(ar, viewLevel);
    // The stored view level is read only to get past it; a loaded document starts at level 0.
    m_nViewLevel = 0;
    m_Table.Serialize(ar);
    ConvertOldRecords(version);
}

// The steps build on each other and must run in this order. Version 1 goes through all three,
// version 2 through the field move and the title lengths, version 3 through the title lengths
// alone, and version 4 changes nothing.
void CMailDoc::ConvertOldRecords(WORD version)
{
    const int n = GetRecordCount();
    if (version <= 2) {
        for (int i = 0; i < n; ++i) {
            BYTE* bytes = reinterpret_cast<BYTE*>(m_Table.GetRecord(i));
            WORD length = 0;
            char key[8];
            // Both old fields are copied out before either new one is written, because the wider
            // length would otherwise overwrite key bytes still to be read.
            std::memcpy(&length, bytes + kOldLengthAt, sizeof length);
            std::memcpy(key, bytes + kOldKeyAt, sizeof key);
            MailIndexRecord* record = m_Table.GetRecord(i);
            record->dwTextLength = length;
            std::memcpy(record->chKey, key, sizeof key);
        }
    }
    // Version 1 records get a key of eight spaces, replacing whatever bytes the step above moved
    // there.
    if (version == 1) {
        for (int i = 0; i < n; ++i)
            std::memset(m_Table.GetRecord(i)->chKey, ' ', sizeof m_Table.GetRecord(i)->chKey);
    }
    if (version > 3)
        return;
    // Title-only entries were stored with a length that was never used: it becomes their one line.
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    // Without the text file the lengths cannot be measured and stay as stored.
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    const ULONGLONG fileLength = file.GetLength();
    for (int i = 0; i < n; ++i) {
        MailIndexRecord* record = m_Table.GetRecord(i);
        if (record->wFlags & kTextPresent)
            continue;
        CString line;
        // An offset at or past the end of the file has no line to read, so the entry becomes empty
        // instead of pointing outside the text.
        if (record->dwTextOffset >= fileLength) {
            record->dwTextLength = 0;
            continue;
        }
        file.Seek(LONG(record->dwTextOffset), CFile::begin);
        const ULONGLONG before = file.GetPosition();
        // The length is how far the file position moved, not the length of the string read, so a
        // line ending that was consumed counts too. A line starting at 1000 that leaves the
        // position at 1042 gives 42; a failed read gives 0.
        record->dwTextLength = file.ReadLine(line, kMaxLineLength) ? DWORD(file.GetPosition() - before) : 0;
    }
    file.Close();
}

CString CMailDoc::GetUserID()
{
    CString name;
    GetBaseName(name);
    return name;
}

CMailData* CMailDoc::GetMailData()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pMailList)
        return nullptr;
    // Find adds a missing record, so merely asking here can enlarge the mail database.
    return app->m_pMailList->Find(GetUserID());
}

BOOL CMailDoc::IsGatewayName(const CString& name, BOOL orDash)
{
    static const char* const kGateways[] = {"INET GATE", "ＮＥＴ連携", "ＮＥＴ　連携"};
    // The whole name must match, byte for byte; a longer name that contains a gateway's name does
    // not count.
    for (const char* gateway : kGateways)
        if (name == gateway)
            return TRUE;
    return orDash && name == "-";
}
