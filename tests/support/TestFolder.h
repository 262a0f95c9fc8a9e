#pragma once
// A private folder under /tmp for one test's files; it goes with everything in it, whatever the test
// left there. Names are relative to the folder and are the disk's own (UTF-8).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

class CTestFolder {
public:
    // Throws when no folder can be made: a test must never fall back to writing into "/".
    CTestFolder()
    {
        char pattern[] = "/tmp/qvx-test-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error(std::string("cannot make a test folder: ") + std::strerror(errno));
        m_root = pattern;
    }
    ~CTestFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& name) const { return m_root + "/" + name; }

    // Replaces the file's bytes; a file that cannot be written fails the test.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        if (!out)
            ADD_FAILURE() << "cannot write " << Path(name);
    }
    // The file's bytes; empty when it is missing.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // The size on disk, as another process would see it; -1 when the file is missing.
    long long DiskSize(const std::string& name) const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(Path(name), error);
        return error ? -1 : static_cast<long long>(size);
    }
    // Whether the folder was made; the caller asserts it where it matters (some make one again).
    bool MakeFolder(const std::string& name, mode_t mode = 0700) const
    {
        return ::mkdir(Path(name).c_str(), mode) == 0;
    }
    // The names in the folder, or in a folder under it; none when it is missing.
    std::set<std::string> Names(const std::string& folder = "") const
    {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(folder.empty() ? m_root : Path(folder), error))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string m_root;
};
