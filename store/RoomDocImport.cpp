// The room's captures: title lists (.TT$) and messages (.ME$, .M2$) into the text file and the index.
#include "store/RoomDoc.h"

#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/base/CTime.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "res/resource.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureLineReader.h"
#include "store/StoreSeams.h"
#include "store/TmpIdxRecordTable.h"
#include <cstdlib>
#include <cstring>

namespace {

// No marker is the beginning of another: the opening bracket sets MES apart from MESDLM, so the
// order in which they are tested does not matter.
constexpr char kTitleMarker[] = "/)$TITLE(";
constexpr char kMesMarker[] = "/)$MES(";
constexpr char kMesDlmMarker[] = "/)$MESDLM(";

// The scratch record of one message while a capture is read.
struct TmpIdxRecord {
    WORD wNumber;
    WORD wReplyTo;
    WORD wFlags;
    WORD wTextLength;
    DWORD dwTextOffset;
    LONG lTime;
};
// The table hands out untyped slots of kRecordSize bytes that are cast to this type, so a field
// added here needs the table's size changed with it.
static_assert(sizeof(TmpIdxRecord) == CTmpIdxRecordTable::kRecordSize);

BOOL StartsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

LONG MarkerTime(CStampTimes& stamps, const CString& line, const char* marker)
{
    // The stamp is the 14 characters right after the marker's bracket: for kMesMarker, 7
    // characters long, columns 7 to 20.
    return LONG(stamps.Parse(line.Mid(int(std::strlen(marker)), 14)).GetTime());
}

// The characters of line from first to last (both included), as far as the line reaches.
CString Columns(const CString& line, int first, int last)
{
    // Both ends count, so 28 to 32 is five characters. A short line gives a shorter or empty
    // field, which IsNumberField accepts; the kind tests therefore check the line's length first.
    return line.Mid(first, last - first + 1);
}

BOOL Digits(const CString& line, int first, int last)
{
    return IsNumberField(Columns(line, first, last), FALSE);
}

BOOL Number(const CString& line, int first, int last)
{
    return IsNumberField(Columns(line, first, last), TRUE);
}

BOOL UserId(const CString& line, int first)
{
    return IsUserIdField(Columns(line, first, first + 7));
}

BOOL CharAt(const CString& line, int column, char c)
{
    return line.GetLength() > column && line[column] == c;
}

BOOL BlankAt(const CString& line, int column)
{
    return CharAt(line, column, ' ');
}

// The header with two five-digit numbers, as in "00012/00345 ", then the ID at 12. The 39
// characters reach past the handle, to where the title starts.
BOOL IsKind1(const CString& l)
{
    return l.GetLength() >= 39 && Digits(l, 0, 4) && CharAt(l, 5, '/') && Digits(l, 6, 10) &&
           BlankAt(l, 11) && UserId(l, 12) && BlankAt(l, 20) && BlankAt(l, 21);
}

// The same header in its narrow form: two three-digit numbers, as in "012/345", three blanks and
// the ID at column 10.
BOOL IsKind2(const CString& l)
{
    return l.GetLength() >= 38 && Digits(l, 0, 2) && CharAt(l, 3, '/') && Digits(l, 4, 6) && BlankAt(l, 7) &&
           BlankAt(l, 8) && BlankAt(l, 9) && UserId(l, 10) && BlankAt(l, 18) && BlankAt(l, 19);
}

// A title list line: a blank, the number right-aligned in columns 1 to 5, the ID at 7, then date
// and time. The reply number at 28 is five digits or wholly blank. Column 0 keeps it apart from
// kinds 1 and 2, which start with a digit.
BOOL IsKind3(const CString& l)
{
    return l.GetLength() >= 39 && BlankAt(l, 0) && Number(l, 1, 5) && BlankAt(l, 6) && UserId(l, 7) &&
           Digits(l, 16, 17) && CharAt(l, 18, '/') && Digits(l, 19, 20) && BlankAt(l, 21) &&
           Number(l, 22, 23) && CharAt(l, 24, ':') && Digits(l, 25, 26) && BlankAt(l, 27) &&
           (Digits(l, 28, 32) || Columns(l, 28, 32) == "     ") && Number(l, 34, 36) && BlankAt(l, 37);
}

// The narrow title list line, with the number in columns 1 to 3 and the ID at 5. A blank reply
// field is tested up to column 30, which the next number field accepts as a leading blank.
BOOL IsKind4(const CString& l)
{
    return l.GetLength() >= 36 && BlankAt(l, 0) && Number(l, 1, 3) && BlankAt(l, 4) && UserId(l, 5) &&
           Digits(l, 14, 15) && CharAt(l, 16, '/') && Digits(l, 17, 18) && BlankAt(l, 19) &&
           Number(l, 20, 21) && CharAt(l, 22, ':') && Digits(l, 23, 24) && BlankAt(l, 25) &&
           (Digits(l, 26, 28) || Columns(l, 26, 30) == "     ") && Number(l, 30, 32) && BlankAt(l, 33);
}

// Writes a line as read: its "\n" stored as CR LF. The bytes taken in the text file.
DWORD WriteLine(CShareFile& file, const CString& line)
{
    // Works on a copy, so the caller's line keeps its "\n". "AB\n" is stored as four bytes and 4
    // is returned; text lengths are summed from this result, not from the line's own length, to
    // match the file.
    CString stored = line;
    if (!stored.IsEmpty() && stored[stored.GetLength() - 1] == '\n')
        stored = stored.Left(stored.GetLength() - 1) + "\r\n";
    file.Write((const char*)stored, UINT(stored.GetLength()));
    return DWORD(stored.GetLength());
}

void WriteSeparator(CShareFile& file)
{
    file.Write(CArticleDoc::RecordSeparator, CArticleDoc::kRecordSeparatorLength);
}

// The status pane's text while an import runs, and its text from before put back at the end.
class CStatusKeeper {
public:
    CStatusKeeper()
    {
        if (AfxGetApp())
            m_strSaved = GetQuilvexApp()->GetStatusPaneText();
    }
    ~CStatusKeeper()
    {
        if (AfxGetApp())
            GetQuilvexApp()->SetStatusPaneText(m_strSaved);
    }

private:
    CString m_strSaved;
};

} // namespace

// Blanks may stand only before the first digit: with bLeadingBlanks "  12" passes and "1 2" does
// not. A field without digits passes too if it is empty or, with bLeadingBlanks, all blank.
BOOL IsNumberField(const char* pszField, BOOL bLeadingBlanks)
{
    BOOL digitSeen = FALSE;
    for (const char* p = pszField; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            digitSeen = TRUE;
        else if (*p != ' ' || !bLeadingBlanks || digitSeen)
            return FALSE;
    }
    return TRUE;
}

// The hidden ID counts as one, so a header with a hidden sender still starts a message.
BOOL IsUserIdField(const char* pszField)
{
    return std::strcmp(pszField, "********") == 0 || IsValidUserId(pszField);
}

// Returns 0 for a line that is no header. Kinds 1 and 2 head messages, 3 and 4 are title list
// lines; the number also indexes kSenderColumns and numberWidth, so a new kind needs an entry in
// both.
int CRoomDoc::ClassifyHeaderLine(const CString& strLine, BOOL bMessageHeadersOnly)
{
    if (IsKind1(strLine))
        return 1;
    if (IsKind2(strLine))
        return 2;
    if (bMessageHeadersOnly)
        return 0;
    if (IsKind3(strLine))
        return 3;
    return IsKind4(strLine) ? 4 : 0;
}

CString CRoomDoc::GetErrorFilePath()
{
    CString path;
    GetDocumentPath(path);
    return ReplaceExtension(path, ".ERR");
}

void CRoomDoc::ShowImportStatus(UINT id, int count)
{
    if (!AfxGetApp())
        return;
    CString text;
    text.Format("%s(%d)...", (const char*)LoadStringResource(id), count);
    GetQuilvexApp()->SetStatusPaneText(text);
}

// ---- Taking the captures in ----

void CRoomDoc::ImportCaptureFile()
{
    CString path;
    GetDocumentPath(path);
    const CString titles = ReplaceExtension(path, ".TT$");
    const CString messages[] = {ReplaceExtension(path, ".ME$"), ReplaceExtension(path, ".M2$")};
    // A missing capture is normal here. It is probed first because the import itself would report
    // it with a message box.
    auto available = [](const CString& capture) {
        CTextFile probe;
        if (!probe.Open(capture, CFile::modeRead | CFile::typeText))
            return FALSE;
        probe.Close();
        return TRUE;
    };
    // Titles go first, then the messages fill in their texts. Between the two message captures the
    // first wins: a number it brought with text is rejected from the second.
    if (available(titles))
        ImportTitleFile(titles, 0, TRUE);
    for (const CString& capture : messages) {
        if (available(capture))
            ImportMessageFile(capture, 0, 0, 1, TRUE);
    }
}

BOOL CRoomDoc::ImportMessageCapture(const CString& strPath, WORD wExtraFlags, int nDelimiterMode,
                                    int nTitleOnlyMode)
{
    return ImportMessageFile(strPath, wExtraFlags, nDelimiterMode, nTitleOnlyMode, FALSE);
}

BOOL CRoomDoc::ImportTitleCapture(const CString& strPath, WORD wExtraFlags)
{
    return ImportTitleFile(strPath, wExtraFlags, FALSE);
}

// The text file opened at its end, after a record separator.
BOOL CRoomDoc::OpenTextFileForImport(CShareFile& text)
{
    WriteHeaderLine();
    CString path;
    GetTextFilePath(path);
    const BOOL separated = HasRecordSeparators(path);
    // modeCreate with modeNoTruncate makes a missing file but keeps the contents of an existing
    // one. Binary mode makes positions plain byte offsets, which the index stores.
    if (!text.Open(path,
                   CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::typeBinary))
        return FALSE;
    text.SeekToEnd();
    if (!separated)
        WriteSeparator(text);
    return TRUE;
}

void CRoomDoc::FinishImport()
{
    // The thread order must be rebuilt before the views redraw from it, and the document marked as
    // modified before it is saved.
    BuildThreadOrder();
    AddToUnreadAreas();
    UpdateAllViews(nullptr);
    SetModifiedFlag();
    SaveIfImmediate();
}

// The state of one message file while it is read.
struct CRoomDoc::MessageImport {
    // Messages met before any marker get the time the import started; a marker's time holds for
    // those after it, up to the next marker.
    LONG time = LONG(CTime::GetCurrentTime().GetTime());
    int lineCount = 0; // 0 outside a message, else 1 + the lines written of it
    // Once set it stays set for the rest of the capture: from then on a line that looks like a
    // header inside a message is text, and only a delimiter or the end of the file closes the
    // message.
    BOOL expectDelimiters = FALSE;
    CShareFile errorFile;
    BOOL errorFileUsed = FALSE;
    int messageCount = 0;
    TmpIdxRecord message{};
    CStampTimes stamps;
};

BOOL CRoomDoc::ImportMessageFile(const CString& path, WORD extraFlags, int delimiterMode, int titleOnlyMode,
                                 BOOL removeAfter)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();
    const CString errorPath = GetErrorFilePath();
    CShareFile text;
    CCaptureLineReader reader;
    if (!OpenTextFileForImport(text) || !reader.Open(path)) {
        AfxMessageBox(IDS_10018, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SkipHeaderLine(&reader.GetFile());
    CWaitCursor wait;
    CStatusKeeper status;
    CTmpIdxRecordTable messages;
    MessageImport in;
    in.expectDelimiters = delimiterMode == 1;

    // Phase 1: the lines into the text file, one scratch record a message.
    CString line;
    // The pass in which ReadLine fails is still run as far as the closing step, so that the last
    // message is stored as well.
    for (;;) {
        const BOOL got = reader.ReadLine(line);
        BOOL marker = FALSE;
        int kind = 0;
        if (got) {
            // A delimiter: a blank and a backspace end the message's last line.
            const int n = line.GetLength();
            // "bye \b\n" becomes "bye\n". What remains is written only if it is more than the line
            // end and a message is open; in mode 2 it goes on below as an ordinary line.
            if (n >= 3 && line[n - 3] == ' ' && line[n - 2] == '\b' && line[n - 1] == '\n') {
                line = line.Left(n - 3) + "\n";
                if (delimiterMode != 2) {
                    if (line.GetLength() > 1 && in.lineCount >= 2 &&
                        in.message.wTextLength < kMaxMessageText) {
                        in.message.wTextLength = WORD(in.message.wTextLength + WriteLine(text, line));
                        ++in.lineCount;
                    }
                    marker = TRUE;
                    in.expectDelimiters = TRUE;
                }
            }
            // Inside a delimited message a marker line is message text.
            if (!marker && reader.IsMarkerLine() && !(in.expectDelimiters && in.lineCount > 0)) {
                if (StartsWith(line, kMesDlmMarker)) {
                    in.time = MarkerTime(in.stamps, line, kMesDlmMarker);
                    marker = TRUE;
                    in.expectDelimiters = TRUE;
                } else if (StartsWith(line, kMesMarker)) {
                    in.time = MarkerTime(in.stamps, line, kMesMarker);
                    marker = TRUE;
                }
            }
            if (!marker && (!in.expectDelimiters || in.lineCount == 0))
                kind = ClassifyHeaderLine(line, titleOnlyMode == 1);
        }
        // A message has no end of its own: the end of the file, a marker or the next header closes
        // it. The mark rule waits until here because kTextPresent is set only by the message's
        // second line.
        if ((!got || marker || kind != 0) && in.lineCount > 0) {
            WORD flags = in.message.wFlags;
            ApplyMarkRule(setting, flags);
            in.message.wFlags = flags;
            if (auto* added = static_cast<TmpIdxRecord*>(messages.Add()))
                *added = in.message;
            ++in.messageCount;
            WriteSeparator(text);
            if (in.messageCount % 10 == 0)
                ShowImportStatus(IDS_10019, in.messageCount);
        }
        if (!got)
            break;
        if (kind != 0)
            in.lineCount = 1;
        else if (marker)
            in.lineCount = 0;

        // Lines outside a message go to the error file; a "- " line does not open it by itself.
        if (in.lineCount == 0 && !in.errorFile.IsOpen() && !marker && !StartsWith(line, "- ")) {
            if (in.errorFile.Open(errorPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                                 CFile::typeBinary))
                in.errorFile.SeekToEnd();
        } else if (in.lineCount > 0 && in.errorFile.IsOpen()) {
            in.errorFile.Close();
        }

        if (in.lineCount == 0) {
            if (in.errorFile.IsOpen()) {
                WriteLine(in.errorFile, line);
                in.errorFileUsed = TRUE;
            }
        } else if (in.lineCount == 1) {
            // Widths include the leading blank of kinds 3 and 4, which atoi skips: " 12345" is six
            // characters. Entry 0 is not reached, as lineCount is 1 only in the pass that found a
            // header.
            static const int numberWidth[] = {0, 5, 3, 6, 4};
            TmpIdxRecord& m = in.message;
            m = TmpIdxRecord{};
            m.wNumber = WORD(std::atoi(line.Left(numberWidth[kind])));
            if (kind == 3)
                m.wReplyTo = WORD(std::atoi(Columns(line, 28, 32)));
            else if (kind == 4)
                m.wReplyTo = WORD(std::atoi(Columns(line, 26, 28)));
            // Zero means "answers nothing"; a message must not become its own parent.
            if (m.wReplyTo == m.wNumber)
                m.wReplyTo = 0;
            m.wFlags = WORD(extraFlags | kUnread);
            m.lTime = in.time;
            // Taken before the header is written, as writing moves the position on.
            m.dwTextOffset = text.GetPosition();
            // A record that has only its title does not stop the message. Numbers met earlier in
            // this same capture are not in the index yet; InsertMessages deals with those.
            const IdxRecord* present = m_Index.FindByNumber(m.wNumber);
            if (present && (present->wFlags & kTextPresent)) {
                // Already taken in with its text: the message goes to the error file instead.
                in.lineCount = 0;
                if (!in.errorFile.IsOpen() &&
                    in.errorFile.Open(errorPath, CFile::modeCreate | CFile::modeNoTruncate |
                                                     CFile::modeWrite | CFile::typeBinary))
                    in.errorFile.SeekToEnd();
                if (in.errorFile.IsOpen()) {
                    WriteLine(in.errorFile, line);
                    in.errorFileUsed = TRUE;
                }
            } else {
                m.wTextLength = WORD(WriteLine(text, line));
                in.lineCount = 2;
            }
        } else if (in.lineCount == 2) {
            TmpIdxRecord& m = in.message;
            // The second line may name the answered message in columns 23 to 27, and this replaces
            // a number taken from the header. Its arrival is also what turns a bare title into a
            // message with text.
            if (line.GetLength() > 23) {
                const WORD replyTo = WORD(std::atoi(Columns(line, 23, 27)));
                m.wReplyTo = replyTo == m.wNumber ? 0 : replyTo;
            }
            m.wFlags |= kTextPresent;
            m.wTextLength = WORD(m.wTextLength + WriteLine(text, line));
            // The length is tested before the write, so the last line taken may pass the limit.
            // Later lines are dropped, and the message stays open until something closes it.
            in.lineCount = 3;
        } else if (in.message.wTextLength < kMaxMessageText) {
            in.message.wTextLength = WORD(in.message.wTextLength + WriteLine(text, line));
            ++in.lineCount;
        }
        PollTerminalLine();
    }
    if (in.errorFile.IsOpen())
        in.errorFile.Close();

    // Phase 2: into the index, in number order, so that each reply finds what it answers.
    if (AfxGetApp())
        GetQuilvexApp()->SetStatusPaneText(LoadStringResource(IDS_10192));
    messages.Sort();
    InsertMessages(messages);
    FinishImport();
    text.Close();
    // The capture is held open until it is removed: a writer's retry meanwhile cannot be lost with it.
    if (removeAfter)
        DeleteOrTruncateFile(path);
    reader.Close();
    if (in.errorFileUsed) {
        CString message = LoadStringResource(IDS_10297);
        message += "\r\n";
        message += errorPath;
        AfxMessageBox(message, MB_OK, IDS_10297);
    }
    return TRUE;
}

void CRoomDoc::InsertMessages(const CRecordArray& messages)
{
    for (LONG i = 0; i < messages.GetCount(); ++i) {
        const auto* m = static_cast<const TmpIdxRecord*>(messages.GetAt(i));
        const IdxRecord* present = m_Index.FindByNumber(m->wNumber);
        // Keeps the first text for a number: a second message with it, sorted in behind, is left
        // out of the index. A title-only record does not count as present.
        if (!present || !(present->wFlags & kTextPresent)) {
            IdxRecord record{};
            record.wNumber = m->wNumber;
            record.wReplyTo = m->wReplyTo;
            record.wFlags = m->wFlags;
            record.wTextLength = m->wTextLength;
            record.dwTextOffset = m->dwTextOffset;
            record.lTime = m->lTime;
            m_Index.InsertSorted(&record);
        }
        if (i % 10 == 0)
            ShowImportStatus(IDS_10193, int(i));
        if (i % 100 == 0)
            PollTerminalLine();
    }
}

BOOL CRoomDoc::ImportTitleFile(const CString& path, WORD extraFlags, BOOL removeAfter)
{
    const CAutoDeleteData* setting = OwnAutoDeleteSetting();
    CShareFile text;
    CCaptureLineReader reader;
    if (!OpenTextFileForImport(text) || !reader.Open(path)) {
        AfxMessageBox(IDS_10018, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SkipHeaderLine(&reader.GetFile());
    CWaitCursor wait;
    CStatusKeeper status;
    LONG time = LONG(CTime::GetCurrentTime().GetTime());
    CStampTimes stamps;
    int inserted = 0;
    CString line;
    while (reader.ReadLine(line)) {
        if (reader.IsMarkerLine() && StartsWith(line, kTitleMarker)) {
            time = MarkerTime(stamps, line, kTitleMarker);
            continue;
        }
        char* end = nullptr;
        // The end pointer tells the layout by width, blanks included: " 123" gives 4 and " 12345"
        // gives 6. "00012/" gives 5 and is skipped, as is a line without a number, which gives 0.
        const long number = std::strtol(line, &end, 10);
        const long width = long(end - (const char*)line);
        if (number == 0 || (width != 4 && width != 6))
            continue;
        IdxRecord record{};
        record.wNumber = WORD(number);
        record.wReplyTo = WORD(std::atoi(width == 4 ? Columns(line, 26, 28) : Columns(line, 28, 32)));
        if (record.wReplyTo == record.wNumber)
            record.wReplyTo = 0;
        // A number already in the index is left as it is, with or without text, and nothing is
        // written for it. New records get no kTextPresent, so a later message import can still
        // bring the text.
        if (!m_Index.FindByNumber(record.wNumber)) {
            record.dwTextOffset = text.GetPosition();
            record.wTextLength = WORD(WriteLine(text, line));
            WORD flags = WORD(extraFlags | kUnread);
            ApplyMarkRule(setting, flags);
            record.wFlags = flags;
            record.lTime = time;
            m_Index.InsertSorted(&record);
            WriteSeparator(text);
            ++inserted;
        }
        if (inserted % 10 == 0)
            ShowImportStatus(IDS_10019, inserted);
        PollTerminalLine();
    }
    FinishImport();
    text.Close();
    if (removeAfter)
        DeleteOrTruncateFile(path);
    reader.Close();
    return TRUE;
}
