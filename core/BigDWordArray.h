#pragma once
// A growable array of 32-bit values in pages of 1024, created on demand, so that hundreds of
// thousands of entries never need one large allocation.
#include "platform/base/Collections.h"

class CBigDWordArray : public CObject {
    DECLARE_SERIAL(CBigDWordArray)
public:
    CBigDWordArray();
    ~CBigDWordArray() override;
    CBigDWordArray(const CBigDWordArray&) = delete;
    CBigDWordArray& operator=(const CBigDWordArray&) = delete;

    void SetAtGrow(int index, DWORD value);
    void Add(DWORD value);
    // Creates the page and the entries up to index (as 0) when missing; the size stays.
    DWORD& ElementAt(int index);
    void SetSize(int newSize, int growBy = -1);

    CPtrArray m_pageTable; // of CDWordArray, owned; null where a page was never needed
    int m_nSize = 0;       // read directly by the callers
    int m_nPageSize = kPageSize;

private:
    static constexpr int kPageSize = 1024;

    CDWordArray* Page(int page); // creates the page (and its slot) when missing
    // Where an index no entry can have is asked for: reads 0, and what is written there is lost.
    DWORD m_dwOutOfRange = 0;
};
