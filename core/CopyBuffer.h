#pragma once
// Copying between files in pieces of one reusable buffer.
#include "platform/base/CFile.h"
#include <memory>

class CCopyBuffer {
public:
    // The store copies with 32768 bytes.
    static constexpr LONG kDefaultSize = 0x8000;

    explicit CCopyBuffer(LONG size = kDefaultSize);
    ~CCopyBuffer();
    CCopyBuffer(const CCopyBuffer&) = delete;
    CCopyBuffer& operator=(const CCopyBuffer&) = delete;

    // Copies count bytes from offset in source to target's current position; stops early at the
    // end of the source. Returns the bytes copied.
    DWORD Copy(CFile* target, CFile* source, DWORD offset, DWORD count);

    // Makes target a copy of source. TRUE only when every byte was copied.
    static BOOL CopyFileBuffered(const char* source, const char* target);

private:
    std::unique_ptr<BYTE[]> m_pBuffer; // taken at the first copy
    LONG m_nSize;
};
