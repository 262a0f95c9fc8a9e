// Feeds a member text file, an address file and a group-forum guest file to Who's Who's imports:
// every member read has an ID, and no field cut to its columns is longer than they are.
#include "mail/WhosWhoFileDlgs.h"
#include "mail/WhosWhoList.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

namespace {

void Free(std::vector<CWhosWhoData*>& members)
{
    for (CWhosWhoData* member : members)
        delete member;
    members.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    const CString path = fuzz::WriteDataFile("MEMBERS.TXT", data, size);
    std::vector<CWhosWhoData*> members;
    for (int layout = 0; layout < 3; ++layout) {
        ReadMemberFile(path, layout, members);
        for (const CWhosWhoData* member : members)
            fuzz::Check(!member->m_strID.IsEmpty(), "a member without an ID was read");
        Free(members);
    }
    ReadAddressGroups(path, members);
    for (const CWhosWhoData* member : members)
        fuzz::Check(member->m_strName.GetLength() <= 16, "a group name is longer than its columns");
    Free(members);
    ReadKiosaGuests(path, members);
    for (const CWhosWhoData* member : members)
        fuzz::Check(member->m_strID.GetLength() <= 8 && member->m_strName.GetLength() <= 16,
                    "a guest's field is longer than its columns");
    Free(members);
    return 0;
}
