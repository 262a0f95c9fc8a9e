// The fuzz targets' main in the ordinary builds: runs the target once over every file of the folders
// (or the files) named on the command line, and once over no bytes at all, so that the seed corpora
// and the reproducers kept beside them are a regression check of every test run. libFuzzer brings
// its own main to the same target for real fuzzing (scripts/fuzz).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<uint8_t> ReadInput(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file under the argument, in name order so that a run repeats exactly.
bool CollectInputs(const char* argument, std::vector<std::filesystem::path>& inputs)
{
    std::error_code error;
    const std::filesystem::path path(argument);
    if (std::filesystem::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!std::filesystem::is_directory(path, error)) {
        std::fprintf(stderr, "fuzz driver: no such corpus: %s\n", argument);
        return false;
    }
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error)) {
        if (entry.is_regular_file())
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int k = 1; k < argc; ++k) {
        if (!CollectInputs(argv[k], inputs))
            return 2;
    }
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (const auto& input : inputs) {
        // The name first: a crash leaves the input that caused it as the last line.
        std::fprintf(stderr, "fuzz driver: %s\n", input.c_str());
        const std::vector<uint8_t> bytes = ReadInput(input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("fuzz driver: %zu inputs and the empty one ran\n", inputs.size());
    return 0;
}
