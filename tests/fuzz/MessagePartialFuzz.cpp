// Feeds message/partial joining (JoinFragments and the fragment reader under it) a folder of
// fragment files: the input cut at each 0x1E byte is one "*.FRG" file each, in the stored layout
// (title line, host header, Internet headers, body). Joining must end, leave no work file, and
// never make more than the fragments held.
#include "mail/MessagePartial.h"

#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kFileSeparator = '\x1E';
constexpr size_t kMaxFiles = 64;

struct FolderState {
    size_t files = 0;
    unsigned long long bytes = 0;
    bool workFileLeft = false;
};

FolderState Survey(const std::string& folder)
{
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++state.files;
        state.bytes += entry.file_size();
        if (entry.path().extension() == ".TMP")
            state.workFileLeft = true;
    }
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ClearDataFolder();
    const std::string folder = std::string(fuzz::DataFolder()) + "/FRAGMENTS";
    std::filesystem::create_directory(folder);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files;
    for (size_t from = 0; files.size() < kMaxFiles;) {
        const size_t at = bytes.find(kFileSeparator, from);
        files.push_back(bytes.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = folder + "/P" + std::to_string(i) + ".FRG";
        std::ofstream(path, std::ios::binary) << files[i];
        int number = 0, total = 0;
        CString id, sender;
        if (ReadMessagePartialFile(path.c_str(), number, total, id, &sender)) {
            fuzz::Check(number >= 1 && number <= kMaxFragmentNumber && total <= kMaxFragmentNumber,
                        "fragment number out of range");
            fuzz::Check(!id.IsEmpty(), "fragment without an id");
            fuzz::Check(sender.GetLength() <= kTitleSenderWidth, "sender wider than its columns");
        }
    }
    const FolderState before = Survey(folder);
    JoinFragments(folder.c_str());
    const FolderState after = Survey(folder);
    fuzz::Check(!after.workFileLeft, "a work file was left behind");
    fuzz::Check(after.files <= before.files, "joining made files");
    // A joined mail keeps one set of headers, and each of its lines ends in CR LF: a line that ended
    // in LF or CR alone, or in nothing at the end of its file, gains a byte.
    const auto lineEnds = static_cast<unsigned long long>(std::count(bytes.begin(), bytes.end(), '\n') +
                                                          std::count(bytes.begin(), bytes.end(), '\r'));
    fuzz::Check(after.bytes <= before.bytes + lineEnds + before.files,
                "joining made more bytes than the fragments held");
    return 0;
}
