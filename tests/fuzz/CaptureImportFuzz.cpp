// Feeds a capture (<forum>/ANN.NE$) to the announcement document's import (store/CaptureImport into
// an article document), then reads every record's text back through the document and saves and
// reopens its index: what the import stored must be found where its records say.
#include "store/AnnDoc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    const CString capture = fuzz::WriteDataFile("FORUMX/ANN.NE$", data, size);
    const CString index = fuzz::DataFolder() + "/FORUMX/ANN.AIX";
    int count = 0;
    {
        CAnnDoc doc;
        if (!doc.OnOpenDocument(index))
            fuzz::Fail("a new announcement index does not open");
        doc.ImportCaptureFile();
        count = doc.GetRecordCount();
        CString text;
        for (int k = 0; k < count; ++k)
            doc.GetArticleText(text, nullptr, 0, k);
        if (!doc.OnSaveDocument(index))
            fuzz::Fail("the imported index cannot be saved");
    }
    CAnnDoc reopened;
    if (!reopened.OnOpenDocument(index) || reopened.GetRecordCount() != count)
        fuzz::Fail("the saved index reads back with another record count");
    return 0;
}
