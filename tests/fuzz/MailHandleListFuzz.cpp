// Feeds FROMLST2.DAT to the mail wizard's sender handles as its page loads them (the data-file
// load, the pairs brought into line with the configured IDs, the rebuild when nothing could be
// read), checks that what was loaded stores and reads back unchanged, and that the history of every
// pair can be offered and edited as the page does.
#include "mail/MailHandleList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CMailHandleList>("FROMLST2.DAT", data, size, [](CMailHandleList& list) { list.Load(); });
    CMailHandleList loaded;
    if (!fuzz::RunLoad([&] { loaded.Load(); }))
        return 0;
    for (int i = 0; i < CMailHandleList::kPairCount; ++i) {
        CHistoryStringArray& senders = loaded.m_Senders[i];
        if (loaded.GetSenders(loaded.m_strID[i]) == nullptr)
            fuzz::Fail("a pair's own ID finds no history");
        const CString current = senders.m_nCurrent >= 0 && senders.m_nCurrent < senders.GetSize()
                                    ? senders[senders.m_nCurrent]
                                    : CString();
        senders.Remove(current);
        senders.SelectOrAdd("handle");
        if (senders.m_nCurrent != 0 || senders[0] != "handle")
            fuzz::Fail("a new handle is not the current one");
    }
    return 0;
}
