/*
 * Splits an index into a page number and an offset in that page: index 2500 is page 2, offset 452.
 * Page supplies the page to SetAtGrow, ElementAt and SetSize, creating it if needed, while m_nSize
 * alone says how many entries count.
 */
#include "core/BigDWordArray.h"

#include "platform/base/CArchive.h"
#include <climits>
#include <memory>
#include <new>

IMPLEMENT_SERIAL(CBigDWordArray, CObject, 0)

CBigDWordArray::CBigDWordArray() = default;

CBigDWordArray::~CBigDWordArray()
{
    for (int i = 0; i < m_pageTable.GetSize(); ++i)
        delete static_cast<CDWordArray*>(m_pageTable[i]);
}

CDWordArray* CBigDWordArray::Page(int page)
{
    if (m_pageTable.GetSize() <= page)
        m_pageTable.SetSize(page + 1);
    auto* existing = static_cast<CDWordArray*>(m_pageTable[page]);
    if (existing)
        return existing;
    // The pointer owns the new page until its slot holds it, and a failed allocation is raised as
    // the MFC memory exception.
    std::unique_ptr<CDWordArray> created;
    try {
        created = std::make_unique<CDWordArray>();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    m_pageTable[page] = created.get();
    return created.release();
}

void CBigDWordArray::SetAtGrow(int index, DWORD value)
{
    // The size is index + 1, so INT_MAX is no index.
    if (index < 0 || index == INT_MAX)
        return;
    CDWordArray* page = Page(index / kPageSize);
    // Pages skipped over stay null: a first write at index 2500 creates page 2 alone, yet the size
    // becomes 2501.
    page->SetAtGrow(index % kPageSize, value);
    if (index >= m_nSize)
        m_nSize = index + 1;
}

void CBigDWordArray::Add(DWORD value)
{
    SetAtGrow(m_nSize, value);
}

DWORD& CBigDWordArray::ElementAt(int index)
{
    if (index < 0) {
        m_dwOutOfRange = 0;
        return m_dwOutOfRange;
    }
    CDWordArray* page = Page(index / kPageSize);
    const int offset = index % kPageSize;
    if (offset >= page->GetSize())
        page->SetSize(offset + 1);
    return page->ElementAt(offset);
}

void CBigDWordArray::SetSize(int newSize, int)
{
    if (newSize < 0)
        newSize = 0;
    // Rounds up without adding to newSize, which could overflow near INT_MAX. 2500 gives 3 pages,
    // the last with 452 entries; 2048 gives 2 full pages.
    const int pages = newSize / kPageSize + (newSize % kPageSize != 0 ? 1 : 0);
    const int lastEntries = newSize % kPageSize == 0 ? kPageSize : newSize % kPageSize;
    if (m_pageTable.GetSize() < pages)
        m_pageTable.SetSize(pages);
    for (int i = 0; i < m_pageTable.GetSize(); ++i) {
        if (i < pages) {
            Page(i)->SetSize(i == pages - 1 ? lastEntries : kPageSize);
        } else if (m_pageTable[i]) {
            // Pages past the end stay allocated for the next growth.
            static_cast<CDWordArray*>(m_pageTable[i])->SetSize(0);
        }
    }
    m_nSize = newSize;
}
