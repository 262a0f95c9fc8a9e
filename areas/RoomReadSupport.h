#pragma once
// What the room reading autopilots share: the capture files of a room, the opening of a record, and
// the move of the room's last-read number in ROOMDB.DAT.
#include "areas/RoomCapture.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class COutputFile;

// A message record's first two lines: the host's delimiter line, then "/)$MESDLM(" and the time.
void WriteMessageRecordStart(COutputFile& file);
// A title record's marker line "/)$TITLE(" and the time.
void WriteTitleRecordStart(COutputFile& file);
// Loads the room's ROOMDB.DAT line, sets the last-read number, saves it and journals it.
void StoreRoomLastRead(const CString& forum, const CString& room, WORD number);
// The leading decimal value of a line after leading blanks, kept in 16 bits as the Parts keep
// message numbers; digits past the value's room are read but change nothing more.
WORD LeadingMessageNumber(const char* line);
// "ROOM%02d".
CString RoomKey(int number);
// A received line and its line end; the line may hold zeros (a trail byte), which must not cut it.
void WriteHostLine(COutputFile& file, const CString& line);
