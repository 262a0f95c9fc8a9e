/*
 * Builds each journal record in memory and appends it to WHATSNEW.OUT with a single write. The
 * public writers turn their arguments into fields, which WriteRecord frames, except that the BBS
 * menu lays out its own record. Both ways end in WriteBytes, which opens and closes the file for
 * each record and reports nothing back, so a caller does not learn that a record was dropped.
 */
#include "store/TwoMachineJournal.h"

#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "mail/MailDB.h"
#include "store/BBSDir.h"
#include "store/LastRoomData.h"
#include <initializer_list>

namespace {

constexpr char kRecordMark = 0x05;
constexpr char kFieldEnd = '\\';

// Through a CTextFile, so that an output file holding the journal open keeps it busy.
void WriteBytes(const CString& record)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->WhatsNew)
        return;
    CTextFile file;
    // modeNoTruncate keeps the earlier records when the file exists; modeCreate alone would empty
    // it.
    if (!file.Open(MakePath(app->m_strDataFolder, "WHATSNEW.OUT"),
                   CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText))
        return;
    file.SeekToEnd();
    file.WriteString(record);
    file.Close();
}

// Every field is ended by "\"; a last field ended by 0x05 instead comes as lastField.
void WriteRecord(char letter, std::initializer_list<CString> fields, const char* lastField = nullptr)
{
    // Area KIOSA with item 5 under letter R becomes 0x05 followed by RKIOSA\5\.
    CString record;
    record += kRecordMark;
    record += letter;
    for (const CString& field : fields) {
        record += field;
        record += kFieldEnd;
    }
    if (lastField) {
        record += lastField;
        record += kRecordMark;
    }
    WriteBytes(record);
}

} // namespace

void JournalWriteDoneListReset(CTime time)
{
    WriteRecord('W', {FormatTimeStamp14(time)});
}

void JournalWriteVisitTime(LPCSTR area, LPCSTR subArea, CTime time)
{
    WriteRecord('T', {area, subArea, FormatTimeStamp14(time)});
}

void JournalWriteLastDataDate(LPCSTR forum, LPCSTR library, CTime date)
{
    WriteRecord('L', {forum, library, FormatTimeStamp14(date)});
}

void JournalWriteMailEntry(CTime since)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app || !app->m_pMailList)
        return;
    for (POSITION pos = app->m_pMailList->GetHeadPosition(); pos;) {
        const auto* mail = static_cast<const CMailData*>(app->m_pMailList->GetNext(pos));
        // Mail stamped exactly at since is left out too.
        if (mail->m_Time <= since)
            continue;
        CString keys;
        // The keys are joined without a separator; the import reads them back 8 bytes at a time
        // until the closing "\".
        for (POSITION key = mail->m_WaitingMails.GetHeadPosition(); key;)
            keys += mail->m_WaitingMails.GetNext(key);
        WriteRecord('M', {FormatTimeStamp14(mail->m_Time), mail->m_strUserID, keys});
    }
}

void JournalWriteDoneItem(LPCSTR area, LPCSTR item)
{
    WriteRecord('R', {area, item});
}

void JournalWriteClipHolder(LPCSTR id, LPCSTR fileName, LPCSTR holderName)
{
    WriteRecord('H', {id, fileName, holderName});
}

void JournalWriteBBSMenu(const CBBSDir* menu)
{
    // One write, so that the record is whole or missing; the entries each end in a TAB.
    CString record;
    record += kRecordMark;
    record += 'B';
    record += menu->m_strPath;
    record += kRecordMark;
    for (POSITION pos = menu->GetHeadPosition(); pos;) {
        record += menu->GetNext(pos);
        record += '\t';
    }
    // The import looks for this "\" where another entry would start, and ends the menu there.
    record += kFieldEnd;
    WriteBytes(record);
}

void JournalWriteBBSItem(LPCSTR logFileName, LPCSTR title)
{
    // The title goes last, ended by 0x05, so a "\" inside it does not cut it short on import.
    WriteRecord('S', {logFileName}, title);
}

void JournalWriteRoomDBLine(const CLastRoomData* room)
{
    WriteRecord('X', {room->m_strForum, room->m_strRoom}, room->Format());
}
