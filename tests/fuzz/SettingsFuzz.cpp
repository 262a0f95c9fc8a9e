// Feeds SETTING.DAT to the application's settings load (app/QuilvexAppSettings: every key of its
// table, the older files' keys and their migration). Once a load has migrated what it read, saving
// and loading again must change nothing: the settings the user had survive every exit.
#include "app/QuilvexApp.h"
#include "tests/fuzz/FuzzSupport.h"
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadSettingFile()
{
    std::ifstream in(std::string(fuzz::DataFolder()) + "/SETTING.DAT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    fuzz::WriteDataFile("SETTING.DAT", data, size);
    app.LoadSettings();
    // A file without a key of the newer versions (or with it empty) takes the migrated value on the
    // first load that finds the file: the first save's file loads once more before it is stable.
    app.SaveSettings();
    app.LoadSettings();
    app.SaveSettings();
    const std::string saved = ReadSettingFile();
    if (!app.LoadSettings())
        fuzz::Fail("the saved settings do not load");
    app.SaveSettings();
    const std::string savedAgain = ReadSettingFile();
    if (savedAgain != saved)
        fuzz::Fail("the saved settings load as other settings", fuzz::FirstDifference(saved, savedAgain));
    return 0;
}
