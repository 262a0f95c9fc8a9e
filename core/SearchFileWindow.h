#pragma once
// A text file read in large windows for a search over its records in file order: one read serves
// the many records it holds, where a seek and a read a record made the search a call per record.
// A window serves one search: one pattern, compiled before the first record and kept unchanged.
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
    // Whether the pattern's anchor lies whole in the text at offset .. offset + length - 1 of the
    // window: its places are found once a window, for all the texts it holds.
    bool HoldsAnchor(const CSearchPattern& pattern, DWORD offset, DWORD length);
    // Whether the window holds no zero byte (its texts then need no look for one), found when first
    // asked.
    bool IsZeroFree();

    CFile* m_pFile;
    std::vector<BYTE> m_buffer;
    DWORD m_dwStart = 0;
    DWORD m_dwLength = 0;
    int m_nZeroFree = -1; // IsZeroFree's answer for the window loaded; -1 not yet asked
    std::vector<DWORD> m_anchors; // offsets of the anchor in the window
    const CSearchPattern* m_pAnchorsOf = nullptr; // the pattern they belong to; none after a load
};
