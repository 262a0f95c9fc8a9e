#pragma once
// Marks the articles of one thread in a thread order: from thread position t back through the
// replies to the thread's first article, then on through the replies up to the next thread.
// recordOf(k) gives the record of thread entry k (null where the table lacks it), parentOf(record)
// its reply target's key, 0 for a thread's first article.
#include "platform/base/Types.h"

template <class RecordOf, class ParentOf>
void MarkThreadAround(int t, int threadCount, WORD mark, RecordOf recordOf, ParentOf parentOf)
{
    if (t < 0)
        return;
    for (int k = t; k >= 0; --k) {
        auto* record = recordOf(k);
        if (!record)
            break;
        record->wFlags |= mark;
        if (parentOf(record) == 0)
            break;
    }
    for (int k = t + 1; k < threadCount; ++k) {
        auto* record = recordOf(k);
        if (!record || parentOf(record) == 0)
            break;
        record->wFlags |= mark;
    }
}
