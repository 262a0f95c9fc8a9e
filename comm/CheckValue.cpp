/*
 * Runs a block through Reset and then Update for each byte, and turns the running value into one
 * or two wire bytes. CompareReversed builds its bytes with StoreReversed, so sending and checking
 * share one byte order. The CRC takes its table, built at compile time, one byte per step.
 */
#include "comm/CheckValue.h"

#include <array>
#include <cstring>

namespace {
// The standard table of the polynomial 0x1021: entry i is the CRC of the byte i from zero.
constexpr std::array<WORD, 256> MakeCrc16Table()
{
    std::array<WORD, 256> table{};
    for (int i = 0; i < 256; ++i) {
        WORD crc = WORD(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = WORD((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[size_t(i)] = crc;
    }
    return table;
}
constexpr std::array<WORD, 256> kCrc16Table = MakeCrc16Table();
static_assert(kCrc16Table[1] == 0x1021);
} // namespace

void CCheckValue::Compute(const BYTE* data, int length)
{
    if (length < 0)
        length = int(std::strlen(reinterpret_cast<const char*>(data)));
    Reset();
    for (int i = 0; i < length; ++i)
        Update(data[i]);
}

void CCheckValue::StoreReversed(BYTE* out) const
{
    if (m_nSize == 2)
        *out++ = BYTE(m_wValue >> 8);
    *out = BYTE(m_wValue);
}

BOOL CCheckValue::CompareReversed(const BYTE* in) const
{
    BYTE wire[2];
    StoreReversed(wire);
    return std::memcmp(wire, in, size_t(m_nSize)) == 0;
}

void CCrc16::Update(BYTE b)
{
    // From 0xFFFF, a byte 0xFF picks entry 0 and leaves 0xFF00.
    m_wValue = WORD(kCrc16Table[size_t((m_wValue >> 8) ^ b)] ^ (m_wValue << 8));
}
