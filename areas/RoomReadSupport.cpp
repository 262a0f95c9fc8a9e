/*
 * Helpers for reading rooms: they open capture records with a time stamp, move a room's last-read
 * number, and parse or format numbers.
 */
#include "areas/RoomReadSupport.h"

#include "core/Conversions.h"
#include "platform/base/CTime.h"
#include "store/LastRoomData.h"
#include "store/OutputFile.h"
#include "store/TwoMachineJournal.h"

void WriteMessageRecordStart(COutputFile& file)
{
    file.WriteString(" \b\n");
    file.WriteMarkerLine("/)$MESDLM(" + FormatTimeStamp14(CTime::GetCurrentTime()));
}

void WriteTitleRecordStart(COutputFile& file)
{
    file.WriteMarkerLine("/)$TITLE(" + FormatTimeStamp14(CTime::GetCurrentTime()));
}

void StoreRoomLastRead(const CString& forum, const CString& room, WORD number)
{
    CLastRoomData last(forum, room);
    last.Load();
    last.m_wLastRead = number;
    // The journal line follows only a successful save, so a failed save leaves no journal entry.
    if (last.Save())
        JournalWriteRoomDBLine(&last);
}

// "  123:" gives 123, 65537 wraps to 1, and a line without leading digits gives 0.
WORD LeadingMessageNumber(const char* line)
{
    while (*line == ' ')
        ++line;
    unsigned value = 0;
    // Bounded: a long run of digits must not overflow; the low 16 bits are the number.
    for (; *line >= '0' && *line <= '9'; ++line)
        value = (value * 10 + unsigned(*line - '0')) & 0xFFFFu;
    return WORD(value);
}

CString RoomKey(int number)
{
    CString key;
    // 7 gives "ROOM07"; 123 keeps its three digits.
    key.Format("ROOM%02d", number);
    return key;
}

void WriteHostLine(COutputFile& file, const CString& line)
{
    file.Write(line.GetString(), UINT(line.GetLength()));
    file.Write("\n", 1);
}
