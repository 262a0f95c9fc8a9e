#include "store/TwoMachineJournalImport.h"

#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "core/Conversions.h"
#include "core/InternalNotification.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/MailDB.h"
#include "platform/base/FileTimes.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/KiosaList.h"
#include "store/LastRoomData.h"
#include "store/RoomNameList.h"
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kRecordMark = 0x05;
constexpr char kFieldEnd = '\\';
constexpr UINT kHeadWindow = 128;   // W, T, L, R, H, S and an F record's head
constexpr UINT kLongWindow = 1024;  // X, and a B record's path and each of its fields
constexpr UINT kCopyBlock = 32768;
constexpr int kStampLength = 14;
constexpr int kEndRecordLength = 17; // 0x05, "C", the stamp, "\"
constexpr int kMailHeadLength = 26;  // 0x05, "M", the stamp, "\", the user ID, "\"
constexpr int kMailKeyLength = 8;

BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

BOOL IsTrailByte(BYTE c)
{
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// The first byte at or after start that is end; a "\" that is the second byte of a double-byte
// character is no end. npos when there is none.
size_t FindEnd(const std::string& bytes, size_t start, char end)
{
    for (size_t i = start; i < bytes.size(); ++i) {
        const BYTE c = BYTE(bytes[i]);
        if (end == kFieldEnd && IsDBCSLeadByte(c) && i + 1 < bytes.size() && IsTrailByte(BYTE(bytes[i + 1]))) {
            ++i;
            continue;
        }
        if (bytes[i] == end)
            return i;
    }
    return std::string::npos;
}

// The field from pos up to its end character; pos moves past the end character.
BOOL TakeField(const std::string& bytes, size_t& pos, char end, CString& field)
{
    const size_t found = FindEnd(bytes, pos, end);
    if (found == std::string::npos)
        return FALSE;
    field = CString(bytes.data() + pos, int(found - pos));
    pos = found + 1;
    return TRUE;
}

// A field that would become a line of a list file, or a path: no CR, LF or other control byte
// (TAB only where the field is a TAB-separated path or line).
BOOL IsPlainText(const CString& text, BOOL tabAllowed)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const BYTE c = BYTE(text[i]);
        if ((c < 0x20 || c == 0x7F) && !(tabAllowed && c == '\t'))
            return FALSE;
    }
    return TRUE;
}

BOOL IsAreaName(const CString& name)
{
    CString message;
    return CheckAreaName(name, message);
}

// A 14-digit stamp that names a real time (the 1987 fallback of ParseTimeStamp14 is no time).
BOOL ParseStamp(const CString& text, CTime& time)
{
    if (text.GetLength() != kStampLength)
        return FALSE;
    for (int i = 0; i < kStampLength; ++i)
        if (!IsDigit(text[i]))
            return FALSE;
    time = ParseTimeStamp14(text);
    return FormatTimeStamp14(time) == text;
}

BOOL MalformedRecord()
{
    AfxMessageBox(IDS_10286, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CannotWrite(const CString& name)
{
    CString text;
    text.LoadString(IDS_10123);
    text += "\r\n";
    text += name;
    ShowMessageBox(IDS_10123, text, MB_OK | MB_ICONEXCLAMATION, IDS_10123);
    return FALSE;
}

// Where the part before a name's first separator is its folder: the first "\" or "/" that is a
// character of its own.
int FindFirstSeparator(const CString& name)
{
    const char* text = name;
    for (const char* p = text; *p; p = _tcsinc(p))
        if (*p == '\\' || *p == '/')
            return int(p - text);
    return -1;
}

class CJournalImport {
public:
    CJournalImport(CQuilvexApp& app, const CString& path) : m_app(app), m_strPath(path) {}

    void Run();

private:
    // The bytes at offset, at most count (fewer at the end of the file).
    std::string ReadAt(DWORD offset, UINT count);
    BOOL Replay(char letter, const std::string& head);
    BOOL ReplayJournalFile(const std::string& head);
    BOOL ReplayDoneListReset(const std::string& head);
    BOOL ReplayVisitTime(const std::string& head);
    BOOL ReplayLastDataDate(const std::string& head);
    BOOL ReplayDoneItem(const std::string& head);
    BOOL ReplayMailEntry(const std::string& head);
    BOOL ReplayClipHolder(const std::string& head);
    BOOL ReplayBBSMenu();
    BOOL ReplayBBSItem(const std::string& head);
    BOOL ReplayRoomDBLine();
    // The F name as this machine keeps the file: the holder and log names of the last H and S
    // records become this machine's.
    CString TranslateFileName(const CString& name) const;
    // A CLIP or BBS sub-area (or done item) under this machine's name.
    CString TranslateSubArea(const CString& area, const CString& subArea) const;
    BOOL OpenCopy(CTextFile& file, const CString& name, BOOL create);
    BOOL CopyData(CTextFile& target, const CString& name);
    void ReplayEndRecord(const CString& name);
    void Finish();

    CQuilvexApp& m_app;
    CString m_strPath;
    CTextFile m_file;
    DWORD m_offset = 0;
    CDoneList m_doneList;
    // The last H record's holder file name there and here, the last S record's log name there and here.
    CString m_strHolderFileThere;
    CString m_strHolderFileHere;
    CString m_strLogNameThere;
    CString m_strLogNameHere;
};

std::string CJournalImport::ReadAt(DWORD offset, UINT count)
{
    std::string bytes(count, '\0');
    m_file.Seek(LONG(offset), CFile::begin);
    bytes.resize(m_file.Read(bytes.data(), count));
    return bytes;
}

void CJournalImport::Run()
{
    if (!m_file.Open(m_strPath, CFile::modeRead | CFile::typeBinary)) {
        AfxMessageBox(IDS_10123, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (;;) {
        const std::string head = ReadAt(m_offset, kHeadWindow);
        if (head.empty())
            break;
        const BOOL replayed = head.size() >= 2 && head[0] == kRecordMark ? Replay(head[1], head) : MalformedRecord();
        if (!replayed) {
            m_file.Close();
            return;
        }
    }
    m_file.Close();
    Finish();
}

BOOL CJournalImport::Replay(char letter, const std::string& head)
{
    switch (letter) {
    case 'F': return ReplayJournalFile(head);
    case 'W': return ReplayDoneListReset(head);
    case 'T': return ReplayVisitTime(head);
    case 'L': return ReplayLastDataDate(head);
    case 'R': return ReplayDoneItem(head);
    case 'M': return ReplayMailEntry(head);
    case 'H': return ReplayClipHolder(head);
    case 'B': return ReplayBBSMenu();
    case 'S': return ReplayBBSItem(head);
    case 'X': return ReplayRoomDBLine();
    default: return MalformedRecord();
    }
}

CString CJournalImport::TranslateFileName(const CString& name) const
{
    if (!m_strHolderFileThere.IsEmpty() && name.Left(5) == "CLIP\\" && name.Mid(5, 8) == m_strHolderFileThere)
        return "CLIP\\" + m_strHolderFileHere + name.Mid(13);
    if (!m_strLogNameThere.IsEmpty() && name.Left(4) == "BBS\\" && name.Mid(4, 8) == m_strLogNameThere)
        return "BBS\\" + m_strLogNameHere + name.Mid(12);
    return name;
}

CString CJournalImport::TranslateSubArea(const CString& area, const CString& subArea) const
{
    if (area == "CLIP" && !m_strHolderFileThere.IsEmpty() && subArea == m_strHolderFileThere)
        return m_strHolderFileHere;
    if (area == "BBS" && !m_strLogNameThere.IsEmpty() && subArea == m_strLogNameThere)
        return m_strLogNameHere;
    return subArea;
}

BOOL CJournalImport::OpenCopy(CTextFile& file, const CString& name, BOOL create)
{
    const CString path = MakePath(m_app.m_strDataFolder, name);
    const UINT mode = CFile::modeWrite | CFile::modeCreate | CFile::typeBinary | (create ? 0U : UINT(CFile::modeNoTruncate));
    if (!file.Open(path, mode)) {
        const int separator = FindFirstSeparator(name);
        if (separator <= 0)
            return FALSE;
        CreateDirectory(MakePath(m_app.m_strDataFolder, name.Left(separator))); // it may be there already
        if (!file.Open(path, mode))
            return FALSE;
    }
    if (!create)
        file.SeekToEnd();
    return TRUE;
}

BOOL CJournalImport::ReplayJournalFile(const std::string& head)
{
    if (head.size() < 3)
        return MalformedRecord();
    const BOOL create = head[2] == 'C';
    size_t pos = 3;
    CString name;
    if (!TakeField(head, pos, kRecordMark, name) || name.IsEmpty())
        return MalformedRecord();
    name = TranslateFileName(name);
    // The name comes from another machine: it stays inside the data folder and never overwrites the
    // journal being read.
    const CString path = MakePath(m_app.m_strDataFolder, name);
    if (!IsDataFolderRelativeName(name) || IsSameFile(path, m_strPath))
        return CannotWrite(name);
    m_offset += DWORD(pos);
    CTextFile target;
    if (!OpenCopy(target, name, create))
        return CannotWrite(name);
    if (!CopyData(target, name))
        return FALSE;
    ReplayEndRecord(name);
    return TRUE;
}

BOOL CJournalImport::CopyData(CTextFile& target, const CString& name)
{
    try {
        for (;;) {
            const std::string block = ReadAt(m_offset, kCopyBlock);
            const size_t end = block.find(kRecordMark);
            const size_t length = end == std::string::npos ? block.size() : end;
            if (length > 0)
                target.Write(block.data(), UINT(length));
            m_offset += DWORD(length);
            if (end != std::string::npos || block.size() < kCopyBlock)
                break;
        }
        target.Close();
    } catch (CFileException&) {
        target.Abort();
        return CannotWrite(name);
    }
    return TRUE;
}

void CJournalImport::ReplayEndRecord(const CString& name)
{
    const std::string end = ReadAt(m_offset, kEndRecordLength);
    if (end.size() != size_t(kEndRecordLength) || end[0] != kRecordMark || end[1] != 'C' ||
        end[kEndRecordLength - 1] != kFieldEnd)
        return; // the writer stopped before closing: the next record starts here
    m_offset += kEndRecordLength;
    CTime time;
    if (ParseStamp(CString(end.data() + 2, kStampLength), time))
        SetFileTime(MakePath(m_app.m_strDataFolder, name), &time, nullptr, &time);
}

BOOL CJournalImport::ReplayDoneListReset(const std::string& head)
{
    if (head.size() < size_t(kEndRecordLength) || head[kEndRecordLength - 1] != kFieldEnd)
        return MalformedRecord();
    m_offset += kEndRecordLength;
    CTime time;
    if (!ParseStamp(CString(head.data() + 2, kStampLength), time) || !m_app.m_pDoneList)
        return TRUE;
    if (time > m_app.m_pDoneList->m_ListTime) {
        m_app.m_pDoneList->Reset(time);
        m_app.PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyRepaintTitles, 0);
    }
    return TRUE;
}

BOOL CJournalImport::ReplayVisitTime(const std::string& head)
{
    size_t pos = 2;
    CString area, subArea, stamp;
    if (!TakeField(head, pos, kFieldEnd, area) || !TakeField(head, pos, kFieldEnd, subArea) ||
        !TakeField(head, pos, kFieldEnd, stamp) || stamp.GetLength() != kStampLength)
        return MalformedRecord();
    m_offset += DWORD(pos);
    CTime time;
    if (!ParseStamp(stamp, time) || !m_app.m_pWalkList)
        return TRUE;
    CRoomWalkData* entry = m_app.m_pWalkList->FindOrAddRoom(area, TranslateSubArea(area, subArea));
    if (time > entry->m_LastWalkTime)
        entry->m_LastWalkTime = time;
    return TRUE;
}

BOOL CJournalImport::ReplayLastDataDate(const std::string& head)
{
    size_t pos = 2;
    CString forum, library, stamp;
    if (!TakeField(head, pos, kFieldEnd, forum) || !TakeField(head, pos, kFieldEnd, library) ||
        !TakeField(head, pos, kFieldEnd, stamp))
        return MalformedRecord();
    m_offset += DWORD(pos);
    CTime time;
    if (!ParseStamp(stamp, time) || !m_app.m_pDateList)
        return TRUE;
    CRoomDateData* entry = m_app.m_pDateList->GetRoomDate(forum, library);
    if (time > entry->m_Date)
        entry->m_Date = time;
    return TRUE;
}

BOOL CJournalImport::ReplayDoneItem(const std::string& head)
{
    size_t pos = 2;
    CString area, item;
    if (!TakeField(head, pos, kFieldEnd, area) || !TakeField(head, pos, kFieldEnd, item))
        return MalformedRecord();
    item = TranslateSubArea(area, item);
    // The pair names an area's files in the lists of this machine.
    if (!IsAreaName(area) || !IsAreaName(item))
        return MalformedRecord();
    m_offset += DWORD(pos);
    m_doneList.InsertSorted(CDoneItem(area, item));
    return TRUE;
}

BOOL CJournalImport::ReplayMailEntry(const std::string& head)
{
    if (head.size() < size_t(kMailHeadLength) || head[16] != kFieldEnd || head[25] != kFieldEnd)
        return MalformedRecord();
    const CString userId(head.data() + 17, kMailKeyLength);
    // The ID names the mail area's files.
    if (!IsValidUserId(userId))
        return MalformedRecord();
    CTime time;
    const BOOL stamped = ParseStamp(CString(head.data() + 2, kStampLength), time);
    m_offset += kMailHeadLength;
    CMailData* mail = m_app.m_pMailList ? m_app.m_pMailList->Find(userId) : nullptr;
    const BOOL later = stamped && mail && time > mail->m_Time;
    if (later)
        mail->SetNow();
    for (;;) {
        const std::string key = ReadAt(m_offset, kMailKeyLength);
        if (!key.empty() && key[0] == kFieldEnd) {
            ++m_offset;
            break;
        }
        if (key.size() < size_t(kMailKeyLength))
            break;
        // A key holding the record mark has run into the records after it.
        if (key.find(kRecordMark) != std::string::npos)
            return MalformedRecord();
        m_offset += kMailKeyLength;
        if (later)
            mail->AddWaitingMail(CString(key.data(), kMailKeyLength));
    }
    if (later)
        mail->m_Time = time; // the entry's time, not the moment of the replay
    return TRUE;
}

BOOL CJournalImport::ReplayClipHolder(const std::string& head)
{
    size_t pos = 2;
    CString id, fileName, holderName;
    if (!TakeField(head, pos, kFieldEnd, id) || !TakeField(head, pos, kFieldEnd, fileName) ||
        !TakeField(head, pos, kFieldEnd, holderName))
        return MalformedRecord();
    // Both become lines of CLIP.DAT.
    if (!IsPlainText(id, FALSE) || !IsPlainText(holderName, FALSE))
        return MalformedRecord();
    CClipList* list = m_app.m_pClipList.get();
    if (!list)
        return MalformedRecord();
    CClipData* holder = list->Find(id, holderName);
    if (!holder) {
        auto made = std::make_unique<CClipData>(id, holderName);
        made->m_nInHost = TRUE;
        made->m_strFileName = list->MakeUniqueFileName();
        // With every holder file name taken, the record's captures would land in one nameless file.
        if (made->m_strFileName.IsEmpty())
            return MalformedRecord();
        holder = made.release();
        list->Add(holder);
    }
    if (holder->m_strFileName.IsEmpty())
        return MalformedRecord();
    m_offset += DWORD(pos);
    m_strHolderFileThere = fileName;
    m_strHolderFileHere = holder->m_strFileName;
    return TRUE;
}

BOOL CJournalImport::ReplayBBSMenu()
{
    const std::string head = ReadAt(m_offset + 2, kLongWindow);
    size_t pos = 0;
    CString path;
    // Path and entries become lines of BBSDB.DAT.
    if (!TakeField(head, pos, kRecordMark, path) || !IsPlainText(path, TRUE))
        return MalformedRecord();
    DWORD offset = m_offset + 2 + DWORD(pos);
    auto menu = std::make_unique<CBBSDir>(path);
    for (;;) {
        std::string bytes = ReadAt(offset, kLongWindow);
        if (!bytes.empty() && bytes[0] == kFieldEnd) {
            ++offset;
            break;
        }
        size_t at = 0;
        CString choice, label;
        if (!TakeField(bytes, at, '\t', choice))
            return MalformedRecord();
        offset += DWORD(at);
        bytes = ReadAt(offset, kLongWindow);
        at = 0;
        if (!TakeField(bytes, at, '\t', label))
            return MalformedRecord();
        offset += DWORD(at);
        if (!IsPlainText(choice, FALSE) || !IsPlainText(label, FALSE))
            return MalformedRecord();
        menu->AddTail(choice + "\t" + label);
    }
    m_offset = offset;
    if (CBBSList* list = m_app.m_pBBSList.get()) {
        list->m_DirList.AddReplace(menu.release());
        list->SyncWithFolder();
        m_app.PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyBBSList, 0);
    }
    return TRUE;
}

BOOL CJournalImport::ReplayBBSItem(const std::string& head)
{
    size_t pos = 2;
    CString logName, title;
    if (!TakeField(head, pos, kFieldEnd, logName) || !TakeField(head, pos, kRecordMark, title))
        return MalformedRecord();
    if (!IsPlainText(title, TRUE))
        return MalformedRecord();
    m_offset += DWORD(pos);
    m_strLogNameThere = logName;
    m_strLogNameHere.Empty();
    if (CBBSList* list = m_app.m_pBBSList.get()) {
        CBBSData* theme = list->FindByTitle(title);
        if (!theme) {
            theme = new CBBSData(title, list->NewLogFileName());
            list->AddTail(theme);
        }
        m_strLogNameHere = theme->m_strLogFileName;
    }
    return TRUE;
}

BOOL CJournalImport::ReplayRoomDBLine()
{
    const std::string bytes = ReadAt(m_offset + 2, kLongWindow);
    size_t pos = 0;
    CString forum, room, line;
    if (!TakeField(bytes, pos, kFieldEnd, forum) || !TakeField(bytes, pos, kFieldEnd, room) ||
        !TakeField(bytes, pos, kRecordMark, line))
        return MalformedRecord();
    // The forum and the room name files; the line becomes a line of ROOMDB.DAT.
    if (!IsAreaName(forum) || !IsAreaName(room) || !IsPlainText(room, FALSE) || !IsPlainText(line, TRUE))
        return MalformedRecord();
    m_offset += 2 + DWORD(pos);
    CLastRoomData data(forum, room);
    data.Parse(line);
    data.Save();
    if (forum == "KIOSA" && m_app.m_pKiosaList) {
        if (CKiosaData* group = m_app.m_pKiosaList->FindByName(room)) {
            group->m_strTitle = data.GetTitle();
            m_app.UpdateSelectorWindows();
        }
    }
    return TRUE;
}

void CJournalImport::Finish()
{
    if (m_app.m_pUnReadList)
        m_app.m_pUnReadList->AddList(m_doneList);
    if (m_app.m_pDoneList && m_app.m_pDoneList->MergeFrom(&m_doneList) > 0)
        m_app.PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyDoneMarks, 0);
    if (AfxMessageBox(IDS_10287, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    try {
        DeleteFileWithRetry(m_strPath);
    } catch (...) {
        // The journal stays; everything in it has been replayed.
    }
}

} // namespace

void ImportTwoMachineJournal(LPCSTR path)
{
    try {
        CJournalImport(*GetQuilvexApp(), path).Run();
    } catch (CFileException&) {
        // The journal could not be read on: what was replayed stays, the file is kept.
        AfxMessageBox(IDS_10123, MB_OK | MB_ICONEXCLAMATION);
    }
}
