// Feeds an index file as the area documents store it (version, position, view level, then the
// record table) to the announcement document's open of <forum>/ANN.AIX and its records' texts, and
// the same bytes to every other index table of the store through an archive; what a table loaded
// must store and read back unchanged.
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "store/AIdxRecordTable.h"
#include "store/AnnDoc.h"
#include "store/BIdxRecordTable.h"
#include "store/CIdxRecordTable.h"
#include "store/FIdxRecordTable.h"
#include "store/HIdxRecordTable.h"
#include "store/IdxRecordTable.h"
#include "store/LIdxRecordTable.h"
#include "store/MIdxRecordTable.h"
#include "store/NIdxRecordTable.h"
#include "store/TmpIdxRecordTable.h"
#include "store/UIdxRecordTable.h"
#include "tests/fuzz/FuzzSupport.h"
#include <cstdio>
#include <string>

namespace {

// The text file beside the index, shorter than most offsets a damaged index holds.
constexpr char kAnnouncementText[] = "header line\r\n981220 first\r\nline 2\r\n981221 second\r\n";

void OpenAnnouncements(const uint8_t* data, size_t size)
{
    const CString path = fuzz::WriteDataFile("FORUMX/ANN.AIX", data, size);
    if (FILE* text = std::fopen(fuzz::DataFolder() + "/FORUMX/ANN.TXT", "wb")) {
        std::fputs(kAnnouncementText, text);
        std::fclose(text);
    }
    CAnnDoc doc;
    if (!doc.OnOpenDocument(path))
        return;
    // Each record's text where its offset and length say, in both orders of the title view.
    CString article;
    const int count = doc.GetRecordCount();
    for (int k = 0; k < count && k < 64; ++k) {
        doc.GetArticleText(article, nullptr, 0, k);
        doc.GetArticleText(article, nullptr, 1, k);
    }
}

template <class Table> void LoadTable(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    Table table;
    const bool loaded = fuzz::RunLoad([&] {
        CArchive ar(&file, CArchive::load);
        WORD version = 0, viewLevel = 0;
        LONG position = 0;
        ar >> version >> position >> viewLevel;
        table.Serialize(ar);
        ar.Close();
    });
    if (loaded)
        fuzz::CheckStoredFormIsStable(table, [] { return static_cast<CObject*>(new Table); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    OpenAnnouncements(data, size);
    LoadTable<CAIdxRecordTable>(data, size);
    LoadTable<CBIdxRecordTable>(data, size);
    LoadTable<CCIdxRecordTable>(data, size);
    LoadTable<CFIdxRecordTable>(data, size);
    LoadTable<CHIdxRecordTable>(data, size);
    LoadTable<CIdxRecordTable>(data, size);
    LoadTable<CLIdxRecordTable>(data, size);
    LoadTable<CMIdxRecordTable>(data, size);
    LoadTable<CNIdxRecordTable>(data, size);
    LoadTable<CTmpIdxRecordTable>(data, size);
    LoadTable<CUIdxRecordTable>(data, size);
    return 0;
}
