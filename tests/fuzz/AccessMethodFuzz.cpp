// Feeds ACCESSM2.DAT to CAccessMethodList's own load, as the application's start runs it (the data-file load
// of core/DataFile: a trial copy first, the damaged-file message 10115), and checks that what it loaded
// stores and reads back.
#include "autopilot/AccessMethod.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The dial-up passwords are stored enciphered with a salt that varies from one save to the next.
    fuzz::LoadStoredList<CAccessMethodList>(
        "ACCESSM2.DAT", data, size, [](CAccessMethodList& list) { list.Load(); },
        fuzz::StoredForm::sameLength);
    return 0;
}
