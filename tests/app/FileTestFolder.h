/*
 * Creates a uniquely named folder under /tmp and removes it with its contents when the object goes
 * out of scope. The helpers take names relative to that folder and build the full path through
 * Path, so the object must outlive every use of its files.
 */
#pragma once
// A temporary folder for the tests of the file classes; it goes with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

class CFileTestFolder {
public:
    CFileTestFolder()
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/qvx-files-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_root = made ? made : "";
    }
    ~CFileTestFolder()
    {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    CFileTestFolder(const CFileTestFolder&) = delete;
    CFileTestFolder& operator=(const CFileTestFolder&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& name) const { return m_root + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Read(const std::string& name) const
    {
        // A file that can't be opened reads as an empty string; Exists tells it from an empty one.
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // The size on disk, as another process would see it.
    long long DiskSize(const std::string& name) const
    {
        // A missing file gives -1, an empty one 0. Bytes still in a writer's own buffer are not
        // counted.
        std::error_code error;
        const auto size = std::filesystem::file_size(Path(name), error);
        return error ? -1 : static_cast<long long>(size);
    }

private:
    std::string m_root;
};
