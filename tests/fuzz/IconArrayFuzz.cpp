// Feeds ICONARRY.DAT to CIconArray's own load, as the application's start runs it (the data-file
// load of core/DataFile, then the built-in icons merged), and checks that what it loaded stores and
// reads back unchanged.
#include "browser/IconArray.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CIconArray>("ICONARRY.DAT", data, size,
                                     [](CIconArray& icons) { icons.LoadSave(FALSE); });
    return 0;
}
