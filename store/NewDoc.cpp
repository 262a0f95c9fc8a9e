#include "store/NewDoc.h"

#include "browser/MarkPainter.h"
#include "comm/CheckValue.h"
#include "core/BigDWordArray.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CDC.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/NewReadDlg.h"
#include "store/RecordFields.h"
#include "store/StoreSeams.h"
#include "store/TextExtentSteps.h"
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CNewDoc, CArticleDoc)

BEGIN_MESSAGE_MAP(CNewDoc, CArticleDoc)
    ON_COMMAND(kCmdReserveDownload, OnReserveDownload)
END_MESSAGE_MAP()

namespace {

constexpr char kTitleMarker[] = "/)$TITLE(";
constexpr int kTitleMarkerLength = sizeof(kTitleMarker) - 1;
constexpr char kTextMarker[] = "/)$CONTENTS(";
constexpr int kTextMarkerLength = sizeof(kTextMarker) - 1;
constexpr int kIdentifierColumn = 26;   // the marker's identifier from column 27
constexpr int kNumberColumns = 6;       // a host line's item number
constexpr int kTextTitleColumn = 18;    // a text's first line carries the title from column 19
constexpr int kDatePrefixLength = 12;   // "yy/mm/dd" and four blanks before a title record's title
constexpr WORD kTitleFlags = 0x48;      // unread, new
constexpr WORD kTextFlags = 0x49;       // text present, unread, new
constexpr DWORD kMaxShownText = 30080;
constexpr LONG kReserveWindowSeconds = 8 * 86400;
constexpr int kRecordSize = CNIdxRecordTable::kRecordSize;
constexpr int kTitleBytes = CNIdxRecordTable::kTitleBytes;
constexpr int kFlagsOffset = CNIdxRecordTable::kFlagsOffset;
constexpr int kLengthOffset = 64;
constexpr int kOffsetOffset = 68;
constexpr int kTimeOffset = CNIdxRecordTable::kTimeOffset;
constexpr int kIdentifierOffset = CNIdxRecordTable::kIdentifierOffset;

void WriteDWord(void* record, int offset, DWORD value)
{
    std::memcpy(static_cast<BYTE*>(record) + offset, &value, sizeof value);
}

CString WithoutLineEnd(CString text)
{
    while (!text.IsEmpty() && (text.Right(1) == "\n" || text.Right(1) == "\r"))
        text.Delete(text.GetLength() - 1, 1);
    return text;
}

void SetTitleField(BYTE* record, const CString& title)
{
    std::memset(record, 0, kTitleBytes);
    const int length = title.GetLength() < kTitleBytes ? title.GetLength() : kTitleBytes;
    std::memcpy(record, (const char*)title, size_t(length));
}

CString TitleField(const void* record)
{
    const char* title = static_cast<const char*>(record);
    const void* end = std::memchr(title, 0, kTitleBytes);
    return CString(title, end ? int(static_cast<const char*>(end) - title) : kTitleBytes);
}

// The marker's hexadecimal digits from column 27, read as the C library reads them; 0 when the line
// is too short to hold any.
DWORD MarkerIdentifier(const CString& line)
{
    if (line.GetLength() < kIdentifierColumn)
        return 0;
    const unsigned long long value = std::strtoull((const char*)line + kIdentifierColumn, nullptr, 16);
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFul : DWORD(value);
}

} // namespace

DWORD CNewDoc::ComputeTitleBlockId(const CStringList& titles)
{
    CCrc16 crc;
    DWORD length = 0;
    for (POSITION pos = titles.GetHeadPosition(); pos;) {
        const CString& title = titles.GetNext(pos);
        for (int i = 0; i < title.GetLength(); ++i)
            crc.Update(BYTE(title[i]));
        length += DWORD(title.GetLength());
    }
    return 0x80000000ul | ((length & 0x7FFF) << 16) | crc.GetValue();
}

WORD* CNewDoc::GetRecordFlags(int, int index)
{
    return RecordFieldAt<WORD>(m_Table.GetAt(index), kFlagsOffset);
}

LONG* CNewDoc::GetRecordTime(int, int index)
{
    return RecordFieldAt<LONG>(m_Table.GetAt(index), kTimeOffset);
}

void CNewDoc::GetTextExtent(int, int index, DWORD& offset, DWORD& length)
{
    const void* record = m_Table.GetAt(index);
    offset = ReadRecordDWord(record, kOffsetOffset);
    length = ReadRecordDWord(record, kLengthOffset);
}

int CNewDoc::ConvertIndex(int, int index)
{
    return index;
}

void CNewDoc::RemoveRecord(int index)
{
    m_Table.RemoveAt(index);
}

void CNewDoc::ImportCaptureFile()
{
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

// One pass over the capture: the line at hand is the next to handle, a block reads on up to the
// marker line after it.
class CNewDoc::CImport {
public:
    CImport(CNewDoc* doc, WORD baseFlags, const CAutoDeleteData* setting)
        : m_pDoc(doc), m_import(doc), m_baseFlags(baseFlags), m_pSetting(setting)
    {
    }

    BOOL Run(const char* capturePath)
    {
        if (!m_import.Open(capturePath))
            return FALSE;
        m_bAtHand = m_import.ReadLine(m_line);
        while (m_bAtHand) {
            if (!m_import.IsMarkerLine()) {
                m_bAtHand = m_import.ReadLine(m_line);
            } else {
                if (std::strncmp(m_line, kTitleMarker, kTitleMarkerLength) == 0)
                    TitleBlock();
                else if (std::strncmp(m_line, kTextMarker, kTextMarkerLength) == 0)
                    TextBlock();
                else
                    m_bAtHand = m_import.ReadLine(m_line);
                m_import.CountUnit();
            }
            CArticleDoc::PollTerminalLine();
        }
        m_pDoc->AddToUnreadAreas();
        m_import.Finish();
        return TRUE;
    }

private:
    WORD Flags(WORD imported) const
    {
        WORD flags = WORD(m_baseFlags | imported);
        ApplyMarkRule(m_pSetting, flags);
        return flags;
    }

    BOOL NextLine()
    {
        m_bAtHand = m_import.ReadLine(m_line);
        return m_bAtHand && !m_import.IsMarkerLine();
    }

    void TitleBlock()
    {
        const CTime time = m_import.ParseStamp(m_line.Mid(kTitleMarkerLength, 14));
        const WORD flags = Flags(kTitleFlags);
        CStringList titles;
        while (NextLine())
            if (m_line.GetLength() > kNumberColumns)
                titles.AddTail(m_line.Mid(kNumberColumns));
        const DWORD identifier = ComputeTitleBlockId(titles);
        const CString date = FormatDateSlashed(time);
        for (POSITION pos = titles.GetHeadPosition(); pos;) {
            const CString& title = titles.GetNext(pos);
            BYTE record[kRecordSize] = {};
            SetTitleField(record, WithoutLineEnd(title));
            WriteRecordWord(record, kFlagsOffset, flags);
            DWORD offset = 0;
            WriteDWord(record, kLengthOffset, m_import.AppendText(date + "    " + title, offset));
            WriteDWord(record, kOffsetOffset, offset);
            WriteDWord(record, kTimeOffset, DWORD(LONG(time.GetTime())));
            WriteDWord(record, kIdentifierOffset, identifier);
            m_pDoc->m_Table.AddOrUpdate(record);
        }
    }

    void TextBlock()
    {
        const CTime time = m_import.ParseStamp(m_line.Mid(kTextMarkerLength, 14));
        const DWORD identifier = MarkerIdentifier(m_line);
        const WORD flags = Flags(kTextFlags);
        // A block without a text ends at the next marker, which opens its own block.
        if (!NextLine())
            return;
        if (m_line.GetLength() <= kTextTitleColumn)
            return;
        BYTE record[kRecordSize] = {};
        SetTitleField(record, WithoutLineEnd(m_line.Mid(kTextTitleColumn)));
        WriteRecordWord(record, kFlagsOffset, flags);
        DWORD offset = 0;
        DWORD length = m_import.AppendText(m_line.Mid(kNumberColumns), offset);
        WriteDWord(record, kOffsetOffset, offset);
        while (NextLine()) {
            DWORD at = 0;
            length += m_import.AppendText(m_line, at);
        }
        WriteDWord(record, kLengthOffset, length);
        WriteDWord(record, kTimeOffset, DWORD(LONG(time.GetTime())));
        WriteDWord(record, kIdentifierOffset, identifier);
        m_pDoc->m_Table.AddOrUpdate(record);
    }

    CNewDoc* m_pDoc;
    CCaptureImport m_import;
    WORD m_baseFlags;
    const CAutoDeleteData* m_pSetting;
    CString m_line;
    BOOL m_bAtHand = FALSE;
};

BOOL CNewDoc::ReadContents(const char* capturePath, WORD baseFlags)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();
    CImport import(this, baseFlags, setting);
    return import.Run(capturePath);
}

void CNewDoc::DrawTitleLines(CDC* pDC, CMarkPainter* pPainter, POINT origin, SIZE cell, int, int first,
                             int count, int width, COLORREF textColor, COLORREF, COLORREF selectedTextColor,
                             CBrush* pSelectionBrush, int)
{
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (first < 0 || first >= GetRecordCount() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    for (int i = 0; i < count && first + i < GetRecordCount(); ++i) {
        const void* record = m_Table.GetAt(first + i);
        const WORD flags = ReadRecordWord(record, kFlagsOffset);
        const int y = BeginTitleRow(pDC, pPainter, origin, cell, i, width, flags,
                                    LONG(ReadRecordDWord(record, kTimeOffset)), 5, textColor,
                                    selectedTextColor, pSelectionBrush);
        // An empty text has no line: what follows its offset belongs to the next record.
        if (ReadRecordDWord(record, kLengthOffset) == 0)
            continue;
        CString line;
        file.Seek(LONG(ReadRecordDWord(record, kOffsetOffset)), CFile::begin);
        if (!file.ReadLine(line, kMaxLineLength))
            continue;
        const CString title = WithoutLineEnd(line);
        if (!title.IsEmpty())
            pDC->TextOut(origin.x + 5 * cell.cx, y, title);
    }
    file.Close();
}

CString& CNewDoc::GetArticleText(CString& text, CView*, int order, int index)
{
    ReadArticleText(text, order, index);
    if (DWORD(text.GetLength()) > kMaxShownText)
        text = text.Left(int(kMaxShownText));
    return text;
}

int CNewDoc::GetTextExtents(CBigDWordArray* offsets, CBigDWordArray* lengths)
{
    return CollectTextExtents(
        GetRecordCount(), offsets, lengths,
        [this](int i) { return ReadRecordDWord(m_Table.GetAt(i), kOffsetOffset); },
        [this](int i) { return ReadRecordDWord(m_Table.GetAt(i), kLengthOffset); });
}

DWORD CNewDoc::GetCompactedTextSize()
{
    return SumTextLengths(GetRecordCount(),
                          [this](int i) { return ReadRecordDWord(m_Table.GetAt(i), kLengthOffset); });
}

void CNewDoc::SetTextOffsets(CBigDWordArray* offsets)
{
    StoreTextOffsets(GetRecordCount(), offsets,
                     [this](int i, DWORD offset) { WriteDWord(m_Table.GetAt(i), kOffsetOffset, offset); });
    SetModifiedFlag();
}

void CNewDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreIndexHead(ar, kIndexVersion);
        m_Table.Serialize(ar);
        return;
    }
    WORD viewLevel = 0;
    const WORD version = LoadIndexHead(ar, viewLevel);
    m_nViewLevel = 0;
    m_Table.Serialize(ar);
    if (version == 1)
        for (LONG i = 0; i < m_Table.GetCount(); ++i)
            WriteDWord(m_Table.GetAt(i), kIdentifierOffset, 0);
}

void CNewDoc::DeleteContents()
{
    m_Table.RemoveAll();
}

CString CNewDoc::FullTitleOf(int index)
{
    const void* record = m_Table.GetAt(index);
    const CString field = TitleField(record);
    CString path;
    GetTextFilePath(path);
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return field;
    CString line;
    file.Seek(LONG(ReadRecordDWord(record, kOffsetOffset)), CFile::begin);
    const BOOL read = file.ReadLine(line, kMaxLineLength);
    file.Close();
    // Only a text that begins with the stored title is this record's.
    const CString title = read ? WithoutLineEnd(line).Mid(kDatePrefixLength) : CString();
    return std::strncmp(title, field, size_t(field.GetLength())) == 0 &&
                   title.GetLength() >= field.GetLength()
               ? title
               : field;
}

void CNewDoc::OnReserveDownload()
{
    CStringList titles, identifiers;
    BOOL toldRead = FALSE, toldOld = FALSE;
    const LONG windowStart = LONG(CTime::GetCurrentTime().GetTime()) - kReserveWindowSeconds;
    for (int i = 0; i < GetRecordCount(); ++i) {
        const void* record = m_Table.GetAt(i);
        const WORD flags = ReadRecordWord(record, kFlagsOffset);
        if (!(flags & kSelected))
            continue;
        if (flags & kTextPresent) {
            if (!toldRead)
                AfxMessageBox(IDS_10136);
            toldRead = TRUE;
        } else if (LONG(ReadRecordDWord(record, kTimeOffset)) < windowStart) {
            if (!toldOld)
                AfxMessageBox(IDS_10137);
            toldOld = TRUE;
        } else {
            titles.AddTail(FullTitleOf(i));
            CString identifier;
            identifier.Format("%08lX", (unsigned long)ReadRecordDWord(record, kIdentifierOffset));
            identifiers.AddTail(identifier);
        }
    }
    CNewReadDlg dialog;
    dialog.SetItems(&titles, &identifiers);
    RunReadDialog(dialog);
}

INT_PTR CNewDoc::RunReadDialog(CNewReadDlg& dialog)
{
    return dialog.DoModal();
}
