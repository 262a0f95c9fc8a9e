// Feeds one file to the BBS directory database as BBSDB.DAT, as the application's start loads
// it, and checks that what it loaded saves, loads and saves again to the same bytes.
#include "app/QuilvexApp.h"
#include "core/PathUtils.h"
#include "store/BBSList.h"
#include "tests/fuzz/FuzzSupport.h"
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const CString& path)
{
    std::ifstream in(path.str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SavedForm(CBBSList& list)
{
    list.LoadSave(TRUE);
    return ReadFile(MakePath(fuzz::DataFolder(), CString("BBSDB.DAT")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::WriteDataFile("BBSDB.DAT", data, size);
    CBBSList loaded;
    loaded.LoadSave(FALSE);
    const std::string first = SavedForm(loaded);
    CBBSList again;
    again.LoadSave(FALSE);
    const std::string second = SavedForm(again);
    if (first != second)
        fuzz::Fail("BBSDB.DAT saved from a loaded list reads back otherwise", fuzz::FirstDifference(first, second));
    fuzz::TakeMessageBoxCount();
    return 0;
}
