#pragma once
// The record writers of the two-machine journal WHATSNEW.OUT (the output file copies the captures
// itself). Each record is 0x05, a letter and its fields; each writer does nothing while the WhatsNew
// setting is off, and nothing when the journal is busy or cannot be opened.
#include "platform/base/CTime.h"
#include "platform/base/Types.h"

class CBBSDir;
class CLastRoomData;

// W: the login of an access cleared the done list at time.
void JournalWriteDoneListReset(CTime time);
// T: a walk entry was walked at time.
void JournalWriteVisitTime(LPCSTR area, LPCSTR subArea, CTime time);
// L: a library offered its newest data date, whether or not the stored date changed.
void JournalWriteLastDataDate(LPCSTR forum, LPCSTR library, CTime date);
// M: every mail record stamped later than since, with its waiting-mail keys.
void JournalWriteMailEntry(CTime since);
// R: an area/item received new data during the access.
void JournalWriteDoneItem(LPCSTR area, LPCSTR item);
// H: the clipping-service autopilots work on a holder kept here under fileName.
void JournalWriteClipHolder(LPCSTR id, LPCSTR fileName, LPCSTR holderName);
// B: a BBS menu was added or replaced: its path and its entries in list order.
void JournalWriteBBSMenu(const CBBSDir* menu);
// S: a BBS theme's log file was settled.
void JournalWriteBBSItem(LPCSTR logFileName, LPCSTR title);
// X: a room's last-read line was saved.
void JournalWriteRoomDBLine(const CLastRoomData* room);
