#pragma once
// The files of the store benchmarks: their data folder, the files they write into it and the plain
// read of a file that their baselines time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// The path of name in the data folder, which the first call makes from folder (a template ending in
// XXXXXX, a plain array that outlasts the destructors) with FORUMX in it, and which is removed at
// exit; when it cannot be made the program names itself and ends.
inline std::string BenchDataPath(const char* program, char* folder, const char* name)
{
    static char* made = nullptr;
    if (!made) {
        if (!mkdtemp(folder)) {
            std::fprintf(stderr, "%s: cannot make %s\n", program, folder);
            std::exit(1);
        }
        std::filesystem::create_directory(std::string(folder) + "/FORUMX");
        made = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
    }
    return std::string(made) + "/" + name;
}

inline void WriteBenchFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// A read of the whole file in the copy size of the store, counting its line feeds.
inline size_t PlainRead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::vector<char> buffer(32768);
    size_t lines = 0, got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
        for (const char* p = buffer.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buffer.data() + got - p)))); ++p)
            ++lines;
    std::fclose(file);
    return lines;
}
