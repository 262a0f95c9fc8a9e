// Feeds one file to the clipping service's holder list as CLIP.DAT, as the application's start loads
// it, and checks that what it loaded saves, loads and saves again to the same bytes.
#include "app/QuilvexApp.h"
#include "core/PathUtils.h"
#include "store/ClipList.h"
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

std::string SavedForm(CClipList& list)
{
    list.LoadSave(TRUE);
    return ReadFile(MakePath(fuzz::DataFolder(), CString("CLIP.DAT")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::WriteDataFile("CLIP.DAT", data, size);
    CClipList loaded;
    loaded.LoadSave(FALSE);
    const std::string first = SavedForm(loaded);
    CClipList again;
    again.LoadSave(FALSE);
    const std::string second = SavedForm(again);
    if (first != second)
        fuzz::Fail("CLIP.DAT saved from a loaded list reads back otherwise", fuzz::FirstDifference(first, second));
    fuzz::TakeMessageBoxCount();
    return 0;
}
