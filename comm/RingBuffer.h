#pragma once
// A byte queue of fixed capacity; what does not fit is not stored.
#include "platform/base/CObject.h"

#include <vector>

class CRingBuffer : public CObject {
public:
    explicit CRingBuffer(int capacity);

    int Write(const BYTE* src, int n);
    int Read(BYTE* dst, int n);
    int Peek(BYTE* dst, int n) const;
    int Discard(int n);
    int GetCount() const { return m_nCount; }
    int GetFree() const { return m_nCapacity - m_nCount; }

private:
    int m_nCapacity;
    int m_nCount = 0;
    std::vector<BYTE> m_data;
    int m_nWrite = 0;
    int m_nRead = 0;
};
