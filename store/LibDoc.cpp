#include "store/LibDoc.h"

#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "platform/base/Mbcs.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include "store/RecordFields.h"
#include "store/StoreSeams.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CLibDoc, CArticleDoc)

namespace {

constexpr char kTitleMarker[] = "/)$TITLE(";
constexpr char kTitleAndContentsMarker[] = "/)$T&C(";
constexpr char kContentMarker[] = "/)$CONTENT(";
constexpr WORD kTitleFlags = CCaptureImport::kUnread;
constexpr WORD kEntryFlags = CCaptureImport::kUnread | CCaptureImport::kTextPresent;
constexpr unsigned long kMaxNumber = 0xFFFF;
constexpr int kLabelLength = 10;
constexpr int kMinHeaderLength = 60;
constexpr int kMinNameLineLength = 13;

BOOL StartsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// The bytes from..from+count-1 of a line, its line end left out.
CString Columns(const CString& line, int from, int count)
{
    CString part = line.Mid(from, count);
    part.Remove('\n');
    part.Remove('\r');
    return part;
}

// The decimal number at text after blanks; FALSE when there is none or it passes the data numbers.
BOOL LeadingNumber(const char* text, unsigned long limit, unsigned long& value)
{
    while (*text == ' ')
        ++text;
    value = 0;
    if (*text < '0' || *text > '9')
        return FALSE;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + unsigned(*text - '0');
        if (value > limit)
            return FALSE;
    }
    return TRUE;
}

// A size or count of the host: a decimal after blanks, 0 when there is none, held at the top.
long HostCount(const CString& line, int from)
{
    unsigned long value = 0;
    if (line.GetLength() <= from)
        return 0;
    const char* text = line;
    const unsigned long top = 0x7FFFFFFF;
    if (!LeadingNumber(text + from, top, value)) {
        // Too long a number holds at the top; no number is 0.
        const char* p = text + from;
        while (*p == ' ')
            ++p;
        return (*p >= '0' && *p <= '9') ? long(top) : 0;
    }
    return long(value);
}

void PutDWord(BYTE* record, int offset, DWORD value)
{
    std::memcpy(record + offset, &value, sizeof value);
}

// One entry of a title-and-contents or downloaded-entry block, as it goes to the text file.
struct LibEntry {
    unsigned long number = 0;
    CString id, date, type, name;
    long size = 0;
    long count = 0;
    BOOL haveId = FALSE, haveDate = FALSE, haveType = FALSE, haveName = FALSE;
    std::vector<CString> lines;
    DWORD bytes = 0;

    // Lines past what the text can hold are not kept.
    void AddLine(const CString& line)
    {
        if (bytes > CLibDoc::kMaxTextLength)
            return;
        lines.push_back(line);
        bytes += DWORD(line.GetLength()) + 1;
    }
};

// The list line and the body lines within the 16-bit length: the first line that would pass it ends
// the text, so the text stops at a line end.
CString EntryText(const LibEntry& entry)
{
    CString text = CLibDoc::LibraryListLine(long(entry.number), entry.id, entry.date, entry.size, entry.count,
                                            entry.type, entry.name);
    DWORD stored = DWORD(text.GetLength()) + 1; // each "\n" stored as CR LF
    for (const CString& line : entry.lines) {
        const DWORD lineLength = DWORD(line.GetLength()) + 1;
        if (stored + lineLength > CLibDoc::kMaxTextLength)
            break;
        text += line;
        stored += lineLength;
    }
    return text;
}

// The description field of one line of a downloaded entry, by its label.
void TakeDescriptionField(LibEntry& entry, const CString& line)
{
    if (line.GetLength() < kLabelLength)
        return;
    const CString value = Columns(line, kLabelLength, line.GetLength());
    auto labelled = [&line](const char* label) { return std::strncmp(line, label, kLabelLength) == 0; };
    if (labelled("データ名：")) {
        if (!entry.haveName)
            entry.name = value;
        entry.haveName = TRUE;
    } else if (labelled("　　　ID：")) {
        if (!entry.haveId)
            entry.id = value.Left(8);
        entry.haveId = TRUE;
    } else if (labelled("登録日付：")) {
        if (!entry.haveDate)
            entry.date = value.Left(8);
        entry.haveDate = TRUE;
    } else if (labelled("　　属性：") || labelled("    属性：")) {
        if (!entry.haveType) {
            if (std::strncmp(value, "バ", 2) == 0)
                entry.type = "B";
            else if (value.Left(1) == "N")
                entry.type = "N";
            else if (value.Left(1) == "J")
                entry.type = "J";
            else
                entry.type = "T";
        }
        entry.haveType = TRUE;
    } else if (labelled("　バイト：")) {
        if (entry.size == 0)
            entry.size = HostCount(line, kLabelLength);
    } else if (labelled("　　参照：")) {
        if (entry.count == 0)
            entry.count = HostCount(line, kLabelLength);
    }
}

using TitleRecord = std::array<BYTE, CLIdxRecordTable::kRecordSize>;

WORD NumberOf(const BYTE* record)
{
    return ReadRecordWord(record, CLibDoc::kNumberOffset);
}

// The new titles of one list, none of them in the table, taken into it in number order: appended
// when they all come after its last record, else the table is laid out again, merged.
void MergeTitleRecords(CLIdxRecordTable& table, std::vector<TitleRecord>& added)
{
    if (added.empty())
        return;
    std::sort(added.begin(), added.end(), [](const TitleRecord& a, const TitleRecord& b) {
        return NumberOf(a.data()) < NumberOf(b.data());
    });
    const LONG count = table.GetCount();
    std::vector<TitleRecord> merged;
    if (count > 0 &&
        NumberOf(added.front().data()) < NumberOf(static_cast<const BYTE*>(table.GetAt(count - 1)))) {
        merged.reserve(size_t(count) + added.size());
        size_t next = 0;
        for (LONG i = 0; i < count; ++i) {
            const BYTE* stored = static_cast<const BYTE*>(table.GetAt(i));
            while (next < added.size() && NumberOf(added[next].data()) < NumberOf(stored))
                merged.push_back(added[next++]);
            TitleRecord copy;
            std::memcpy(copy.data(), stored, copy.size());
            merged.push_back(copy);
        }
        merged.insert(merged.end(), added.begin() + LONG(next), added.end());
        table.RemoveAll();
    } else {
        merged.swap(added);
    }
    for (const TitleRecord& record : merged) {
        void* slot = table.Add();
        if (!slot)
            break; // the table is full: what did not fit stays out, as a put would leave it
        std::memcpy(slot, record.data(), record.size());
    }
}

} // namespace

CLibDoc::CLibDoc()
{
    if (AfxGetApp())
        m_nListOrder = GetQuilvexApp()->LibOrder;
}

CString CLibDoc::LibraryListLine(long number, const CString& uploaderId, const CString& date, long size,
                                 long count, const CString& type, const CString& name)
{
    CString head;
    head.Format("%4d  %-8.8s %-8.8s%8ld%5ld %-1.1s ", int(number), (const char*)uploaderId, (const char*)date,
                size, count, (const char*)type);
    const int room = kMaxListLineLength - 1 - head.GetLength(); // the line end stays
    const char* start = name;
    const char* end = start;
    while (*end) {
        const char* next = _tcsinc(end);
        if (next - start > room)
            break;
        end = next;
    }
    return head + CString(start, int(end - start)) + "\n";
}

void CLibDoc::ImportCaptureFile()
{
    ImportNeCapture([this](const CString& capture) { return ReadContents(capture, 0); });
}

BOOL CLibDoc::ReadContents(const char* capturePath, WORD newFlags)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();

    CCaptureImport import(this);
    if (!import.Open(capturePath))
        return FALSE;

    auto newRecord = [&](BYTE* record, LONG time, unsigned long number, WORD flags) {
        std::memset(record, 0, CLIdxRecordTable::kRecordSize);
        ApplyMarkRule(setting, flags);
        PutDWord(record, kTimeOffset, DWORD(time));
        WriteRecordWord(record, kNumberOffset, WORD(number));
        WriteRecordWord(record, kFlagsOffset, flags);
    };
    auto endEntry = [&import]() {
        import.CountUnit();
        PollTerminalLine();
    };
    // Steps 5 and 6 end here: a number with a text already is never rewritten.
    auto storeEntry = [&](const LibEntry& entry, LONG time) {
        LONG position = 0;
        if (m_Table.BinarySearch(WORD(entry.number), position) &&
            (ReadRecordWord(RecordAt(position), kFlagsOffset) & CCaptureImport::kTextPresent))
            return;
        BYTE record[CLIdxRecordTable::kRecordSize];
        newRecord(record, time, entry.number, WORD(newFlags | kEntryFlags));
        const CString text = EntryText(entry);
        DWORD offset = 0;
        const DWORD length = import.AppendText(text, offset);
        PutDWord(record, kTextOffsetOffset, offset);
        WriteRecordWord(record, kTextLengthOffset, WORD(length));
        m_Table.Put(record);
    };

    CString line;
    BOOL atHand = import.ReadLine(line);
    while (atHand) {
        if (!import.IsMarkerLine()) {
            atHand = import.ReadLine(line);
            continue;
        }
        if (StartsWith(line, kTitleMarker)) {
            const LONG time = LONG(import.ParseStamp(line.Mid(9, 14)).GetTime());
            // A list's new titles join the table together at the block's end: put one by one, a
            // list in any other order than ascending moved the table's records at every title.
            std::vector<TitleRecord> added;
            std::vector<bool> inList(size_t(kMaxNumber) + 1);
            while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
                unsigned long number = 0;
                // A number past the 16-bit field would land on another entry.
                if (!LeadingNumber(line, kMaxNumber, number) || number == 0)
                    continue;
                LONG position = 0;
                if (!inList[number] && !m_Table.BinarySearch(WORD(number), position)) {
                    inList[number] = true;
                    TitleRecord record;
                    newRecord(record.data(), time, number, WORD(newFlags | kTitleFlags));
                    DWORD offset = 0;
                    const DWORD length = import.AppendText(line, offset);
                    PutDWord(record.data(), kTextOffsetOffset, offset);
                    WriteRecordWord(record.data(), kTextLengthOffset, WORD(length));
                    added.push_back(record);
                }
                endEntry();
            }
            MergeTitleRecords(m_Table, added);
        } else if (StartsWith(line, kTitleAndContentsMarker)) {
            const LONG time = LONG(import.ParseStamp(line.Mid(7, 14)).GetTime());
            LibEntry entry;
            CString header, nameLine;
            int lines = 0;
            while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
                if (lines == 0)
                    header = line;
                else if (lines == 2)
                    nameLine = line;
                ++lines;
                entry.AddLine(line);
            }
            if (header.GetLength() >= kMinHeaderLength) {
                LeadingNumber(header.Left(4), kMaxNumber, entry.number);
                entry.id = Columns(header, 6, 8);
                entry.type = Columns(header, 16, 1);
                entry.size = HostCount(header, 29);
                entry.count = HostCount(header, 43);
                entry.date = Columns(header, 54, 8);
            }
            if (nameLine.GetLength() >= kMinNameLineLength)
                entry.name = Columns(nameLine, 12, nameLine.GetLength());
            if (entry.number != 0)
                storeEntry(entry, time);
            endEntry();
        } else if (StartsWith(line, kContentMarker)) {
            LibEntry entry;
            const BOOL numbered =
                LeadingNumber(line.Mid(11, 5), kMaxNumber, entry.number) && entry.number != 0;
            const LONG time = LONG(import.ParseStamp(line.Mid(16, 14)).GetTime());
            while ((atHand = import.ReadLine(line)) && !import.IsMarkerLine()) {
                TakeDescriptionField(entry, line);
                entry.AddLine(line);
            }
            if (numbered)
                storeEntry(entry, time);
            endEntry();
        } else {
            atHand = import.ReadLine(line);
        }
    }
    AddToUnreadAreas();
    import.Finish();
    return TRUE;
}
