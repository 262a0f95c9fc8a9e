#pragma once
// A text file read in large windows for a search over its records in file order: one read serves
// the many records it holds, where a seek and a read a record made the search a call per record.
#include "core/SearchPattern.h"
#include "platform/base/CFile.h"
#include "platform/base/Types.h"
#include <vector>

class CSearchFileWindow {
public:
    static constexpr DWORD kWindowBytes = 1024 * 1024;

    explicit CSearchFileWindow(CFile* file) : m_pFile(file) {}

    // Whether the pattern occurs in bytes start .. start + length - 1 of the file, as
    // CSearchPattern::SearchFileRange finds it; a text longer than the window, or holding a zero
    // byte, is left to that.
    BOOL Search(CSearchPattern& pattern, DWORD start, DWORD length);

private:
    BOOL Holds(DWORD start, DWORD length) const;
    void Load(DWORD start);

    CFile* m_pFile;
    std::vector<BYTE> m_buffer;
    DWORD m_dwStart = 0;
    DWORD m_dwLength = 0;
};
