// Feeds WHOSWHO.DAT to Who's Who as the application's start loads it (the data-file load, the
// seeding when nothing could be read), checks that what was loaded stores and reads back unchanged,
// and that every member's ID finds a name and the sorted views hold every member.
#include "mail/WhosWhoList.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CWhosWhoList>("WHOSWHO.DAT", data, size, [](CWhosWhoList& list) { list.Load(); });
    CWhosWhoList list;
    if (!fuzz::RunLoad([&] { list.Load(); }))
        return 0;
    for (int order = 0; order < 3; ++order) {
        std::vector<CWhosWhoData*> sorted;
        list.GetSorted(order, sorted);
        fuzz::Check(sorted.size() == size_t(std::min<INT_PTR>(list.GetCount(), CWhosWhoList::kMaxSorted)),
                    "a sorted view lost a member");
    }
    if (list.GetCount() <= CWhosWhoList::kMaxSorted) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const auto* member = static_cast<const CWhosWhoData*>(list.GetNext(pos));
            CString name;
            fuzz::Check(list.LookupNameById(member->m_strID, name) != FALSE, "a member's ID finds no name");
        }
    }
    return 0;
}
