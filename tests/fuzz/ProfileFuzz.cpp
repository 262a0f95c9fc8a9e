// Feeds the per-user profile file (platform/os/Profile) to its reads and writes. The input: three
// names, each a length byte and its bytes (section, key, value), then the file. Every read of the
// file must end; an entry that a write accepted reads back as written, and the other entries of the
// file stay as they were.
#include "platform/os/Profile.h"
#include "tests/fuzz/FuzzSupport.h"
#include <cstdlib>
#include <string>

namespace {

std::string TakeName(fuzz::CInput& input)
{
    const std::string name = input.Take(input.TakeByte() % 32);
    // A C string: the name ends at its first NUL, as it would in the program.
    return name.substr(0, name.find('\0'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QUILVEX_PROFILE", (std::string(fuzz::DataFolder()) + "/quilvex.ini").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const std::string section = TakeName(input);
    const std::string key = TakeName(input);
    const std::string value = TakeName(input);
    const std::string file = input.TakeRest();
    fuzz::WriteDataFile("quilvex.ini", reinterpret_cast<const uint8_t*>(file.data()), file.size());

    ProfileGetString(section.c_str(), key.c_str(), "default");
    ProfileGetInt(section.c_str(), key.c_str(), 7);
    const CString otherBefore = ProfileGetString("Modems", "Count", "none");
    if (ProfileWriteString(section.c_str(), key.c_str(), value.c_str())) {
        const CString read = ProfileGetString(section.c_str(), key.c_str(), "\x01missing");
        if (read.str() != value)
            fuzz::Fail("a written profile entry reads back differently",
                       "[" + section + "] " + key + "=" + value + " -> " + read.str());
    }
    // The write touched [Modems] Count only when it named that entry.
    CString sectionName(section.c_str()), keyName(key.c_str());
    sectionName.Trim();
    keyName.Trim();
    const bool same = sectionName.CompareNoCase("Modems") == 0 && keyName.CompareNoCase("Count") == 0;
    if (!same && ProfileGetString("Modems", "Count", "none") != otherBefore)
        fuzz::Fail("a profile write changed another entry", "[" + section + "] " + key);
    return 0;
}
