// Feeds UPHEADER.DAT to the upload wizards' memory as page 2 loads it (the data-file load, the
// defaults when nothing could be read), checks that what was loaded stores and reads back
// unchanged, and that every index it holds names a template that is there, also after a template
// is removed and another inserted as page 2 does.
#include "editor/MailWizardData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckIndexes(const CMailWizardData& data, const char* when)
{
    const int headers = data.m_Headers.GetSize();
    const int footers = data.m_Footers.GetSize();
    if (data.m_Headers.m_nCurrent < -1 || data.m_Headers.m_nCurrent >= headers ||
        data.m_Footers.m_nCurrent < -1 || data.m_Footers.m_nCurrent >= footers)
        fuzz::Fail("a current index names no template", when);
    for (POSITION pos = data.m_Rooms.GetHeadPosition(); pos;) {
        const auto* room = static_cast<const CMailWizardRoomData*>(data.m_Rooms.GetNext(pos));
        if (room->m_nHeader < -1 || room->m_nHeader >= headers || room->m_nFooter < -1 ||
            room->m_nFooter >= footers)
            fuzz::Fail("a target's index names no template", when);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CMailWizardData>("UPHEADER.DAT", data, size,
                                          [](CMailWizardData& loaded) { loaded.LoadSave(FALSE); });
    CMailWizardData loaded;
    if (!fuzz::RunLoad([&] { loaded.LoadSave(FALSE); }))
        return 0;
    CheckIndexes(loaded, "after loading");
    if (loaded.m_Headers.GetSize() > 0) {
        const int removed = loaded.m_Headers.Remove(loaded.m_Headers.GetAt(0));
        loaded.m_Rooms.OnHeaderRemoved(removed);
    }
    if (loaded.m_Footers.SelectOrAdd("%n") < 0)
        loaded.m_Rooms.OnFooterInserted(0);
    CheckIndexes(loaded, "after a removal and an insertion");
    return 0;
}
