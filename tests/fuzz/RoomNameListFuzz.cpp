// Feeds one file to the three room-name lists' own loads (UNREAD.DAT, CHECKED.DAT and FOUND.DAT share
// one stored form), as the application's start runs them, and checks that what each loaded stores
// and reads back unchanged.
#include "store/RoomNameList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CUnReadList>("UNREAD.DAT", data, size,
                                      [](CUnReadList& list) { list.LoadSave(FALSE); });
    fuzz::LoadStoredList<CCheckedList>("CHECKED.DAT", data, size,
                                       [](CCheckedList& list) { list.LoadSave(FALSE); });
    fuzz::LoadStoredList<CFoundList>("FOUND.DAT", data, size, [](CFoundList& list) { list.LoadSave(FALSE); });
    return 0;
}
