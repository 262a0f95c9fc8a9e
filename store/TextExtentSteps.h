#pragma once
// The steps the text compactor asks of every article document, taken over its record table: each
// record's text offset and length read out, the lengths summed, the new offsets written back. A
// document says how record i is reached and read; a packed record's fields are only ever copied.
#include "core/BigDWordArray.h"
#include "platform/base/Types.h"

// The length of a record's text, whichever width its length field has.
template <class Record> DWORD RecordTextLength(const Record* record)
{
    if constexpr (requires { record->wTextLength; })
        return record->wTextLength;
    else
        return record->dwTextLength;
}

// A record's text extent; a missing record has none.
template <class Record> void ReadTextExtent(const Record* record, DWORD& offset, DWORD& length)
{
    offset = record ? DWORD(record->dwTextOffset) : 0;
    length = record ? RecordTextLength(record) : 0;
}

// offsetAt(i) and lengthAt(i) read record i; returns the count.
template <class OffsetAt, class LengthAt>
int CollectTextExtents(int count, CBigDWordArray* offsets, CBigDWordArray* lengths, OffsetAt offsetAt,
                       LengthAt lengthAt)
{
    offsets->SetSize(count);
    lengths->SetSize(count);
    for (int i = 0; i < count; ++i) {
        offsets->ElementAt(i) = offsetAt(i);
        lengths->ElementAt(i) = lengthAt(i);
    }
    return count;
}

template <class LengthAt> DWORD SumTextLengths(int count, LengthAt lengthAt)
{
    DWORD size = 0;
    for (int i = 0; i < count; ++i)
        size += lengthAt(i);
    return size;
}

// storeOffsetAt(i, offset) writes record i's new offset.
template <class StoreOffsetAt>
void StoreTextOffsets(int count, CBigDWordArray* offsets, StoreOffsetAt storeOffsetAt)
{
    for (int i = 0; i < count; ++i)
        storeOffsetAt(i, offsets->ElementAt(i));
}

// The same steps over records with the fields dwTextOffset and wTextLength or dwTextLength, where
// recordAt(i) gives record i.
template <class RecordAt>
int CollectRecordTextExtents(int count, CBigDWordArray* offsets, CBigDWordArray* lengths, RecordAt recordAt)
{
    return CollectTextExtents(
        count, offsets, lengths, [&](int i) { return DWORD(recordAt(i)->dwTextOffset); },
        [&](int i) { return RecordTextLength(recordAt(i)); });
}

template <class RecordAt> DWORD SumRecordTextLengths(int count, RecordAt recordAt)
{
    return SumTextLengths(count, [&](int i) { return RecordTextLength(recordAt(i)); });
}

template <class RecordAt> void StoreRecordTextOffsets(int count, CBigDWordArray* offsets, RecordAt recordAt)
{
    StoreTextOffsets(count, offsets, [&](int i, DWORD offset) { recordAt(i)->dwTextOffset = offset; });
}
