/*
 * Moves bytes through a circular array with a read index, a write index and a count. The count
 * tells full from empty, since the two indices are equal in both cases. Amounts are clamped to
 * what fits or is held, so a negative n moves nothing and a short result is normal.
 */
#include "comm/RingBuffer.h"

#include <algorithm>
#include <cstring>

// At least 1, because the indices are taken modulo the capacity.
CRingBuffer::CRingBuffer(int capacity) : m_nCapacity(std::max(capacity, 1)), m_data(size_t(m_nCapacity)) {}

int CRingBuffer::Write(const BYTE* src, int n)
{
    const int count = std::clamp(n, 0, GetFree());
    for (int done = 0; done < count;) {
        // With capacity 8 and m_nWrite 6, 5 bytes go in as 2 at the end and 3 at the front, and
        // m_nWrite becomes 3.
        const int piece = std::min(count - done, m_nCapacity - m_nWrite);
        std::memcpy(&m_data[size_t(m_nWrite)], src + done, size_t(piece));
        m_nWrite = (m_nWrite + piece) % m_nCapacity;
        done += piece;
    }
    m_nCount += count;
    return count;
}

int CRingBuffer::Peek(BYTE* dst, int n) const
{
    const int count = std::clamp(n, 0, m_nCount);
    int at = m_nRead;
    for (int done = 0; done < count;) {
        const int piece = std::min(count - done, m_nCapacity - at);
        std::memcpy(dst + done, &m_data[size_t(at)], size_t(piece));
        at = (at + piece) % m_nCapacity;
        done += piece;
    }
    return count;
}

int CRingBuffer::Read(BYTE* dst, int n)
{
    const int count = Peek(dst, n);
    return Discard(count);
}

int CRingBuffer::Discard(int n)
{
    const int count = std::clamp(n, 0, m_nCount);
    m_nRead = (m_nRead + count) % m_nCapacity;
    m_nCount -= count;
    return count;
}
