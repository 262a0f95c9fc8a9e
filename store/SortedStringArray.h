#pragma once
// A sorted set of strings (byte order, each once) in which the documents collect the sender IDs of
// the selected articles. The array owns the strings it points to.
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CSortedStringArray : public CPtrArray {
public:
    CSortedStringArray() = default;
    ~CSortedStringArray() override;
    CSortedStringArray(const CSortedStringArray&) = delete;
    CSortedStringArray& operator=(const CSortedStringArray&) = delete;

    // 0 when a copy of text was inserted at its place, 1 when an equal string is already there.
    int AddUnique(LPCTSTR text);
    CString* GetAt(int index) const { return static_cast<CString*>(CPtrArray::GetAt(index)); }
    // Deletes every string.
    void RemoveAll();
};
