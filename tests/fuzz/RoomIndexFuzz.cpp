// Feeds a conference room's index file (FORUMX/ROOM01.IDX) to the room document's open: whatever
// it holds, the room opens with a reply tree whose links name its records and a thread order that
// lists each record once, draws its texts within the text file, and saves an index that reads back
// with the same records.
#include "store/RoomDoc.h"
#include "tests/fuzz/FuzzSupport.h"
#include <cstdio>
#include <set>

namespace {

constexpr char kRoomText[] = " \b\r\n00001/00001 ABC12345  h                title\r\nbody\r\n \b\r\n";

void CheckTree(CRoomDoc& doc)
{
    CIdxRecordTable& table = doc.GetTable();
    for (LONG i = 0; i < table.GetCount(); ++i) {
        const IdxRecord* r = table.GetRecord(i);
        for (WORD link : {r->wPrevSibling, r->wNextSibling, r->wParent, r->wFirstChild}) {
            if (link != 0 && !table.FindByNumber(link))
                fuzz::Fail("a link names a number that is not in the room");
        }
        if (i > 0 && table.GetRecord(i - 1)->wNumber >= r->wNumber)
            fuzz::Fail("the numbers are not ascending");
    }
    if (doc.GetThreadCount() > doc.GetRecordCount())
        fuzz::Fail("the thread order lists more lines than the room has records");
    std::set<WORD> listed;
    for (int t = 0; t < doc.GetThreadCount(); ++t) {
        if (!listed.insert(doc.GetThreadEntry(t)->wNumber).second)
            fuzz::Fail("the thread order lists a record twice");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    const CString path = fuzz::WriteDataFile("FORUMX/ROOM01.IDX", data, size);
    if (FILE* text = std::fopen(fuzz::DataFolder() + "/FORUMX/ROOM01.TXT", "wb")) {
        std::fputs(kRoomText, text);
        std::fclose(text);
    }
    int count = 0;
    {
        CRoomDoc doc;
        if (!doc.OnOpenDocument(path))
            return 0;
        CheckTree(doc);
        count = doc.GetRecordCount();
        CString article;
        for (int k = 0; k < count && k < 64; ++k) {
            doc.GetArticleText(article, nullptr, 0, k);
            doc.GetArticleText(article, nullptr, 1, k);
            doc.GetThreadDepth(1, k);
            doc.ConvertIndex(1, k);
        }
        if (!doc.OnSaveDocument(path))
            fuzz::Fail("the opened room cannot be saved");
    }
    CRoomDoc reopened;
    if (!reopened.OnOpenDocument(path) || reopened.GetRecordCount() != count)
        fuzz::Fail("the saved room reads back with another record count");
    CheckTree(reopened);
    return 0;
}
