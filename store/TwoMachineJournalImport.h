#pragma once
// The second machine's side of the two-machine journal: every record of the first machine's
// WHATSNEW.OUT replayed into this data folder and the application's lists.
#include "platform/base/Types.h"

// Replays the journal at path. A record that is not well formed (10286) or a file that cannot be
// written (10123 and its name) stops the import: what was replayed stays, the file is kept. At the
// end of the file the new places join the unread and done lists and the user is asked (10287)
// whether to delete the journal.
void ImportTwoMachineJournal(LPCSTR path);
