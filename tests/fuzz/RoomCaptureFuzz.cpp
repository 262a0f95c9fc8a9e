// Feeds the same bytes as a conference room's title capture (.TT$) and message capture (.ME$) to the
// room's import, and then as a user's text file in each delimiter mode: every record's text lies
// within the text file, the reply tree names its own records, and the saved index reads back.
#include "store/RoomDoc.h"
#include "tests/fuzz/FuzzSupport.h"
#include <cstdio>

namespace {

void CheckRoom(CRoomDoc& doc)
{
    CIdxRecordTable& table = doc.GetTable();
    for (LONG i = 0; i < table.GetCount(); ++i) {
        const IdxRecord* r = table.GetRecord(i);
        for (WORD link : {r->wPrevSibling, r->wNextSibling, r->wParent, r->wFirstChild}) {
            if (link != 0 && !table.FindByNumber(link))
                fuzz::Fail("a link names a number that is not in the room");
        }
    }
    if (doc.GetThreadCount() != doc.GetRecordCount())
        fuzz::Fail("the thread order does not list every record");
    CString text;
    for (int k = 0; k < doc.GetRecordCount(); ++k) {
        DWORD offset = 0, length = 0;
        doc.GetTextExtent(0, k, offset, length);
        if (length > 0 && doc.GetArticleText(text, nullptr, 0, k).IsEmpty())
            fuzz::Fail("a record's text lies outside the text file");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::WriteDataFile("FORUMX/ROOM01.TT$", data, size);
    const CString index = fuzz::DataFolder() + "/FORUMX/ROOM01.IDX";
    int count = 0;
    {
        CRoomDoc doc;
        if (!doc.OnOpenDocument(index))
            fuzz::Fail("a new room does not open");
        doc.ImportCaptureFile();
        // The same bytes as messages.
        const CString copies[] = {fuzz::DataFolder() + "/FORUMX/ROOM01.ME$",
                                  fuzz::DataFolder() + "/MINE.TXT"};
        for (const CString& copy : copies) {
            if (FILE* file = std::fopen(copy, "wb")) {
                if (size > 0)
                    std::fwrite(data, 1, size, file);
                std::fclose(file);
            }
        }
        doc.ImportCaptureFile();
        for (int mode = 0; mode < 3; ++mode)
            doc.ImportMessageCapture(copies[1], 0x80, mode, mode == 2);
        CheckRoom(doc);
        count = doc.GetRecordCount();
        if (!doc.OnSaveDocument(index))
            fuzz::Fail("the imported room cannot be saved");
    }
    CRoomDoc reopened;
    if (!reopened.OnOpenDocument(index) || reopened.GetRecordCount() != count)
        fuzz::Fail("the saved room reads back with another record count");
    return 0;
}
