#pragma once
// Starting a call without a dialog: the due walk items, the call autopilot built from the access's
// choices, handed to the terminal document.
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

class CQuilvexApp;
class CToDoList;
class CWalkList;

// The walk entries due now, as auto-made to-do items appended to out in sorted order.
void ExtractDueWalkItems(CWalkList& walk, CToDoList& out);

// TRUE when the call was started: there is a terminal document to run it. The call logs in, takes
// the parts chosen, and at its end releases the holds that last until the end of an access.
BOOL StartCallAutoPilot(CQuilvexApp& app, int group, BOOL mail, BOOL reservations, BOOL walk, BOOL hangUp,
                        BOOL clearNewMarks, BOOL takeDueWalkItems, const CStringList& ids,
                        BOOL unattended = TRUE);
