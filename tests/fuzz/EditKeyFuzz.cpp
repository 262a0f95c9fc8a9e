// Feeds EDITKEY.DAT to the editor's key bindings as the application's start loads them (the
// data-file load: a trial copy first, the damaged-file message 10115, the built-in bindings when
// nothing could be read), checks that what was loaded stores and reads back unchanged, and that
// every key the list holds finds a binding of exactly that key.
#include "editor/VobiKeyCustomizeList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LoadStoredList<CVobiKeyCustomizeList>("EDITKEY.DAT", data, size,
                                                [](CVobiKeyCustomizeList& list) { list.LoadSave(FALSE); });
    CVobiKeyCustomizeList list;
    if (!fuzz::RunLoad([&] { list.LoadSave(FALSE); }))
        return 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* binding = static_cast<const CVobiKeyCustomizeData*>(list.GetNext(pos));
        const CVobiKeyCustomizeData* found = list.Find(binding->m_byModifiers, binding->m_byKey);
        if (!found || found->m_byModifiers != binding->m_byModifiers || found->m_byKey != binding->m_byKey)
            fuzz::Fail("a bound key finds no binding of its own");
    }
    return 0;
}
