/*
 * Keeps strings in strcmp order by a binary search for the first element not below the new text,
 * which serves both the duplicate test and the insertion index.
 */
#include "store/SortedStringArray.h"
#include <cstring>
#include <memory>

CSortedStringArray::~CSortedStringArray()
{
    RemoveAll();
}

int CSortedStringArray::AddUnique(LPCTSTR text)
{
    text = text ? text : "";
    int low = 0;
    int high = GetSize();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (std::strcmp(*GetAt(mid), text) >= 0)
            high = mid;
        else
            low = mid + 1;
    }
    if (low < GetSize() && std::strcmp(*GetAt(low), text) == 0)
        return 1;
    // The smart pointer holds the copy until InsertAt returns, so an exception there does not leak
    // it.
    auto copy = std::make_unique<CString>(text);
    InsertAt(low, copy.get());
    copy.release();
    return 0;
}

void CSortedStringArray::RemoveAll()
{
    for (int index = 0; index < GetSize(); ++index)
        delete GetAt(index);
    CPtrArray::RemoveAll();
}
