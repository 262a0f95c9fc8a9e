// Feeds MAILDB.DAT to CMailList's own load, as the application's start runs it (the data-file load of
// core/DataFile: a trial copy first, the damaged-file message 10115), and checks that what it loaded
// stores and reads back unchanged.
#include "mail/MailDB.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CMailList>("MAILDB.DAT", data, size, [](CMailList& list) { list.LoadSave(FALSE); });
    return 0;
}
