// Feeds WORKSPC.DAT to CWSList's own load, as the application's start runs it (the data-file load of
// core/DataFile: a trial copy first, the damaged-file message 10115), and checks that what it loaded
// stores and reads back unchanged.
#include "app/base/WSData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CWSList>("WORKSPC.DAT", data, size, [](CWSList& list) { list.LoadSave(FALSE); });
    return 0;
}
