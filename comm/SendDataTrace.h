#pragma once
// SENDDATA.TR: what the program writes to the line, marked with the autopilot that sent it, while
// the TraceSendData setting is on. The file is opened and closed for every record; records that
// cannot be written (the trace suspended, the file not to be opened) are counted and reported in
// front of the next data record.
#include "platform/base/CString.h"

// A data record: the deepest running autopilot's class name, "-> ", then the bytes, each control
// byte as \xNN.
void TraceSentData(const BYTE* data, int n);
// A line of its own; it does not report missing records.
void TraceSentLine(const CString& text);
// Around a password: what is sent meanwhile is only counted.
void SuspendSendTrace();
void ResumeSendTrace();
BOOL IsSendTraceSuspended();
