#pragma once
// The check values of B Plus packets: a one-byte checksum until both sides agree on CRC, the
// CRC afterwards. The CRC also serves on its own wherever a 16-bit check word of a block is needed.
#include "platform/base/CObject.h"

class CCheckValue : public CObject {
public:
    virtual void Reset() = 0;
    virtual void Update(BYTE b) = 0;
    // Reset, then every byte; a length of -1 means up to the terminating zero byte.
    virtual void Compute(const BYTE* data, int length);
    // The value's wire bytes, most significant first.
    virtual void StoreReversed(BYTE* out) const;
    virtual BOOL CompareReversed(const BYTE* in) const;
    virtual int GetSize() const { return m_nSize; }
    virtual WORD GetValue() const { return m_wValue; }

protected:
    explicit CCheckValue(int size) : m_nSize(size) {}

    WORD m_wValue = 0;
    int m_nSize;
};

class CChecksum8 : public CCheckValue {
public:
    CChecksum8() : CCheckValue(1) { Reset(); }
    void Reset() override { m_wValue = 0; }
    // The carry out of the doubled value is added back; the value stays 16 bits wide between bytes
    // and only its low byte goes on the wire.
    void Update(BYTE b) override
    {
        const WORD t = WORD(2 * m_wValue + b);
        m_wValue = WORD((t & 0xFF) + (t >> 8));
    }
};

// CRC-16/CCITT-FALSE: polynomial 0x1021, most significant bit first, initial value 0xFFFF, no
// reflection and no final XOR.
class CCrc16 : public CCheckValue {
public:
    CCrc16() : CCheckValue(2) { Reset(); }
    void Reset() override { m_wValue = 0xFFFF; }
    void Update(BYTE b) override;
};
