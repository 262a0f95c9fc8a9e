#pragma once
// The record writers of the two-machine journal WHATSNEW.OUT that the autopilots' list services
// call. Each record is 0x05, a letter and fields ended by "\"; each writer does nothing while the
// WhatsNew setting is off, and nothing when the journal is busy or cannot be opened.
#include "platform/base/CTime.h"
#include "platform/base/Types.h"

// T: a walk entry was walked at time.
void JournalWriteVisitTime(LPCSTR area, LPCSTR subArea, CTime time);
// L: a library offered its newest data date, whether or not the stored date changed.
void JournalWriteLastDataDate(LPCSTR forum, LPCSTR library, CTime date);
// R: an area/item received new data during the access.
void JournalWriteDoneItem(LPCSTR area, LPCSTR item);
