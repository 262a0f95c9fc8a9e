// The mail document's capture reader: the records of MAIL\<ID>.NE$ become entries of the text file
// and the index; mails that came in message/partial fragments wait in the fragment folder until
// they can be joined.
#include "mail/MailDoc.h"

#include "core/Conversions.h"
#include "core/FileFinder.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MessagePartial.h"
#include "mail/SafeFileName.h"
#include "platform/base/CFile.h"
#include "platform/base/CTime.h"
#include "platform/base/Mbcs.h"
#include "store/AutoDeleteList.h"
#include "store/CaptureImport.h"
#include <cstring>
#include <vector>

namespace {

constexpr WORD kMailFlags = 0x0049;      // text present, new, unread
constexpr WORD kTitleOnlyFlags = 0x0048; // new, unread
constexpr int kKeyColumn = 65;
constexpr char kForwardLine[] = "回送：";
constexpr char kFragmentNotice[] = "《分割して送られたメールの断片です(%d/%d)。》\n";
constexpr char kFragmentWaitNotice[] = "《すべての断片が揃ったあとで内容が表示されます。》\n";

BOOL StartsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

void SetKey(MailIndexRecord& record, const CString& title)
{
    std::memset(record.chKey, ' ', sizeof record.chKey);
    if (title.GetLength() >= kTitleLineLength)
        std::memcpy(record.chKey, title.GetString() + kKeyColumn, sizeof record.chKey);
}

BOOL PathExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

// The document's folder with its separator: the path without its file name.
CString FolderPartOf(const CString& path)
{
    const CString withoutExtension = CArticleDoc::ReplaceExtension(path, "");
    const int baseLength = CArticleDoc::BaseNameOf(path).GetLength();
    return withoutExtension.Left(withoutExtension.GetLength() - baseLength);
}

BOOL IsBlankKey(const char* key)
{
    for (int i = 0; i < kMailKeyLength; ++i)
        if (key[i] != ' ')
            return FALSE;
    return TRUE;
}

// A received mail's header lines as the capture (or a joined mail's file) gives them.
struct MailHead {
    CString title, forward1, lineA, forward2, lineB, lineC;
    CString Text() const { return title + forward1 + lineA + forward2 + lineB + lineC; }
};

// Reads lines A, B (each after its forward line, when there is one) and C; FALSE when the lines end
// first.
template <class ReadFn> BOOL ReadMailHead(MailHead& head, ReadFn read)
{
    if (!read(head.lineA))
        return FALSE;
    if (StartsWith(head.lineA, kForwardLine)) {
        head.forward1 = head.lineA;
        if (!read(head.lineA))
            return FALSE;
    }
    if (!read(head.lineB))
        return FALSE;
    if (StartsWith(head.lineB, kForwardLine)) {
        head.forward2 = head.lineB;
        if (!read(head.lineB))
            return FALSE;
    }
    return read(head.lineC);
}

// A body whose Internet header lines may announce a message/partial fragment: only such a mail is
// written out to be tested.
BOOL MayBeFragment(const std::vector<CString>& body)
{
    int empty = 0;
    for (const CString& line : body) {
        if (line == "\n" && ++empty == 2)
            return FALSE;
        CString lower = line;
        lower.MakeLower();
        if (lower.Find("message/partial") >= 0)
            return TRUE;
    }
    return FALSE;
}

// One run of the reader over the capture, with the line at hand.
class CMailCaptureRun {
public:
    CMailCaptureRun(CMailDoc& doc, CCaptureImport& import, const CAutoDeleteData* setting, WORD extraFlags,
                    const CString& fragmentFolder)
        : m_doc(doc), m_import(import), m_setting(setting), m_extraFlags(extraFlags),
          m_fragmentFolder(fragmentFolder)
    {
    }

    void Run()
    {
        m_atHand = m_import.ReadLine(m_line);
        while (m_atHand) {
            if (!m_import.IsMarkerLine() || !HandleRecord()) {
                m_atHand = m_import.ReadLine(m_line);
                CArticleDoc::PollTerminalLine();
                continue;
            }
            m_import.CountUnit();
            CArticleDoc::PollTerminalLine();
        }
    }

    // The joined mails of the fragment folder become entries; their files go once the run's text
    // is out (DeleteJoinedMails).
    void ImportJoinedMails()
    {
        JoinFragments(m_fragmentFolder);
        CFileFinder finder(MakePath(m_fragmentFolder, "*.EML"));
        CString name;
        for (BOOL found = finder.FindFirst(name); found; found = finder.FindNext(name)) {
            const CString path = MakePath(m_fragmentFolder, name);
            if (ImportJoinedMail(path))
                m_joined.push_back(path);
        }
    }

    void DeleteJoinedMails()
    {
        for (const CString& path : m_joined)
            DeleteFile(path);
    }

private:
    // The next line of the record: FALSE at a marker line (then at hand for the loop) or the end.
    BOOL NextLine(CString& line)
    {
        m_atHand = m_import.ReadLine(m_line);
        if (!m_atHand || m_import.IsMarkerLine())
            return FALSE;
        line = m_line;
        return TRUE;
    }
    std::vector<CString> RestOfRecord()
    {
        std::vector<CString> lines;
        CString line;
        while (NextLine(line))
            lines.push_back(line);
        return lines;
    }

    LONG StampAt(const CString& marker, int position)
    {
        return LONG(m_import.ParseStamp(marker.Mid(position, 14)).GetTime());
    }

    // FALSE for a marker of no known record: the loop passes over it like any other line.
    BOOL HandleRecord()
    {
        const CString marker = m_line;
        if (StartsWith(marker, "/)$RMT("))
            ReceivedMail(marker, StampAt(marker, 7), TRUE);
        else if (StartsWith(marker, "/)$RM("))
            ReceivedMail(marker, StampAt(marker, 6), FALSE);
        else if (StartsWith(marker, "/)$RBM("))
            BinaryMail(StampAt(marker, 7));
        else if (StartsWith(marker, "/)$NPM("))
            WholeRecord(StampAt(marker, 7), kMailNotice);
        else if (StartsWith(marker, "/)$SDL("))
            WholeRecord(StampAt(marker, 7), kMailSentBook);
        else if (StartsWith(marker, "/)$SM("))
            SentMail(marker);
        else if (StartsWith(marker, "/)$TITLE("))
            TitleList(StampAt(marker, 9));
        else if (StartsWith(marker, "/)$NEWTITLE("))
            NewTitle(StampAt(marker, 12));
        else
            return FALSE;
        return TRUE;
    }

    MailIndexRecord NewRecord(LONG time, WORD kind, BOOL titleOnly) const
    {
        MailIndexRecord record{};
        record.lTime = time;
        WORD flags = WORD(m_extraFlags | (titleOnly ? kTitleOnlyFlags : kMailFlags));
        ApplyMarkRule(m_setting, flags);
        record.wFlags = flags;
        record.wKind = kind;
        std::memset(record.chKey, ' ', sizeof record.chKey);
        return record;
    }

    void Put(MailIndexRecord& record, const CString& text)
    {
        DWORD offset = 0;
        record.dwTextLength = m_import.AppendText(text, offset);
        record.dwTextOffset = offset;
        m_doc.GetTable().Put(&record);
    }

    static CString Join(const std::vector<CString>& lines, size_t from = 0, size_t to = size_t(-1))
    {
        CString text;
        for (size_t i = from; i < lines.size() && i < to; ++i)
            text += lines[i];
        return text;
    }

    void ReceivedMail(const CString&, LONG time, BOOL withTitle)
    {
        MailHead head;
        auto read = [this](CString& line) { return NextLine(line); };
        if (withTitle && !read(head.title))
            return;
        if (!ReadMailHead(head, read))
            return;
        MailIndexRecord record = NewRecord(time, kMailReceived, FALSE);
        if (withTitle) {
            SetKey(record, head.title);
        } else {
            // A short line B must not bring its line end into the middle of the title.
            const CString b = EndsWith(head.lineB, "\n") ? head.lineB.Left(head.lineB.GetLength() - 1) : head.lineB;
            head.title = MidFixedWidthDbcs(b, 4, 16) + MidFixedWidthDbcs(b, 43, 5) + "    " + head.lineC.Mid(10);
            if (!EndsWith(head.title, "\n"))
                head.title += "\n";
        }
        const std::vector<CString> body = RestOfRecord();
        CString text = head.Text();
        int number = 0, total = 0;
        if (MayBeFragment(body) && WriteFragment(head, body, record, number, total)) {
            size_t end = 0;
            for (int empty = 0; end < body.size(); ++end)
                if (body[end] == "\n" && ++empty == 2)
                    break;
            text += Join(body, 0, end);
            CString notice;
            notice.Format(kFragmentNotice, number, total);
            text += "\n" + notice + kFragmentWaitNotice;
        } else {
            text += Join(body);
        }
        Put(record, text);
    }

    // The fragment file's name from the mail's key, made safe; a mail without a key gets a name
    // of its own, so that two such fragments never share a file.
    CString FragmentPath(const MailIndexRecord& record) const
    {
        if (!IsBlankKey(record.chKey)) {
            const CString key = TrimRightBlanks(CString(record.chKey, kMailKeyLength));
            return MakePath(m_fragmentFolder, MakeSafeAttachmentName(key) + ".FRG");
        }
        for (int n = 0;; ++n) {
            CString name;
            name.Format("$$NOKEY%04d.FRG", n);
            const CString path = MakePath(m_fragmentFolder, name);
            if (!PathExists(path))
                return path;
        }
    }

    // Writes the mail into its fragment file when it is one; FALSE (and no file) when it is not one
    // or the file cannot be written whole: the mail is then stored whole.
    BOOL WriteFragment(const MailHead& head, const std::vector<CString>& body, const MailIndexRecord& record,
                       int& number, int& total)
    {
        const CString path = FragmentPath(record);
        CShareStdioFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
            return FALSE;
        BOOL written = TRUE;
        try {
            file.WriteString(head.Text());
            for (const CString& line : body)
                file.WriteString(line);
            file.Close();
        } catch (CException&) {
            file.Abort();
            written = FALSE;
        }
        CString id;
        if (written && ReadMessagePartialFile(path, number, total, id))
            return TRUE;
        DeleteFile(path);
        return FALSE;
    }

    void BinaryMail(LONG time)
    {
        CString title;
        if (!NextLine(title))
            return;
        MailIndexRecord record = NewRecord(time, kMailBinary, FALSE);
        SetKey(record, title);
        Put(record, title + Join(RestOfRecord()));
    }

    void WholeRecord(LONG time, WORD kind)
    {
        MailIndexRecord record = NewRecord(time, kind, FALSE);
        Put(record, Join(RestOfRecord()));
    }

    void SentMail(const CString& marker)
    {
        const LONG time = StampAt(marker, 6);
        MailIndexRecord record = NewRecord(time, kMailSent, FALSE);
        const CString destination =
            marker.GetLength() > 21 ? marker.Mid(20, marker.GetLength() - 21) : CString();
        const std::vector<CString> lines = RestOfRecord();
        CString subject;
        for (const CString& line : lines)
            if (StartsWith(line, "SUB:")) {
                subject = line.Mid(4);
                break;
            }
        if (!EndsWith(subject, "\n"))
            subject += "\n";
        const CTime stamp(time);
        CString title;
        title.Format("%-16.16s%02d/%02d    %s", MidFixedWidthDbcs(destination, 0, 16).GetString(), stamp.GetMonth(),
                     stamp.GetDay(), subject.GetString());
        Put(record, title + Join(lines));
    }

    void TitleList(LONG time)
    {
        CString line;
        while (NextLine(line)) {
            MailIndexRecord record = NewRecord(time, kMailReceived, TRUE);
            SetKey(record, line);
            Put(record, line);
        }
    }

    void NewTitle(LONG time)
    {
        const std::vector<CString> lines = RestOfRecord();
        if (lines.empty())
            return;
        MailIndexRecord record = NewRecord(time, kMailReceived, TRUE);
        SetKey(record, lines.front());
        Put(record, Join(lines));
    }

    BOOL ImportJoinedMail(const CString& path)
    {
        CTextFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeText))
            return FALSE;
        auto read = [&file](CString& line) { return file.ReadLine(line, CArticleDoc::kMaxLineLength); };
        MailHead head;
        if (!read(head.title) || !ReadMailHead(head, read))
            return FALSE;
        MailIndexRecord record = NewRecord(LONG(CTime::GetCurrentTime().GetTime()), kMailReceived, FALSE);
        CString text = head.Text();
        CString line;
        while (read(line) && !StartsWith(line, "/)$"))
            text += line;
        file.Close();
        Put(record, text);
        m_import.CountUnit();
        return TRUE;
    }

    CMailDoc& m_doc;
    CCaptureImport& m_import;
    const CAutoDeleteData* m_setting;
    WORD m_extraFlags;
    CString m_fragmentFolder;
    CString m_line;
    BOOL m_atHand = FALSE;
    std::vector<CString> m_joined;
};

// The index and the text file's length before a run, to go back to when a write fails.
struct CIndexSnapshot {
    std::vector<MailIndexRecord> records;
    ULONGLONG textLength = 0;
    BOOL textExisted = FALSE;
};

} // namespace

BOOL CMailDoc::ReadContents(const char* capturePath, WORD extraFlags)
{
    CString path;
    GetDocumentPath(path);
    const CString userId = GetUserID();
    const CString fragmentFolder = FolderPartOf(path) + userId + " Fragments";
    CreateDirectory(fragmentFolder);
    CString area;
    GetAreaFolder(area);
    const CAutoDeleteData* setting = AutoDeleteSetting(area, userId);

    CIndexSnapshot snapshot;
    for (int i = 0; i < GetRecordCount(); ++i)
        snapshot.records.push_back(*m_Table.GetRecord(i));
    CString textPath;
    GetTextFilePath(textPath);
    CFileStatus status;
    snapshot.textExisted = CFile::GetStatus(textPath, status);
    snapshot.textLength = snapshot.textExisted ? status.m_size : 0;

    try {
        CCaptureImport import(this);
        if (!import.Open(capturePath))
            return FALSE;
        CMailCaptureRun run(*this, import, setting, extraFlags, fragmentFolder);
        run.Run();
        run.ImportJoinedMails();
        AddToUnreadAreas();
        import.Finish();
        run.DeleteJoinedMails();
        return TRUE;
    } catch (CException&) {
    }
    // A write failed (a full disk): what this run put goes again, so that the capture, which stays,
    // is taken in whole by the next import and no record is taken twice.
    m_Table.RemoveAll();
    for (const MailIndexRecord& record : snapshot.records)
        *static_cast<MailIndexRecord*>(m_Table.Add()) = record;
    try {
        CShareFile text;
        if (text.Open(textPath, CFile::modeWrite | CFile::typeBinary)) {
            text.SetLength(DWORD(snapshot.textLength));
            text.Close();
        }
    } catch (CException&) {
    }
    UpdateAllViews(nullptr);
    return FALSE;
}
